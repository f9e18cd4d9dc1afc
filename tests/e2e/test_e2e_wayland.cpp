// The real program as a native client of a Wayland compositor (weston), driven with the keyboard
// through the compositor's seat and seen in screenshots of its screen: the first paint, the
// menus, the dialogs and what they leave behind, several windows, the lock-key panes, exit.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <algorithm>
#include <functional>

#include "tests/e2e/E2eSession.h"

namespace {

// The smallest rectangle that holds every pixel in which the two shots differ; empty if none.
QRect Changed(const QImage& a, const QImage& b) {
  QRect changed;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    }
  }
  return changed;
}

// The red runs of at least 40 pixels, those on neighbouring rows counted once: the 0 dB lines
// of the response plots that show, side by side or one above another.
int RedLines(const QImage& shot) {
  int lines = 0;
  int band = 0;  // the most runs on one row of the current band of rows
  for (int y = 0; y < shot.height(); ++y) {
    int runs = 0;
    int run = 0;
    for (int x = 0; x <= shot.width(); ++x) {
      if (x < shot.width() && IsPureRed(shot.pixel(x, y))) {
        ++run;
        continue;
      }
      if (run >= 40) ++runs;
      run = 0;
    }
    if (runs == 0) {
      lines += band;
      band = 0;
    }
    band = std::max(band, runs);
  }
  return lines + band;
}

class WaylandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KEST_REQUIRE_WAYLAND_SESSION();
    ASSERT_TRUE(m_app.Start()) << "no first paint of the response grid";
    m_start = m_app.WaitForScreen();
  }
  // Presses each key once the screen has changed after the one before and settled: a menu that
  // a key opens takes the keyboard only once the compositor shows it. After the last key, the
  // screen also until `done` holds of it (at most the wait's 10 s): a menu item's key closes the
  // menu, and a busy program can show the closed menu for a while before the command's repaint.
  QImage AfterKeys(const QStringList& keys, const QImage& before,
                   const std::function<bool(const QImage&)>& done = {}) {
    QImage shot = before;
    for (int i = 0; i < keys.size(); ++i) {
      const QImage previous = shot;
      const bool bLast = i + 1 == keys.size();
      m_app.Key(keys[i]);
      shot = m_app.WaitForScreen(
          [&](const QImage& s) { return s != previous && (!bLast || !done || done(s)); });
    }
    return shot;
  }

  E2eSession m_app{E2eDesktop::Wayland};
  QImage m_start;
};

TEST_F(WaylandTest, FirstPaintShowsTheResponseGridAndTheFileMenuEndsTheProgram) {
  E2eSession::SaveArtifact(QStringLiteral("wayland-startup"), m_start);
  CanvasGeometry canvas;
  ASSERT_TRUE(E2eSession::FindCanvas(m_start, false, &canvas));
  for (int x : {30, 100, 259, 400, 490}) {
    EXPECT_TRUE(IsPureRed(m_start.pixel(canvas.Map(x, 170)))) << "x=" << x;
  }
  EXPECT_TRUE(IsPureBlue(m_start.pixel(canvas.Map(20, 300))));
  // "ﾌｧｲﾙ(&F)", then "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)".
  AfterKeys({QStringLiteral("alt+f")}, m_start);
  m_app.Key(QStringLiteral("x"));
  EXPECT_EQ(m_app.WaitForExit(10000), 0);
}

TEST_F(WaylandTest, DialogsCloseWithTheirKeysAndLeaveTheWindowAsItWas) {
  const struct {
    const char* name;
    QStringList open;
    const char* close;
  } cases[] = {
      {"settings, OK", {QStringLiteral("alt+s")}, "Return"},
      {"settings, Cancel", {QStringLiteral("alt+s")}, "Escape"},
      {"about box", {QStringLiteral("alt+h"), QStringLiteral("a")}, "Return"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage open = AfterKeys(c.open, m_start);
    E2eSession::SaveArtifact(QStringLiteral("wayland-") + QString::fromLatin1(c.name).remove(' '),
                             open);
    EXPECT_FALSE(Changed(open, m_start).isEmpty()) << "the dialog did not open";
    m_app.Key(QLatin1String(c.close));
    const QImage closed = m_app.WaitForScreen([&](const QImage& s) { return s == m_start; });
    EXPECT_EQ(Changed(closed, m_start), QRect()) << "not repainted as it was";
  }
}

TEST_F(WaylandTest, FourWindowsTileAndControlF4AndF6CloseAndCycleThem) {
  const auto showing = [](int nLines) {
    return [nLines](const QImage& s) { return RedLines(s) == nLines; };
  };
  QImage shot = m_start;
  for (int i = 0; i < 3; ++i) shot = AfterKeys({QStringLiteral("ctrl+n")}, shot);
  // "ｳｨﾝﾄﾞｳ(&W)", then "並べて表示(&T)": each window's plot in a place of its own.
  shot = AfterKeys({QStringLiteral("alt+w"), QStringLiteral("t")}, shot, showing(4));
  E2eSession::SaveArtifact(QStringLiteral("wayland-tiled"), shot);
  EXPECT_EQ(RedLines(shot), 4);
  // "重ねて表示(&C)": the windows over each other, the last on top.
  const QImage cascaded = AfterKeys({QStringLiteral("alt+w"), QStringLiteral("c")}, shot,
                                    [](const QImage& s) { return RedLines(s) < 4; });
  E2eSession::SaveArtifact(QStringLiteral("wayland-cascaded"), cascaded);
  EXPECT_LT(RedLines(cascaded), 4);
  shot = AfterKeys({QStringLiteral("alt+w"), QStringLiteral("t")}, cascaded, showing(4));
  EXPECT_EQ(RedLines(shot), 4);

  shot = AfterKeys({QStringLiteral("ctrl+F4")}, shot, showing(3));
  EXPECT_EQ(RedLines(shot), 3) << "Ctrl+F4 did not close the active window";
  // Another window active: its caption changes and no window goes.
  const QImage next = AfterKeys({QStringLiteral("ctrl+F6")}, shot);
  EXPECT_FALSE(Changed(next, shot).isEmpty());
  EXPECT_EQ(RedLines(next), 3);
}

TEST_F(WaylandTest, LockKeyPanesFollowCapsLockAndNumLock) {
  for (const char* key : {"Caps_Lock", "Num_Lock"}) {
    SCOPED_TRACE(key);
    const QImage on = AfterKeys({QLatin1String(key)}, m_start);
    const QRect changed = Changed(on, m_start);
    E2eSession::SaveArtifact(QStringLiteral("wayland-") + QLatin1String(key), on);
    ASSERT_FALSE(changed.isEmpty()) << "the lock key does not show";
    // Only an indicator pane of the status bar: a line of text low on the screen.
    CanvasGeometry canvas;
    ASSERT_TRUE(E2eSession::FindCanvas(m_start, false, &canvas));
    EXPECT_GT(changed.top(), canvas.originY + canvas.width * 300 / 640) << "above the status bar";
    EXPECT_LT(changed.height(), 30);
    m_app.Key(QLatin1String(key));
    const QImage off = m_app.WaitForScreen([&](const QImage& s) { return s == m_start; });
    EXPECT_EQ(Changed(off, m_start), QRect())
        << "the pane still shows the key after it was released";
  }
}

}  // namespace
