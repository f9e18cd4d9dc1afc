// The real program left alone: an idle window sleeps (no timer wakes it, and it asks the X
// server nothing), yet a lock key pressed shows in its status bar at once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <map>

#include "tests/e2e/E2eSession.h"

namespace {

// Context switches of each thread of a process so far, by thread id; a sleeping thread switches
// once each time it wakes.
std::map<QString, long> SwitchesByThread(qint64 pid) {
  std::map<QString, long> switches;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile status(tasks.filePath(tid + QStringLiteral("/status")));
    if (!status.open(QIODevice::ReadOnly)) continue;
    QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
    const QString name =
        comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
    long total = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.contains("ctxt_switches")) total += line.split('\t').last().trimmed().toLong();
    }
    switches[tid + QLatin1Char(' ') + name] = total;
  }
  return switches;
}

// Dark pixels (text) along the bottom of the main window, where the status bar's indicator
// panes are.
int DarkPixelsInStatusBar(E2eSession& app) {
  const QImage shot = app.Screenshot();
  const QRect window = app.WindowGeometry(app.MainWindow());
  int dark = 0;
  for (int y = window.bottom() - 20; y < window.bottom(); ++y) {
    for (int x = window.left() + window.width() / 2; x < window.right(); ++x) {
      if (qGray(shot.pixel(x, y)) < 80) ++dark;
    }
  }
  return dark;
}

}  // namespace

TEST(E2eIdle, AnIdleWindowSleepsAndStillFollowsTheLockKeys) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  app.WaitForScreen();
  const std::map<QString, long> before = SwitchesByThread(app.Pid());
  constexpr int kSeconds = 3;
  QThread::sleep(kSeconds);
  const std::map<QString, long> after = SwitchesByThread(app.Pid());
  long nWakeUps = 0;
  for (const auto& [thread, count] : after) {
    const auto it = before.find(thread);
    const long n = count - (it != before.end() ? it->second : 0);
    nWakeUps += n;
    // The thread that reads the X connection wakes for whatever the server sends: a reply to a
    // question asked, or an event.
    if (thread.endsWith(QLatin1String("QXcbEventQueue"))) {
      EXPECT_EQ(n, 0) << "the X server sent something to an idle window";
    }
  }
  EXPECT_LE(nWakeUps, 5 * kSeconds)
      << "an idle window woke " << nWakeUps << " times in " << kSeconds << " s";

  const int nOff = DarkPixelsInStatusBar(app);
  app.Key(QStringLiteral("Caps_Lock"));
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return DarkPixelsInStatusBar(app) > nOff + 10; }))
      << "Caps Lock does not show";
  app.Key(QStringLiteral("Caps_Lock"));
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return DarkPixelsInStatusBar(app) == nOff; }))
      << "Caps Lock still shows after it was released";
}
