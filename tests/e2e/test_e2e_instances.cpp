// Instances of the real program started together, each with a file of its own, on the offscreen
// platform: their shared profile lists every instance's file, whoever wrote last.
// bench/profile/instances.sh starts many pairs.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <csignal>

#include "tests/e2e/E2eSession.h"
#include "tests/support/ChildLimits.h"
#include "tests/support/ChildProcess.h"

namespace {

// A file that cannot be opened, such as a profile not written yet, reads as empty, so a caller
// that polls just tries again.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(E2eInstances, TwoStartedTogetherBothListTheirFiles) {
  const ChildLimits limits;
  for (int pair = 1; pair <= 5; ++pair) {
    SCOPED_TRACE(testing::Message() << "pair " << pair);
    // A new folder for each pair, so entries left by one pair cannot satisfy the check of the
    // next.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("config/Kest.ini"));
    const std::vector<std::pair<QString, QString>> environment = {
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
        {QStringLiteral("HOME"), dir.path()},
        {QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config"))}};
    const QStringList files = {dir.filePath(QStringLiteral("a.kst")),
                               dir.filePath(QStringLiteral("b.kst"))};
    // Leaves an empty file on disk: the temporary QFile closes it at the end of the statement.
    for (const QString& file : files) ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    std::array<ChildProcess, 2> instances;
    // The second starts without waiting for the first to come up, so that their starts can
    // overlap.
    for (std::size_t i = 0; i < instances.size(); ++i) {
      ASSERT_TRUE(instances[i].Start(QStringLiteral(KEST_BINARY), {files[static_cast<int>(i)]},
                                     environment));
    }
    // Matches the whole value from "=" to the line's end under whatever key, so either order of
    // the two files passes.
    const auto listsBoth = [&] {
      const QByteArray profile = ReadAll(ini);
      return profile.contains("=" + files[0].toUtf8() + "\n") &&
             profile.contains("=" + files[1].toUtf8() + "\n");
    };
    ASSERT_TRUE(E2eSession::WaitUntil(listsBoth, 20000)) << ReadAll(ini).toStdString();
    // Both get the signal before either is waited for, so their exits can overlap too.
    for (ChildProcess& instance : instances) {
      EXPECT_TRUE(instance.Running()) << "an instance ended by itself";
      instance.Signal(SIGTERM);
    }
    for (ChildProcess& instance : instances) {
      EXPECT_TRUE(instance.WaitForEnd(10000)) << "an instance did not end at a TERM";
    }
    // Read again once both have ended, since a write on the way out could drop the other's entry.
    EXPECT_TRUE(listsBoth()) << ReadAll(ini).toStdString();
  }
}
