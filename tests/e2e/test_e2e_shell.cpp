// The real program started as a user starts it: its first window and its picture.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"

namespace {

bool IsRed(QRgb p) { return qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 0; }
bool IsBlue(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 255; }

}  // namespace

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
    EXPECT_TRUE(IsRed(shot.pixel(p))) << "x=" << x;
  }
  EXPECT_TRUE(IsBlue(shot.pixel(canvas.Map(20, 300))));
  EXPECT_TRUE(IsBlue(shot.pixel(canvas.Map(260, 400))));
  EXPECT_TRUE(IsBlue(shot.pixel(canvas.Map(300, 590))));
  // Nothing right of the grid: the response plot ends at 10 kHz.
  EXPECT_FALSE(IsBlue(shot.pixel(canvas.Map(600, 300))));
}
