// Ending at once when the display goes: Qt's report of it ends the process as soon as it is out,
// an exit while the framework runs skips the static destructors, and SIGPIPE kills nothing.
#include "platform/framework/app/DisplayLoss.h"

#include <unistd.h>

#include <QString>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>

namespace {

std::atomic<bool> g_bArmed = false;
QtMessageHandler g_previous = nullptr;
std::recursive_mutex g_mutex;

// Qt's reports that the display's connection broke, each followed by the end of the process: from
// xcb; from Xlib's I/O error handler, which would go on to print two lines of its own; and from
// Wayland, whose main thread and event thread may each report it.
bool ReportsTheDisplayLost(const QString& text) {
  return text.startsWith(QLatin1String("The X11 connection broke")) ||
         text.startsWith(QLatin1String("The Wayland connection "));
}

// Messages one at a time, so that a second thread's report waits for the end that the first's
// brings, with Qt's status.
void Output(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard<std::recursive_mutex> lock(g_mutex);
  g_previous(type, context, text);
  if (g_bArmed && ReportsTheDisplayLost(text)) _exit(1);
}

// Any other exit while the framework runs: the static application object's destructors would
// take down windows through a platform whose connection may be gone, and crash. What the program
// keeps is on disk already (each change of the recent-file list is written when it happens).
void EndAtOnce(int status, void*) {
  if (g_bArmed) _exit(status);
}

}  // namespace

DisplayLossGuard::DisplayLossGuard() {
  // A write to a display that has closed its end would end the process with SIGPIPE, silently
  // and before Qt sees the broken connection: the write fails instead, and Qt reports it.
  m_previousPipe = std::signal(SIGPIPE, SIG_IGN);
  static const bool registered = on_exit(EndAtOnce, nullptr) == 0;
  g_bArmed = registered;
  m_previous = qInstallMessageHandler(Output);
  g_previous = m_previous;
}

DisplayLossGuard::~DisplayLossGuard() {
  qInstallMessageHandler(m_previous);
  g_bArmed = false;
  std::signal(SIGPIPE, m_previousPipe);
}
