// PrivateDesktop: Xvfb, which picks a free display and names it, and openbox on it.
#include "tests/e2e/PrivateDesktop.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Whether a window manager runs on the display: it names its check window on the root.
bool ManagerRuns(const QString& display) {
  QProcess p;
  p.start(QStringLiteral("xprop"), {QStringLiteral("-display"), display, QStringLiteral("-root"),
                                    QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished();
    return false;
  }
  return p.exitCode() == 0 && p.readAllStandardOutput().contains("window id");
}

}  // namespace

bool PrivateDesktop::Start() {
  const QString numberFile = m_dir.filePath(QStringLiteral("display"));
  // -displayfd 1: the server writes the display it took to its standard output.
  if (!m_server.Start(
          QStringLiteral("setpriv"),
          {QStringLiteral("--pdeathsig=KILL"), QStringLiteral("Xvfb"), QStringLiteral("-displayfd"),
           QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
           QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height()),
           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
          {}, numberFile)) {
    return false;
  }
  const bool up = QTest::qWaitFor(
      [&] {
        QFile file(numberFile);
        if (!file.open(QIODevice::ReadOnly)) return false;
        const QByteArray number = file.readAll().trimmed();
        if (number.isEmpty()) return false;
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
      },
      10000);
  if (!up) return false;
  // The window manager's own settings: none of the user's.
  if (!m_manager.Start(QStringLiteral("setpriv"),
                       {QStringLiteral("--pdeathsig=KILL"), QStringLiteral("openbox"),
                        QStringLiteral("--sm-disable")},
                       {{QStringLiteral("DISPLAY"), m_display},
                        {QStringLiteral("XDG_CONFIG_HOME"), m_dir.path()}})) {
    return false;
  }
  return QTest::qWaitFor([this] { return ManagerRuns(m_display); }, 10000);
}
