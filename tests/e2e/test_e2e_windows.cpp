// Document windows in the real program on a real X server: keys as a person types them, the
// repaint of what the settings dialog covered, and the dialog's size on a laptop screen.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/E2eSession.h"

namespace {

// The pixels of the canvas's centre line (y = 320) from x0 to x1 in canvas units that show
// in red.
double RedShare(const QImage& shot, const CanvasGeometry& canvas, int x0, int x1) {
  int red = 0;
  for (int x = x0; x < x1; ++x) red += IsPureRed(shot.pixel(canvas.Map(x, 320))) ? 1 : 0;
  return static_cast<double>(red) / (x1 - x0);
}

}  // namespace

TEST(E2eWindows, AltBackspaceAndControlWDoNothingWhileControlF4Closes) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  app.Key(QStringLiteral("ctrl+n"));
  ASSERT_FALSE(app.WaitForWindow(QStringLiteral("^Kest - Kest2$"), 3000).isEmpty());
  const int windows = static_cast<int>(app.VisibleWindows().size());
  // Undo has no handler; releasing Alt after it opens no menu. Ctrl+W closes nothing.
  app.Key(QStringLiteral("alt+BackSpace"));
  app.Key(QStringLiteral("ctrl+w"));
  // Ctrl+F4 closes the active window, Kest2; once it has, the keys before it were handled.
  app.Key(QStringLiteral("ctrl+F4"));
  EXPECT_FALSE(app.WaitForWindow(QStringLiteral("^Kest - Kest1$"), 3000).isEmpty())
      << "Ctrl+F4 left the active window open, or Ctrl+W closed one";
  EXPECT_EQ(app.VisibleWindows().size(), windows) << "a menu dropped down";
  E2eSession::SaveArtifact(QStringLiteral("windows-alt-backspace"), app.WaitForScreen());
}

TEST(E2eWindows, SettingsDialogThatClosesLeavesItsPartRepainted) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  app.ChooseFromMenuBar(QStringLiteral("w"), 1);  // past "ｳｨﾝﾄﾞｳ(&W)" to "波形(&W)"
  CanvasGeometry canvas;
  const QImage plotted = app.WaitForScreen([&](const QImage& s) {
    return E2eSession::FindCanvas(s, true, &canvas) && RedShare(s, canvas, 20, 740) == 1.0;
  });
  E2eSession::SaveArtifact(QStringLiteral("windows-waveform"), plotted);
  ASSERT_TRUE(E2eSession::FindCanvas(plotted, true, &canvas));
  ASSERT_EQ(RedShare(plotted, canvas, 20, 740), 1.0);

  app.Key(QStringLiteral("alt+s"));
  const QString dialogId = app.WaitForWindow(QStringLiteral("^設定$"));
  ASSERT_FALSE(dialogId.isEmpty()) << "the settings dialog did not open";
  const QRect dialog = app.WindowGeometry(dialogId);
  // Canvas units of the part of the centre line that the dialog covers, a margin off its
  // edges; the curve, which the repaint replays, still crosses it in red.
  int first = 760, last = -1;
  for (int x = 20; x < 740; ++x) {
    if (dialog.adjusted(4, 0, -4, 0).contains(canvas.Map(x, 320))) {
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  ASSERT_LT(first, last) << "the dialog did not cover the centre line";
  app.Focus(dialogId);
  app.Key(QStringLiteral("Escape"));
  ASSERT_TRUE(app.WaitForWindowGone(QStringLiteral("^設定$")));
  const QImage after = app.WaitForScreen(
      [&](const QImage& s) { return RedShare(s, canvas, first, last + 1) < 0.5; });
  E2eSession::SaveArtifact(QStringLiteral("windows-after-settings"), after);
  EXPECT_LT(RedShare(after, canvas, first, last + 1), 0.5);
  // Where it did not cover the line, the red centre line stays.
  for (int x = 20; x < 740; ++x) {
    if (dialog.adjusted(-4, 0, 4, 0).contains(canvas.Map(x, 320))) continue;
    EXPECT_TRUE(IsPureRed(after.pixel(canvas.Map(x, 320)))) << "x=" << x;
  }
}

TEST(E2eWindows, SettingsDialogFitsALaptopScreenBesideItsPanels) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  app.Key(QStringLiteral("alt+s"));
  const QString dialogId = app.WaitForWindow(QStringLiteral("^設定$"));
  ASSERT_FALSE(dialogId.isEmpty()) << "the settings dialog did not open";
  const QRect dialog = app.WindowGeometry(dialogId);
  // A 768-pixel screen less a desktop's panels leaves 620; a title bar takes up to 37 (GNOME's).
  EXPECT_LE(dialog.height() + 37, 620) << dialog.height();
  // The buttons' texts show whole inside the dialog: dark pixels in both, none cut off below.
  const DialogUnits units = DialogUnitsOf(IDD_SETTINGS);
  const int bottom = dialog.top() + units.ToPixelsY(334);  // the buttons' lower edge
  EXPECT_LT(bottom, dialog.bottom());
  auto darkIn = [&](const QImage& shot, int left) {
    const QRect button(dialog.left() + units.ToPixelsX(left), dialog.top() + units.ToPixelsY(320),
                       units.ToPixelsX(50), bottom - dialog.top() - units.ToPixelsY(320));
    int dark = 0;
    for (int y = button.top() + 4; y < button.bottom() - 3; ++y) {
      for (int x = button.left() + 4; x < button.right() - 3; ++x) {
        dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
      }
    }
    return dark;
  };
  const QImage shot =
      app.WaitForScreen([&](const QImage& s) { return darkIn(s, 35) > 10 && darkIn(s, 106) > 10; });
  E2eSession::SaveArtifact(QStringLiteral("windows-settings-size"), shot);
  for (int left : {35, 106}) EXPECT_GT(darkIn(shot, left), 10) << "button at " << left;
  app.Focus(dialogId);
  app.Key(QStringLiteral("Escape"));
}

