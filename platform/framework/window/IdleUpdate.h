// Command states (toolbar buttons, menu-bar items, status-bar indicators) are brought up to
// date after what can change them, once the events of the moment have been handled: input, a
// command, the activation of a window, a lock key. An idle program runs nothing for them.
#pragma once

#include <functional>

class QObject;

// Runs the update that the main frame registered when the events now waiting have been
// handled; requests made before then are one update.
void AfxRequestIdleUpdate();

// While pOwner lives, update is the idle update, and every key or mouse button pressed or
// released in the application and every activation of one of its windows requests it.
void AfxUpdateAfterInput(QObject* pOwner, std::function<void()> update);
