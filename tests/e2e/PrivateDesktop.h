// PrivateDesktop: an X server of a test's own, with a screen of the size the test asks for
// (a laptop's 1366 x 768, a 1920 x 1080 monitor), and openbox managing its windows as on a
// user's desktop: frames with captions that a person drags. Both end with the test, also when
// it dies (they get SIGKILL when it does).
#pragma once

#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/ChildProcess.h"

class PrivateDesktop {
 public:
  explicit PrivateDesktop(QSize screen) : m_screen(screen) {}

  // Whether the server takes clients and the window manager runs, within ten seconds.
  bool Start();
  // The display, as DISPLAY names it (":7").
  QString Display() const { return m_display; }

 private:
  QSize m_screen;
  QTemporaryDir m_dir;
  QString m_display;
  ChildProcess m_server;
  ChildProcess m_manager;
};
