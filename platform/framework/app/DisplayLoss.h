// What the program does when its display goes away under it (the X server or the Wayland
// compositor ends): Qt says so and ends the process, from each thread that noticed, with exit() or
// _exit(). While a DisplayLossGuard lives, the report shows once and the process ends at once
// with Qt's status: nothing is torn down on a platform that is no more.
#pragma once

#include <QtGlobal>

class DisplayLossGuard {
 public:
  DisplayLossGuard();
  ~DisplayLossGuard();
  DisplayLossGuard(const DisplayLossGuard&) = delete;
  DisplayLossGuard& operator=(const DisplayLossGuard&) = delete;

 private:
  QtMessageHandler m_previous;
};
