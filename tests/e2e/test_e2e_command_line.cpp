// kest's command line as a shell runs it: help, version and a bad option answered without a
// display, and a file named like an option opened in a window all the same.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "tests/e2e/E2eSession.h"

namespace {

struct Finished {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

// The program run to its end with no display at all: were it to open a window, Qt could not
// connect and would abort it.
Finished RunWithoutDisplay(const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(KEST_BINARY), args);
  Finished run;
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished();
    return run;
  }
  run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.out = p.readAllStandardOutput();
  run.err = p.readAllStandardError();
  return run;
}

QByteArray FirstLine(const QByteArray& text) { return text.left(text.indexOf('\n')); }

}  // namespace

TEST(E2eCommandLine, AnswersHelpVersionAndABadOptionWithoutADisplay) {
  const struct {
    QStringList args;
    int exitCode;
    bool onStandardOutput;
    QByteArray firstLine;
  } cases[] = {
      {{"--help"}, 0, true, "usage: kest [OPTION]... [FILE]"},
      {{"-h"}, 0, true, "usage: kest [OPTION]... [FILE]"},
      {{"some.kst", "--help"}, 0, true, "usage: kest [OPTION]... [FILE]"},
      {{"--version"}, 0, true, "kest " KEST_VERSION},
      {{"-platform", "xcb", "--version"}, 0, true, "kest " KEST_VERSION},
      {{"--bogus"}, 2, false, "kest: unknown option --bogus"},
      {{"-x", "some.kst"}, 2, false, "kest: unknown option -x"},
  };
  for (const auto& c : cases) {
    const QString what = c.args.join(' ');
    const Finished run = RunWithoutDisplay(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << what.toStdString() << "\n" << run.err.toStdString();
    const QByteArray& answer = c.onStandardOutput ? run.out : run.err;
    const QByteArray& other = c.onStandardOutput ? run.err : run.out;
    EXPECT_EQ(FirstLine(answer), c.firstLine) << what.toStdString();
    EXPECT_TRUE(other.isEmpty()) << what.toStdString() << ": " << other.toStdString();
    if (!c.onStandardOutput) {
      EXPECT_TRUE(answer.endsWith("Try 'kest --help' for more.\n")) << answer.toStdString();
    }
  }
}

TEST(E2eCommandLine, OpensAFileNamedLikeAnOptionAfterTheirEndOrAsAPath) {
  KEST_REQUIRE_E2E_DISPLAY();
  for (const QStringList& args :
       {QStringList{"--", "--help"}, QStringList{"./--help"}, QStringList{"--", "-reverse"}}) {
    E2eSession app;
    const QString name = args.last().section('/', -1);
    ASSERT_TRUE(QFile(app.ConfigDir() + "/" + name).open(QIODevice::WriteOnly));
    // The program resolves the name in its working directory, which it takes from the test's.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(app.ConfigDir()));
    const bool started = app.Start(args);
    QDir::setCurrent(before);
    ASSERT_TRUE(started) << args.join(' ').toStdString();
    // The names hold nothing that a pattern would read otherwise.
    EXPECT_FALSE(app.WaitForWindow("^Kest - " + name + "$").isEmpty())
        << args.join(' ').toStdString() << ": no window titled with the file";
  }
}

TEST(E2eCommandLine, KeepsQtsOwnOptions) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  // No X server in the environment: the window opens on the one that -display names, or not
  // at all.
  app.SetEnvironment(QStringLiteral("DISPLAY"), QStringLiteral(":9999"));
  ASSERT_TRUE(app.Start({"-display", qEnvironmentVariable("KEST_E2E_DISPLAY"), "-style", "Fusion",
                         "-platform", "xcb"}));
  EXPECT_FALSE(app.WaitForWindow(QStringLiteral("^Kest - Kest1$")).isEmpty());
}
