// A toolbar that floats is a small tool window with a caption and a close box, and takes no
// keyboard focus from the main window. Dragged by its caption (the window manager moves it)
// over an edge of the main window's client area where it may dock, it docks there, as dragged
// by its grip; it keeps the size of its buttons, with no empty space to stretch it into.
#pragma once

class QToolBar;

// Gives the bar that caption and close box each time it comes to rest floating.
void AfxFloatAsToolWindow(QToolBar* pBar);
