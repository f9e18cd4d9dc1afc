// The real program started as a user starts it: its first window and its picture.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"

TEST(E2eShell, StartsWithOneWindowShowingTheResponseGrid) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  const QImage shot = app.SaveArtifact(QStringLiteral("startup"));
  CanvasGeometry canvas;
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
