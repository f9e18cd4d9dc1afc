// A toolbar that floats is a small tool window with a caption and a close box, and takes no
// keyboard focus from the main window.
#pragma once

class QToolBar;

// Gives the bar that caption and close box each time it comes to rest floating.
void AfxFloatAsToolWindow(QToolBar* pBar);
