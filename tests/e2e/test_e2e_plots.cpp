// The three plot commands of the real program, chosen from the menu bar as a person would
// with the keyboard, checked in screenshots at canvas points of the default plots.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"

namespace {

// A curve point may be the excluded end pixel of its segment, or share its pixel with a
// segment of no length: the curve passes within one pixel of it.
bool RedNear(const QImage& shot, QPoint p) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (IsPureRed(shot.pixel(p + QPoint(dx, dy)))) return true;
    }
  }
  return false;
}

}  // namespace

TEST(E2ePlots, FrequencyResponseOfTheDefaultPoint) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  app.ChooseFromMenuBar(QStringLiteral("f"), 1);  // past "ﾌｧｲﾙ(&F)" to "f特(&F)"
  CanvasGeometry canvas;
  const QImage shot = app.WaitForScreen([&](const QImage& s) {
    return E2eSession::FindCanvas(s, false, &canvas) && RedNear(s, canvas.Map(500, 288));
  });
  E2eSession::SaveArtifact(QStringLiteral("plots-response"), shot);
  ASSERT_TRUE(E2eSession::FindCanvas(shot, false, &canvas));
  EXPECT_TRUE(RedNear(shot, canvas.Map(20, 169)));
  EXPECT_TRUE(RedNear(shot, canvas.Map(260, 140)));
  EXPECT_TRUE(RedNear(shot, canvas.Map(500, 288)));
  // Below the peak and right of it the grid is untouched.
  EXPECT_TRUE(IsPureBlue(shot.pixel(canvas.Map(260, 400))));
  EXPECT_TRUE(IsPureBlue(shot.pixel(canvas.Map(500, 100))));
}

TEST(E2ePlots, WaveformOfTheDefaultsFromRest) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  app.ChooseFromMenuBar(QStringLiteral("w"), 1);  // past "ｳｨﾝﾄﾞｳ(&W)" to "波形(&W)"
  CanvasGeometry canvas;
  const QImage shot = app.WaitForScreen([&](const QImage& s) {
    return E2eSession::FindCanvas(s, true, &canvas) && IsPureRed(s.pixel(canvas.Map(700, 320)));
  });
  E2eSession::SaveArtifact(QStringLiteral("plots-waveform"), shot);
  ASSERT_TRUE(E2eSession::FindCanvas(shot, true, &canvas));
  EXPECT_TRUE(RedNear(shot, canvas.Map(20, 320)));
  for (int x : {100, 380, 700}) EXPECT_TRUE(IsPureRed(shot.pixel(canvas.Map(x, 320)))) << x;
  // The first samples stay near the centre line: the left edge of the grid is blue above.
  EXPECT_TRUE(IsPureBlue(shot.pixel(canvas.Map(20, 200))));
  // The sound is louder than full scale: the curve runs above the top grid line.
  int redAbove = 0;
  for (int x = 20; x < 740; ++x) redAbove += IsPureRed(shot.pixel(canvas.Map(x, 10))) ? 1 : 0;
  EXPECT_GT(redAbove, 20);
}

TEST(E2ePlots, SpectrumOfTheDefaultsAndItsRepaint) {
  KEST_REQUIRE_E2E_DISPLAY();
  E2eSession app;
  ASSERT_TRUE(app.Start());
  app.ChooseFromMenuBar(QStringLiteral("t"), 0);
  CanvasGeometry canvas;
  const QImage shot = app.WaitForScreen([&](const QImage& s) {
    return E2eSession::FindCanvas(s, true, &canvas) && RedNear(s, canvas.Map(740, 536));
  });
  E2eSession::SaveArtifact(QStringLiteral("plots-spectrum"), shot);
  ASSERT_TRUE(E2eSession::FindCanvas(shot, true, &canvas));
  for (QPoint p :
       {QPoint(20, 320), QPoint(56, 293), QPoint(92, 347), QPoint(380, 440), QPoint(740, 536)}) {
    EXPECT_TRUE(RedNear(shot, canvas.Map(p.x(), p.y()))) << p.x() << "," << p.y();
  }
  for (int x : {200, 380, 600}) EXPECT_TRUE(IsPureRed(shot.pixel(canvas.Map(x, 320)))) << x;

  // Tiling the window resizes it: the repaint replays the curve without the 0 dB line.
  app.Key(QStringLiteral("alt+w"));
  app.Key(QStringLiteral("t"));
  CanvasGeometry repainted;
  const QImage tiled = app.WaitForScreen([&](const QImage& s) {
    return E2eSession::FindCanvas(s, true, &repainted) && repainted.width != canvas.width &&
           RedNear(s, repainted.Map(740, 536));
  });
  E2eSession::SaveArtifact(QStringLiteral("plots-spectrum-repainted"), tiled);
  ASSERT_TRUE(E2eSession::FindCanvas(tiled, true, &repainted));
  EXPECT_NE(repainted.width, canvas.width);
  for (QPoint p : {QPoint(56, 293), QPoint(92, 347), QPoint(380, 440), QPoint(740, 536)}) {
    EXPECT_TRUE(RedNear(tiled, repainted.Map(p.x(), p.y()))) << p.x() << "," << p.y();
  }
  for (int x : {200, 380, 600}) EXPECT_TRUE(IsPureBlue(tiled.pixel(repainted.Map(x, 320)))) << x;
}
