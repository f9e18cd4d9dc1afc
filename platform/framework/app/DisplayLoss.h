// What the program does when its display goes away under it (the X server or the Wayland
// compositor ends): Qt says so and ends the process, from each thread that noticed, with exit(),
// _exit() or Xlib's exit. While a DisplayLossGuard lives, Qt's one line is all that shows and the
// process ends at once with status 1: nothing is torn down on a platform that is no more, and no
// write to the lost connection kills the process first.
#pragma once

#include <QtGlobal>
#include <csignal>

class DisplayLossGuard {
 public:
  DisplayLossGuard();
  ~DisplayLossGuard();
  DisplayLossGuard(const DisplayLossGuard&) = delete;
  DisplayLossGuard& operator=(const DisplayLossGuard&) = delete;

 private:
  QtMessageHandler m_previous;
  void (*m_previousPipe)(int);
};
