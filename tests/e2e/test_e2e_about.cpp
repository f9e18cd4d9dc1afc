// The about box in the real program: opened from the Help menu with the keyboard, showing the
// program's icon, closed with Enter.
#include <gtest/gtest.h>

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
  // 217 x 55 dialog units of 7 / 4 and 13 / 8 pixels.
  EXPECT_EQ(box.size(), QSize(380, 89));
  const QImage shot = app.SaveArtifact(QStringLiteral("about-box"));

  // The icon at dialog units (11, 17), 32 pixels square: navy frame, red curve on the left.
  const QPoint icon = box.topLeft() + QPoint(19, 28);
  EXPECT_EQ(shot.pixel(icon), qRgb(0, 0, 128));
  EXPECT_EQ(shot.pixel(icon + QPoint(31, 31)), qRgb(0, 0, 128));
  EXPECT_EQ(shot.pixel(icon + QPoint(1, 18)), qRgb(255, 0, 0));

  app.Key(QStringLiteral("Return"));
  EXPECT_TRUE(app.WaitForWindow(QStringLiteral("^ﾊﾞｰｼﾞｮﾝ情報"), 500).isEmpty())
      << "Enter kept it open";
}