TEST(E2eWindows, SystemMenuIconOpensItsMenuOnEveryClick) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  CanvasGeometry canvas;
  const QImage shot = app.WaitForScreen([&](const QImage& s) {
    return E2eSession::FindCanvas(s, false, &canvas) && IsPureRed(s.pixel(canvas.Map(490, 170)));
  });
  ASSERT_TRUE(E2eSession::FindCanvas(shot, false, &canvas));
  // The icon at the left of the document window's title bar, just above its client area.
  const QPoint icon(canvas.originX + 8, canvas.originY - 12);
  const int windows = static_cast<int>(app.VisibleWindows().size());
  auto menuShows = [&] { return app.VisibleWindows().size() == windows + 1; };
  // Click after click, each as soon as the menu has closed, without a move in between: the
  // pointer stays where the first click put it.
  for (int click = 0; click < 5; ++click) {
    app.Click(icon.x(), icon.y());
    ASSERT_TRUE(E2eSession::WaitUntil(menuShows, 5000)) << "click " << click;
    if (click == 4)
      E2eSession::SaveArtifact(QStringLiteral("windows-system-menu"), app.Screenshot());
    app.Key(QStringLiteral("Escape"));
    ASSERT_TRUE(E2eSession::WaitUntil([&] { return !menuShows(); }, 5000)) << "click " << click;
  }
  EXPECT_FALSE(app.WaitForWindow(QStringLiteral("^Kest - Kest1$"), 3000).isEmpty());
}

TEST(E2eWindows, AltAloneHighlightsTheFirstMenuAndDropsNothing) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  const QRect frame = app.WindowGeometry(app.MainWindow());
  // The title "ﾌｧｲﾙ(&F)" at the left of the menu bar.
  const QRect title(frame.left() + 4, frame.top() + 2, 40, 12);
  auto titleOf = [&title](const QImage& s) { return s.copy(title); };
  const QImage before = titleOf(app.WaitForScreen());
  const int windows = static_cast<int>(app.VisibleWindows().size());
  app.Key(QStringLiteral("alt"));
  const QImage highlighted =
      app.WaitForScreen([&](const QImage& s) { return titleOf(s) != before; });
  E2eSession::SaveArtifact(QStringLiteral("windows-menu-mode"), highlighted);
  EXPECT_NE(titleOf(highlighted), before) << "the title does not show highlighted";
  EXPECT_EQ(app.VisibleWindows().size(), windows) << "a menu dropped down";
  // Down drops it; Escape twice closes it and leaves menu mode, the title as before.
  app.Key(QStringLiteral("Down"));
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return app.VisibleWindows().size() == windows + 1; }));
  app.Key(QStringLiteral("Escape"));
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return app.VisibleWindows().size() == windows; }));
  EXPECT_NE(titleOf(app.WaitForScreen()), before) << "the first Escape left menu mode";
  app.Key(QStringLiteral("Escape"));
  EXPECT_EQ(titleOf(app.WaitForScreen([&](const QImage& s) { return titleOf(s) == before; })),
            before);
  // In menu mode a menu's letter alone drops it down.
  app.Key(QStringLiteral("alt"));
  app.WaitForScreen([&](const QImage& s) { return titleOf(s) != before; });
  app.Key(QStringLiteral("v"));
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return app.VisibleWindows().size() == windows + 1; }))
      << "V in menu mode dropped no menu";
  E2eSession::SaveArtifact(QStringLiteral("windows-menu-mode-letter"), app.WaitForScreen());
  app.Key(QStringLiteral("Escape"));
  app.Key(QStringLiteral("Escape"));
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return app.VisibleWindows().size() == windows; }));
}
