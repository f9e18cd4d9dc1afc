// The real program started as a user starts it: its first window and its picture, and a file
// named on its command line.
#include <gtest/gtest.h>

#include <QFile>
#include <cstdio>
#include <memory>

#include "tests/e2e/E2eSession.h"

TEST(E2eShell, StartsWithOneWindowShowingTheResponseGrid) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  CanvasGeometry canvas;
  const QImage shot = app.WaitForScreen([&](const QImage& s) {
    return E2eSession::FindCanvas(s, false, &canvas) && IsPureRed(s.pixel(canvas.Map(490, 170)));
  });
  E2eSession::SaveArtifact(QStringLiteral("startup"), shot);
  ASSERT_TRUE(E2eSession::FindCanvas(shot, false, &canvas));
  // The red 0 dB line runs from x = 20 to 500 at y = 170; the grid is blue around it.
  for (int x : {30, 100, 259, 400, 490}) {
    const QPoint p = canvas.Map(x, 170);
    EXPECT_TRUE(IsPureRed(shot.pixel(p))) << "x=" << x;
  }
  EXPECT_TRUE(IsPureBlue(shot.pixel(canvas.Map(20, 300))));
  EXPECT_TRUE(IsPureBlue(shot.pixel(canvas.Map(260, 400))));
  EXPECT_TRUE(IsPureBlue(shot.pixel(canvas.Map(300, 590))));
  // Nothing right of the grid: the response plot ends at 10 kHz.
  EXPECT_FALSE(IsPureBlue(shot.pixel(canvas.Map(600, 300))));
}

TEST(E2eShell, OpensAFileNamedOnTheCommandLineInBytesThatAreNotUtf8) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  // "café" in Latin-1: a name that Linux allows and that is no UTF-8.
  const QByteArray path = QFile::encodeName(app.ConfigDir()) + "/caf\xe9.kst";
  // Qt cannot see the file, so the folder's removal would leave it behind.
  const std::unique_ptr<const char, int (*)(const char*)> removal(path.constData(), std::remove);
  {
    QFile named(QFile::decodeName(path));
    ASSERT_NE(QFile::encodeName(named.fileName()), path) << "the name should not be text";
    FILE* file = std::fopen(path.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  ASSERT_TRUE(app.StartWithRawArgument(path));
  EXPECT_FALSE(app.WaitForWindow(QStringLiteral("^Kest - caf.*\\.kst$")).isEmpty())
      << "the file did not open";
  // The recent-file list keeps the name's own bytes.
  QByteArray profile;
  EXPECT_TRUE(E2eSession::WaitUntil([&] {
    QFile ini(app.ConfigDir() + QStringLiteral("/Kest.ini"));
    profile = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    return profile.contains("File1=" + path + "\n");
  })) << profile.toStdString();
}

TEST(E2eShell, PrintPreviewShowsInTheMainWindowAndLeavesItAsItWas) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  CanvasGeometry canvas;
  ASSERT_TRUE(E2eSession::FindCanvas(
      app.WaitForScreen([&](const QImage& s) { return E2eSession::FindCanvas(s, false, &canvas); }),
      false, &canvas));
  const QRect main = app.WindowGeometry(app.MainWindow());
  const qsizetype windows = app.VisibleWindows().size();
  // The preview's grey around the page: a quarter of the main window at least.
  auto previewShows = [&main](const QImage& s) {
    int grey = 0;
    for (int y = main.top(); y <= main.bottom(); y += 4) {
      for (int x = main.left(); x <= main.right(); x += 4) {
        grey += s.valid(x, y) && s.pixel(x, y) == qRgb(160, 160, 164) ? 1 : 0;
      }
    }
    return grey * 16 > main.width() * main.height() / 4;
  };
  app.Key(QStringLiteral("alt+f"));
  app.Key(QStringLiteral("v"));  // 印刷ﾌﾟﾚﾋﾞｭｰ(&V)
  const QImage preview = app.WaitForScreen(previewShows);
  E2eSession::SaveArtifact(QStringLiteral("shell-print-preview"), preview);
  ASSERT_TRUE(previewShows(preview));
  // No window of its own: the main window, where it was, holds the preview.
  EXPECT_EQ(app.VisibleWindows().size(), windows);
  EXPECT_EQ(app.WindowGeometry(app.MainWindow()), main);
  EXPECT_EQ(app.WindowName(app.MainWindow()), QStringLiteral("Kest - Kest1"));

  app.Key(QStringLiteral("Escape"));
  const QImage after = app.WaitForScreen([&](const QImage& s) {
    return !previewShows(s) && E2eSession::FindCanvas(s, false, &canvas);
  });
  E2eSession::SaveArtifact(QStringLiteral("shell-after-preview"), after);
  EXPECT_FALSE(previewShows(after));
  EXPECT_TRUE(E2eSession::FindCanvas(after, false, &canvas));
  EXPECT_EQ(app.VisibleWindows().size(), windows);
}
