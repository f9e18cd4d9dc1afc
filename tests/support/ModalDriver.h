// Test support for modal windows: acts on the next modal dialog from inside its modal loop,
// so that a test can drive a file dialog or a settings dialog without blocking.
#pragma once

#include <functional>

class QWidget;

// Calls act with the next modal widget once it is shown. If none shows within timeoutMs, the
// test fails. Returns at once; the action runs from the modal loop of the dialog.
void WhenModalOpens(std::function<void(QWidget* modal)> act, int timeoutMs = 5000);
