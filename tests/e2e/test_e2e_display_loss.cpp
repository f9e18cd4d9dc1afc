// The display going away under the running program, on a display of the test's own: its X server
// killed, its Wayland compositor ended or killed. The program ends with status 1 and Qt's one
// line on standard error, without a crash, and leaves its profile as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

#include "tests/e2e/E2eSession.h"
#include "tests/support/ChildLimits.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedVariable.h"

namespace {

// How long the private display may live at most.
constexpr int kDisplaySeconds = 120;

// scripts/private-display.sh, running.
class PrivateDisplay {
 public:
  ~PrivateDisplay() {
    m_script.Signal(SIGTERM);
    if (!m_script.WaitForEnd(10000)) ADD_FAILURE() << "the private display did not end";
  }
  bool Start(E2eDesktop desktop) {
    const QString script = QStringLiteral(KEST_SCRIPTS_DIR "/private-display.sh");
    if (!m_dir.isValid() ||
        !m_script.Start(
            QStringLiteral("bash"),
            {script, m_dir.path(),
             desktop == E2eDesktop::Wayland ? QStringLiteral("wayland") : QStringLiteral("x11"),
             QString::number(kDisplaySeconds)},
            {}, m_dir.filePath(QStringLiteral("script.log")))) {
      return false;
    }
    QFile servers(m_dir.filePath(QStringLiteral("servers")));
    if (!E2eSession::WaitUntil([&] { return servers.exists() || !m_script.Running(); }, 30000) ||
        !servers.open(QIODevice::ReadOnly)) {
      return false;
    }
    for (const QByteArray& line : servers.readAll().split('\n')) {
      const qsizetype eq = line.indexOf('=');
      if (eq > 0) m_values[QString::fromUtf8(line.left(eq))] = line.mid(eq + 1);
    }
    return m_values.contains(QStringLiteral("SERVER_PID"));
  }
  // The test's own display for E2eSession, in place of the test servers', while they live.
  std::vector<std::unique_ptr<ScopedVariable>> UseForSessions() const {
    std::vector<std::unique_ptr<ScopedVariable>> variables;
    for (auto v = m_values.cbegin(); v != m_values.cend(); ++v) {
      if (v.key() != QLatin1String("SERVER_PID")) {
        variables.push_back(std::make_unique<ScopedVariable>(v.key().toUtf8(), v.value()));
      }
    }
    return variables;
  }
  pid_t ServerPid() const { return m_values.value(QStringLiteral("SERVER_PID")).toInt(); }
  QString FilePath(const QString& name) const { return m_dir.filePath(name); }

 private:
  QTemporaryDir m_dir;
  ChildProcess m_script;
  QMap<QString, QByteArray> m_values;
};

struct Loss {
  const char* what;
  E2eDesktop desktop;
  int nSignal;  // sent to the server
};

class DisplayLossTest : public ::testing::TestWithParam<Loss> {};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST_P(DisplayLossTest, TheProgramEndsWithOneLineAndItsProfileAsItWas) {
  const Loss& loss = GetParam();
  if (loss.desktop == E2eDesktop::Wayland) {
    KEST_REQUIRE_WAYLAND_SESSION();
  } else {
    KEST_REQUIRE_E2E_DISPLAY();
  }
  // Two threads of Qt's may each notice the loss and report it: a few rounds meet that race.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const ChildLimits limits;
    PrivateDisplay display;
    ASSERT_TRUE(display.Start(loss.desktop))
        << ReadAll(display.FilePath(QStringLiteral("script.log"))).toStdString();
    const auto variables = display.UseForSessions();
    E2eSession app(loss.desktop);
    const QString errors = display.FilePath(QStringLiteral("stderr"));
    app.SetErrorFile(errors);
    const QString document = app.ConfigDir() + QStringLiteral("/doc.kst");
    ASSERT_TRUE(QFile(document).open(QIODevice::WriteOnly));
    ASSERT_TRUE(app.Start({document})) << "the program did not show on its display";
    const QString ini = app.ConfigDir() + QStringLiteral("/Kest.ini");
    const QByteArray profile = ReadAll(ini);
    ASSERT_TRUE(profile.contains("File1=" + document.toUtf8() + "\n")) << profile.toStdString();

    ASSERT_EQ(kill(display.ServerPid(), loss.nSignal), 0);
    const int status = app.WaitForExit(20000);
    EXPECT_FALSE(app.Running()) << "the program goes on without its display";
    EXPECT_EQ(status, 1) << "-1: ended by a signal";
    const QByteArray text = ReadAll(errors);
    EXPECT_EQ(text.count('\n'), 1) << text.toStdString();
    EXPECT_TRUE(text.endsWith('\n')) << text.toStdString();
    EXPECT_EQ(ReadAll(ini), profile);
    // Nothing but the profile, its lock, the document and the session's screenshots.
    QStringList left = QDir(app.ConfigDir()).entryList(QDir::Files | QDir::Hidden);
    for (const char* name : {"Kest.ini", "Kest.ini.lock", "doc.kst", "shot.png"}) {
      left.removeAll(QString::fromLatin1(name));
    }
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Losses, DisplayLossTest,
    ::testing::Values(Loss{"X11ServerKilled", E2eDesktop::X11, SIGKILL},
                      Loss{"X11ServerEnded", E2eDesktop::X11, SIGTERM},
                      Loss{"WaylandCompositorKilled", E2eDesktop::Wayland, SIGKILL},
                      Loss{"WaylandCompositorEnded", E2eDesktop::Wayland, SIGTERM}),
    [](const ::testing::TestParamInfo<Loss>& info) { return std::string(info.param.what); });
