// The about box in the real program: opened from the Help menu with the keyboard, showing the
// program's icon, closed with Enter.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/e2e/E2eSession.h"

TEST(E2eAbout, HelpMenuOpensTheAboutBoxWithTheProgramsIcon) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());

  // "ﾍﾙﾌﾟ(&H)", then "ﾊﾞｰｼﾞｮﾝ情報(Kest) (&A)...".
  app.Key(QStringLiteral("alt+h"));
  app.Key(QStringLiteral("a"));
  const QString boxId = app.WaitForWindow(QStringLiteral("^ﾊﾞｰｼﾞｮﾝ情報"));
  ASSERT_FALSE(boxId.isEmpty()) << "the about box did not open";
  app.Focus(boxId);
  const QRect box = app.WindowGeometry(boxId);
  // 217 x 55 dialog units of the dialog font.
  const DialogUnits units = DialogUnitsOf(IDD_ABOUTBOX);
  EXPECT_EQ(box.size(), QSize(units.ToPixelsX(217), units.ToPixelsY(55)));

  // The icon at dialog units (11, 17), 32 pixels square: navy frame, red curve on the left.
  const QPoint icon = box.topLeft() + QPoint(units.ToPixelsX(11), units.ToPixelsY(17));
  const QImage shot =
      app.WaitForScreen([&](const QImage& s) { return s.pixel(icon) == qRgb(0, 0, 128); });
  E2eSession::SaveArtifact(QStringLiteral("about-box"), shot);
  EXPECT_EQ(shot.pixel(icon), qRgb(0, 0, 128));
  EXPECT_EQ(shot.pixel(icon + QPoint(31, 31)), qRgb(0, 0, 128));
  EXPECT_EQ(shot.pixel(icon + QPoint(1, 18)), qRgb(255, 0, 0));

  app.Key(QStringLiteral("Return"));
  EXPECT_TRUE(app.WaitForWindowGone(QStringLiteral("^ﾊﾞｰｼﾞｮﾝ情報"))) << "Enter kept it open";
}
