// Ending at once when the display goes: an exit handler that skips the static destructors, and
// a message handler that drops the second thread's copy of Qt's report.
#include "platform/framework/app/DisplayLoss.h"

#include <unistd.h>

#include <QString>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> g_bArmed = false;
QtMessageHandler g_previous = nullptr;
std::recursive_mutex g_mutex;
QString g_lastText;
std::thread::id g_lastThread;

// The static application object's destructors would take down windows through a platform
// whose connection is gone, and crash. What the program keeps is on disk already (each change of
// the recent-file list is written when it happens).
void EndAtOnce(int status, void*) {
  if (g_bArmed) _exit(status);
}

// Qt's main thread and its Wayland event thread may both notice the loss, each printing the same
// report before it ends the process. Written under the lock: a copy dropped must not let its
// thread end the process before the first is out.
void Output(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::lock_guard<std::recursive_mutex> lock(g_mutex);
  const std::thread::id self = std::this_thread::get_id();
  if (text == g_lastText && self != g_lastThread) return;
  g_lastText = text;
  g_lastThread = self;
  g_previous(type, context, text);
}

}  // namespace

DisplayLossGuard::DisplayLossGuard() {
  static const bool registered = on_exit(EndAtOnce, nullptr) == 0;
  g_bArmed = registered;
  m_previous = qInstallMessageHandler(Output);
  g_previous = m_previous;
}

DisplayLossGuard::~DisplayLossGuard() {
  qInstallMessageHandler(m_previous);
  g_bArmed = false;
}
