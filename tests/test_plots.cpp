// The three plot commands in a real view: frequency response, waveform and spectrum. They read
// the polyline, the levels and the pixels of the view's window surface.
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "app/MainFrm.h"
#include "platform/gdi/WindowSurface.h"
#include "res/resource.h"
#include "settings/PeakShape.h"
#include "tests/support/AppFixture.h"
#include "tests/support/PlotReading.h"
#include "tests/support/WaveSinks.h"
#include "view/KestView.h"

namespace {

// Each test sets filter points on a live view, sends a plot command, and checks the stored
// polyline, the spectrum levels or the painted pixels. A command computes a curve, keeps it in the
// view as pairs of segment end points, and draws it; a later repaint draws that stored curve
// again. The fixture supplies a fresh view at a fixed size. Waveform tests depend on the synthesis
// state carrying on from block to block, so a reference view has to be advanced in step with the
// plotted one. The playback tests add wave output and check what plotting shares with the sound.
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

class PlotTest : public AppFixture {
 protected:
  // An ASSERT that fails here keeps the test body from running, so the tests use view without
  // checking it. The frame is enlarged first to leave room for the 760 by 420 client area.
  void SetUp() override {
    ASSERT_TRUE(StartApp());
    MainFrame()->m_hWnd->resize(1200, 900);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ResizeClient(view, 760, 420));
  }

  // The deep copy keeps a picture unchanged while later commands draw on the same surface, which
  // the before-and-after comparisons need.
  QImage Shot() const { return view->Surface()->Image().copy(); }

  // Invalidate only marks the area; UpdateWindow paints it at once, so a Shot taken next shows the
  // repaint.
  void Repaint() {
    view->Invalidate(TRUE);
    view->UpdateWindow();
  }

  CKestView* view = nullptr;
};

}  // namespace

TEST_F(PlotTest, ResponseWithNoPointEnabledIsTheZeroDbLine) {
  DisablePoint(view, 1);
  Command(ID_FREQ_RESPONSE);
  const Plot plot = PlotOf(view);
  // The sweep has 90 frequencies from 100 to 990 Hz and 91 from 1000 to 10000 Hz. These 181 points
  // make 180 segments, stored as 360 end points.
  ASSERT_EQ(plot.size(), 360u);
  // 0 dB is 50 dB below the top line, or 5 rows of 10 dB. At 30 units a row and with a margin of
  // 20, y = 5 * 30 + 20 = 170.
  for (const CPoint& p : plot) EXPECT_EQ(p.y, 170);
  EXPECT_EQ(plot.front(), CPoint(20, 170));
  EXPECT_EQ(plot.back(), CPoint(500, 170));
  EXPECT_EQ(view->m_bResponsePlot, 1);
  EXPECT_EQ(view->m_bWavePlot, 0);
  EXPECT_EQ(view->m_bSpectrumPlot, 0);
}

TEST_F(PlotTest, ResponseOfTheDefaultPointSweepsTheDecadesInTheirSteps) {
  Command(ID_FREQ_RESPONSE);
  const Plot plot = PlotOf(view);
  const std::vector<double> freqs = SweepFrequencies();
  // Inner points are stored twice, as the end of one segment and the start of the next; the first
  // and last are stored once.
  ASSERT_EQ(plot.size(), 2 * (freqs.size() - 1));
  ExpectConnected(plot);
  // Each point lies at its frequency on the logarithmic axis: the step changes at 1000 Hz.
  for (size_t i = 0; i < freqs.size(); ++i) {
    EXPECT_EQ(Nth(plot, i).x, static_cast<int>(std::log10(freqs[i] / 100.0) * 240.0 + 20.0))
        << freqs[i] << " Hz";
  }
  // Coordinates are cut, not rounded: log10(9.9) * 240 + 20 is about 258.95 and gives 258, and
  // 1100 Hz gives 269.93 and so 269.
  EXPECT_EQ(Nth(plot, SweepIndex(990)).x, 258);
  EXPECT_EQ(Nth(plot, SweepIndex(1000)).x, 260);
  EXPECT_EQ(Nth(plot, SweepIndex(1100)).x, 269);

  const struct {
    double freq;
    CPoint point;
  } cases[] = {
      {100, {20, 169}},  {960, {255, 141}},  {970, {256, 140}},   {980, {257, 140}},
      {990, {258, 140}}, {1000, {260, 140}}, {10000, {500, 288}},
  };
  for (const auto& c : cases) EXPECT_EQ(Nth(plot, SweepIndex(c.freq)), c.point) << c.freq;
  const int top =
      std::min_element(plot.begin(), plot.end(), [](CPoint a, CPoint b) { return a.y < b.y; })->y;
  // The default peak of 10 dB rises 30 units above the line at 170. Smaller y is higher, so the
  // top is the minimum.
  EXPECT_EQ(top, 140);
  // The loop variable ends one 100 Hz step past the last frequency plotted.
  EXPECT_EQ(view->m_dRespFreq, 10100.0);
}

// After the sweep the view holds the working values of its last frequency, 10000 Hz: the last
// curve point as current and previous, and the denominator of the last enabled section there;
// with no section evaluated the denominator keeps what it held.
TEST_F(PlotTest, ResponseLeavesTheWorkingValuesOfItsLastFrequency) {
  SetPoint(view, 2, 300.0, 30.0);
  SetPoint(view, 4, 2000.0, 20.0);
  DisablePoint(view, 4);
  Command(ID_FREQ_RESPONSE);
  // Point 2 is the last section evaluated: point 4 is disabled.
  const int i = CKestView::P5First(2);
  const PeakShape shape = ShapeForPeak(view->m_dPointGain[i], view->m_dPointFreq[i]);
  const double f = 10000.0;
  // The comparison is exact, so the expected values must group their floating-point operations as
  // the view does; an algebraically equal form could differ in the last bit.
  EXPECT_EQ(view->m_dRespRe, 1.0 - (f / shape.f0) * (f / shape.f0));
  EXPECT_EQ(view->m_dRespIm, (1.0 / shape.q) * f / shape.f0);
  EXPECT_EQ(view->m_dRespFreq, 10100.0);
  EXPECT_EQ(view->m_dRespStartFreq, 100.0);
  EXPECT_EQ(view->m_dRespTopDb, 50.0);
  EXPECT_EQ(view->m_dRespDbPerRow, 10.0);
  EXPECT_EQ(view->m_dRespX, std::log10(f / 100.0));
  EXPECT_EQ(view->m_dRespPrevX, view->m_dRespX);
  EXPECT_EQ(view->m_dRespPrevY, view->m_dRespY);
  const Plot plot = PlotOf(view);
  // At 10000 Hz m_dRespX is log10(100) = 2, which lands on 2 * 240 + 20 = 500, the right end of
  // the curve.
  EXPECT_EQ(plot.back(), CPoint(static_cast<int>(view->m_dRespX * 240.0 + 20.0),
                                static_cast<int>(view->m_dRespY * 30.0 + 20.0)));

  for (int n = 1; n <= 5; ++n) DisablePoint(view, n);
  // Marker values that a sweep would overwrite if it evaluated even one section; finding them
  // unchanged shows that no section was evaluated.
  view->m_dRespRe = 0.25;
  view->m_dRespIm = -0.5;
  Command(ID_FREQ_RESPONSE);
  EXPECT_EQ(view->m_dRespRe, 0.25);
  EXPECT_EQ(view->m_dRespIm, -0.5);
  // The curve value is still computed without sections: 5.0 rows below the top is the 0 dB line.
  EXPECT_EQ(view->m_dRespY, 5.0);
}

TEST_F(PlotTest, ResponseOfSeveralPointsSumsTheirOwnPeaks) {
  // Alone, each section peaks at its own frequency with its own height: 3 units per dB above
  // the 0 dB line at y = 170.
  const struct {
    int point;
    double freq;
    double gainDb;
  } points[] = {{2, 300.0, 30.0}, {4, 2000.0, 20.0}, {5, 5000.0, 6.5}};
  // Point 1 is on by default and would add its own peak to each of the curves recorded alone.
  DisablePoint(view, 1);
  std::vector<Plot> alone;
  for (const auto& p : points) {
    SetPoint(view, p.point, p.freq, p.gainDb);
    Command(ID_FREQ_RESPONSE);
    alone.push_back(PlotOf(view));
    const Plot& plot = alone.back();
    const int top =
        std::min_element(plot.begin(), plot.end(), [](CPoint a, CPoint b) { return a.y < b.y; })->y;
    // The three frequencies are all steps of the sweep, so each peak is sampled exactly. For 6.5
    // dB the row is 170 - 19.5 = 150.5, cut to 150.
    EXPECT_EQ(Nth(plot, SweepIndex(p.freq)).y, static_cast<int>(170.0 - 3.0 * p.gainDb))
        << "point " << p.point;
    EXPECT_EQ(top, Nth(plot, SweepIndex(p.freq)).y) << "point " << p.point;
    DisablePoint(view, p.point);
  }
  // Together, their levels add up: each curve's rise above the 0 dB line, within the
  // truncation of the four curves' coordinates.
  for (const auto& p : points) view->m_bPointEnable[CKestView::P5First(p.point)] = 1;
  Command(ID_FREQ_RESPONSE);
  const Plot all = PlotOf(view);
  ASSERT_EQ(all.size(), alone[0].size());
  for (int i = 0; i < static_cast<int>(SweepFrequencies().size()); ++i) {
    int sum = 170;
    // Rises are summed relative to 170; adding raw rows would count the 0 dB offset once per
    // curve.
    for (const Plot& plot : alone) sum += Nth(plot, i).y - 170;
    EXPECT_NEAR(Nth(all, i).y, sum, 3) << SweepFrequencies()[static_cast<size_t>(i)] << " Hz";
  }
}

TEST_F(PlotTest, ResponseOfFivePointsAt50DbRisesFarAboveTheTopLine) {
  for (int n = 1; n <= 5; ++n) SetPoint(view, n, 1000.0, 50.0);
  Command(ID_FREQ_RESPONSE);
  // Each section peaks about 0.3 dB below its 50 dB: about 248.5 dB, 3 units per dB above
  // the +50 dB line at y = 20.
  EXPECT_NEAR(Nth(PlotOf(view), SweepIndex(1000)).y, 20 - 3 * (248.5 - 50.0), 3.0);
}

TEST_F(PlotTest, ResponseOfAPointAt0HzRunsFarBelowThePlot) {
  Command(ID_FREQ_RESPONSE);
  const Plot defaults = PlotOf(view);
  // 0 Hz, and a frequency so low that f/f0 overflows: silent sections, -1000 dB at every
  // frequency, 3000 units further down.
  for (double freq : {0.0, 1e-300}) {
    // Levels in dB add up, so a silent section shifts the whole default curve by 1000 * 3 units
    // and keeps its shape. The tolerance of 1 absorbs truncation.
    SetPoint(view, 3, freq, 20.0);
    Command(ID_FREQ_RESPONSE);
    const Plot plot = PlotOf(view);
    ASSERT_EQ(plot.size(), defaults.size());
    for (size_t i = 0; i < plot.size(); ++i) {
      EXPECT_EQ(plot[i].x, defaults[i].x);
      EXPECT_NEAR(plot[i].y, defaults[i].y + 3000, 1) << freq << " Hz, " << i;
    }
  }
}

TEST_F(PlotTest, ResponseOfAGainBelow0DbIsThatOf0Db) {
  Command(ID_FREQ_RESPONSE);
  const Plot defaults = PlotOf(view);
  SetPoint(view, 2, 2000.0, 0.0);
  Command(ID_FREQ_RESPONSE);
  const Plot zeroDb = PlotOf(view);
  // A point at 0 dB still shapes the curve, so it is not the same as a disabled one. Without this
  // check the loop below could pass with point 2 having no effect.
  EXPECT_NE(zeroDb, defaults);
  for (double gainDb : {-0.5, -20.0, -50.0}) {
    SetPoint(view, 2, 2000.0, gainDb);
    Command(ID_FREQ_RESPONSE);
    EXPECT_EQ(PlotOf(view), zeroDb) << gainDb;
  }
}

TEST_F(PlotTest, WaveformOfTheDefaultsFromRest) {
  Command(ID_WAVEFORM);
  const Plot plot = PlotOf(view);
  // One block of 4000 samples gives 3999 segments.
  ASSERT_EQ(plot.size(), 2u * 3999);
  ExpectConnected(plot);
  // A sample s lies at y = (1 - s * 0.00005) * 300 + 20, which is 320 - 0.015 * s. Silence is
  // therefore at 320, and the first samples rise by about one unit each while x is still cut to
  // 20.
  EXPECT_EQ(Nth(plot, 0), CPoint(20, 320));
  EXPECT_EQ(Nth(plot, 1), CPoint(20, 319));
  EXPECT_EQ(Nth(plot, 2), CPoint(20, 318));
  EXPECT_EQ(Nth(plot, 3), CPoint(20, 317));
  // A spacing of 720 / 4000 = 0.18 units fits this: sample 3999 falls at 739.82, cut to 739, just
  // short of the right edge at 740.
  EXPECT_EQ(Nth(plot, 3999).x, 739);
  int firstOutside = -1, top = 0, bottom = 0;
  for (int n = 0; n < 4000; ++n) {
    const CPoint p = Nth(plot, n);
    // Rows 20 to 620 correspond to samples from 20000 down to -20000; the curve is stored beyond
    // them without clipping.
    if (firstOutside < 0 && (p.y < 20 || p.y > 620)) firstOutside = n;
    top = std::min<int>(top, p.y);
    bottom = std::max<int>(bottom, p.y);
  }
  EXPECT_EQ(firstOutside, 43);
  // A row of -145 means a sample of about 31000, since 320 - 0.015 * 31000 = -145; the bottom at
  // 785 is its mirror image.
  EXPECT_EQ(top, -145);
  EXPECT_EQ(bottom, 785);
  EXPECT_EQ(view->m_bWavePlot, 1);
  EXPECT_EQ(view->m_bResponsePlot, 0);
  EXPECT_EQ(view->m_bSpectrumPlot, 0);
}

TEST_F(PlotTest, WaveformOfAPointAt0HzIsTheCentreLine) {
  SetPoint(view, 1, 0.0, 10.0);
  Command(ID_WAVEFORM);
  const Plot plot = PlotOf(view);
  for (const CPoint& p : plot) EXPECT_EQ(p.y, 320);
  EXPECT_EQ(plot.front(), CPoint(20, 320));
  EXPECT_EQ(plot.back(), CPoint(739, 320));
}

TEST_F(PlotTest, WaveformTwiceShowsConsecutiveStretchesOfTheSignal) {
  SetPoint(view, 2, 3000.0, 20.0);
  // The reference needs the same points and must synthesize one block per command. A missed or
  // extra block would shift every later comparison.
  CKestView reference;
  SetPoint(&reference, 2, 3000.0, 20.0);
  for (int round = 0; round < 2; ++round) {
    std::vector<short> block(CKestView::kBlockSamples);
    reference.SynthesizeBlock(block.data());
    Command(ID_WAVEFORM);
    const Plot plot = PlotOf(view);
    ASSERT_EQ(plot.size(), 2u * 3999);
    for (int n = 0; n < 4000; ++n) {
      const double y = (1.0 - block[n] * 0.00005) * 10.0;
      ASSERT_EQ(Nth(plot, n).y, static_cast<int>(y * 30.0 + 20.0)) << round << ", " << n;
    }
  }
  // Equal phases show that plotting advances the oscillator by exactly the block it displays, so
  // the next block joins on without a gap.
  EXPECT_EQ(view->m_dPhase, reference.m_dPhase);
}

TEST_F(PlotTest, SpectrumOfTheDefaults) {
  Command(ID_FFT);
  const std::vector<short> levels = LevelsOf(view);
  const struct {
    int bin;
    short level;
  } cases[] = {{0, 0},  {1, 0},  {2, 0},    {3, 0},     {25, 2},    {45, 8},
               {50, 9}, {54, 8}, {100, -9}, {500, -40}, {1000, -72}};
  // Bins are 20 Hz apart, so the default peak at 1000 Hz is bin 50. Its level lies just under 10
  // dB and is cut to 9, and so are its neighbours from 46 to 53.
  for (const auto& c : cases) EXPECT_EQ(levels[c.bin], c.level) << "bin " << c.bin;
  for (int k = 46; k <= 53; ++k) EXPECT_EQ(levels[k], 9) << "bin " << k;
  EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 9);

  const Plot plot = PlotOf(view);
  // 1001 bins, 0 to 1000, give 1000 segments. Bin 50 lies at x = 20 + 50 * 0.72 = 56 and, at 9 dB,
  // at y = 320 - 27 = 293.
  ASSERT_EQ(plot.size(), 2000u);
  ExpectConnected(plot);
  EXPECT_EQ(Nth(plot, 0), CPoint(20, 320));
  EXPECT_EQ(Nth(plot, 50), CPoint(56, 293));
  EXPECT_EQ(Nth(plot, 100), CPoint(92, 347));
  EXPECT_EQ(Nth(plot, 500), CPoint(380, 440));
  EXPECT_EQ(Nth(plot, 1000), CPoint(740, 536));
  EXPECT_EQ(view->m_bSpectrumPlot, 1);
  EXPECT_EQ(view->m_bResponsePlot, 0);
  EXPECT_EQ(view->m_bWavePlot, 0);
}

TEST_F(PlotTest, SpectrumLevelsMapToRowsByTruncation) {
  const struct {
    // Level 7 gives 298 although 320 - 21 is 299: the floating-point result falls just short of
    // 299 and is cut. Rounding, or reordering the arithmetic, would change this row.
    short level;
    int y;
  } cases[] = {{0, 320}, {7, 298}, {9, 293}, {100, 20}, {-100, 620}, {174, -202}};
  for (const auto& c : cases) {
    std::fill(std::begin(view->m_sSpectrumDb), std::end(view->m_sSpectrumDb), c.level);
    // Drawing directly from levels written by hand bypasses the transform, so the mapping is
    // tested alone. Each call must replace the former polyline, or the count of 2000 would grow.
    view->DrawSpectrum();
    const Plot plot = PlotOf(view);
    ASSERT_EQ(plot.size(), 2000u);
    for (const CPoint& p : plot) ASSERT_EQ(p.y, c.y) << c.level << " dB";
    EXPECT_EQ(plot.front().x, 20);
    EXPECT_EQ(plot.back().x, 740);
  }
}

TEST_F(PlotTest, SpectrumOfPeaksAt50DbIsCutOffAfter2048Samples) {
  SetPoint(view, 1, 1000.0, 50.0);
  Command(ID_FFT);
  std::vector<short> levels = LevelsOf(view);
  EXPECT_EQ(levels[49], 20);
  // So sharp a resonance is still ringing when the 2048 samples end, so the level stays well below
  // the 50 dB that was set, and energy spreads into the neighbouring bins.
  EXPECT_EQ(levels[50], 41);
  EXPECT_EQ(levels[51], 19);
  EXPECT_EQ(*std::max_element(levels.begin(), levels.end()), 41);

  for (int n = 2; n <= 5; ++n) SetPoint(view, n, 1000.0, 50.0);
  Command(ID_FFT);
  levels = LevelsOf(view);
  // Five cut-off sections in series do not add up to 5 * 41 = 205 dB. The row for 174 is 320 - 3 *
  // 174 = -202.
  EXPECT_EQ(levels[50], 174);
  EXPECT_EQ(levels[1], 143);
  EXPECT_EQ(Nth(PlotOf(view), 50).y, -202);  // far above the top grid line
}

TEST_F(PlotTest, SpectrumTakesSection1AlwaysAndOtherSectionsWhileEnabled) {
  Command(ID_FFT);
  const std::vector<short> defaults = LevelsOf(view);
  const Plot defaultPlot = PlotOf(view);
  DisablePoint(view, 1);
  Command(ID_FFT);
  // The enable flag of point 1 has no effect here, unlike in the frequency response, where
  // disabling it flattens the curve.
  EXPECT_EQ(LevelsOf(view), defaults);
  EXPECT_EQ(PlotOf(view), defaultPlot);
  SetPoint(view, 1, 1000.0, 10.0);
  for (int k = 2; k <= 5; ++k) {
    SetPoint(view, k, 3000.0, 20.0);
    Command(ID_FFT);
    EXPECT_NE(LevelsOf(view), defaults) << "point " << k;
    // Its resonance adds nearly its 20 dB at 3000 Hz (bin 150).
    const int rise = LevelsOf(view)[150] - defaults[150];
    EXPECT_GE(rise, 15) << "point " << k;
    EXPECT_LE(rise, 20) << "point " << k;
    DisablePoint(view, k);
    Command(ID_FFT);
    EXPECT_EQ(LevelsOf(view), defaults) << "point " << k;
  }
}

TEST_F(PlotTest, SpectrumStartsFromRestAndLeavesTheStatesAfterTheResponse) {
  Command(ID_FFT);
  const Plot first = PlotOf(view);
  const double x1 = view->m_dStateX[0], y1 = view->m_dStateY[0];
  // Not quite at rest after 2048 steps, but close.
  EXPECT_NE(y1, 0.0);
  EXPECT_LT(std::abs(x1) + std::abs(y1), 1e-12);
  for (int k = 0; k < CKestView::kPoints; ++k) {
    // NaN spreads through any sum or product it enters, so an unchanged curve shows that the old
    // states were cleared before the first step.
    view->m_dStateX[k] = std::numeric_limits<double>::quiet_NaN();
    view->m_dStateY[k] = 1234.5;
  }
  Command(ID_FFT);
  EXPECT_EQ(PlotOf(view), first);
  EXPECT_EQ(view->m_dStateX[0], x1);
  EXPECT_EQ(view->m_dStateY[0], y1);
  // Sections that take no part are cleared all the same.
  for (int k = 1; k < CKestView::kPoints; ++k) {
    EXPECT_EQ(view->m_dStateX[k], 0.0);
    EXPECT_EQ(view->m_dStateY[k], 0.0);
  }
}

TEST_F(PlotTest, SpectrumOfAPointAt0HzIsTheZeroDbLine) {
  SetPoint(view, 1, 0.0, 10.0);
  Command(ID_FFT);
  // Silence reads as level 0 here, whereas the frequency response puts the same point at -1000 dB.
  for (short level : LevelsOf(view)) EXPECT_EQ(level, 0);
  for (const CPoint& p : PlotOf(view)) EXPECT_EQ(p.y, 320);
}

TEST_F(PlotTest, ARepaintDrawsTheGridAndTheStoredCurveButNoCentreLine) {
  // A source held at 10000: the waveform settles on y = 170 and leaves the centre line free.
  view->m_dWaveFreq = 0.0;
  // The phase is pi / 2 and a frequency of 0 never moves it, so the source stays at its peak: (1 -
  // 10000 * 0.00005) * 300 + 20 = 170.
  view->m_dPhase = std::atan(1.0) * 2.0;
  for (UINT command : {ID_FREQ_RESPONSE, ID_WAVEFORM, ID_FFT}) {
    SCOPED_TRACE(command);
    Command(command);
    const QImage drawn = Shot();
    const Plot plot = PlotOf(view);
    EXPECT_GT(ExpectCurveIsRed(view, drawn, plot, CPoint(0, 0)), 100);
    Repaint();
    const QImage repainted = Shot();
    // A repaint must not recompute the curve; for the waveform a new block would also move the
    // signal on.
    EXPECT_EQ(PlotOf(view), plot);
    EXPECT_GT(ExpectCurveIsRed(view, repainted, plot, CPoint(0, 0)), 100);
    if (command == ID_FREQ_RESPONSE) {
      EXPECT_EQ(repainted, drawn);
      continue;
    }
    // Only the centre line's row differs: red from the command, blue grid from the repaint
    // except where the curve crosses it.
    const int row = DevicePixel(view, CPoint(20, 320)).y();
    for (int y = 0; y < drawn.height(); ++y) {
      if (y == row) continue;
      ASSERT_EQ(memcmp(drawn.constScanLine(y), repainted.constScanLine(y),
                       static_cast<size_t>(drawn.bytesPerLine())),
                0)
          << "row " << y;
    }
    int blue = 0;
    for (int x = 20; x < 740; ++x) {
      const QPoint p = DevicePixel(view, CPoint(x, 320));
      EXPECT_EQ(drawn.pixel(p), kRed) << x;
      // Where the curve passes within 2 units of the centre row, its red may cover the grid, so
      // those pixels are not judged.
      if (NearCurve(plot, x, 320, 2)) continue;
      EXPECT_EQ(repainted.pixel(p), kBlue) << x;
      ++blue;
    }
    // Guards against the loop passing because every pixel was skipped as too close to the curve.
    EXPECT_GT(blue, 100);
    // The grid around the curve is blue.
    for (int j = 0; j <= 20; ++j) {
      // 38 and 722 lie half a column, 18 units, inside the left and right edges; 380 is the middle
      // of the grid.
      for (int x : {38, 380, 722}) {
        if (!NearCurve(plot, x, 30 * j + 20, 2)) {
          EXPECT_EQ(repainted.pixel(DevicePixel(view, CPoint(x, 30 * j + 20))), kBlue);
        }
      }
    }
  }
}

TEST_F(PlotTest, InAScrolledViewTheLinearPlotsDrawTheirCurveUnscrolledUntilARepaint) {
  // Lower than the scroll height of 100 pixels: the view scrolls down by 10 pixels.
  ASSERT_TRUE(ResizeClient(view, 200, 60));
  const CPoint scroll(0, 10);
  view->ScrollToPosition(scroll);
  ProcessEvents();
  ASSERT_EQ(view->GetDeviceScrollPosition(), scroll);
  const struct {
    UINT command;
    // The offset at which the command itself draws the curve. The response already follows the
    // scroll position, while the two linear plots draw from the unscrolled origin.
    CPoint curveOrigin;
  } cases[] = {{ID_FREQ_RESPONSE, scroll}, {ID_WAVEFORM, CPoint(0, 0)}, {ID_FFT, CPoint(0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Command(c.command);
    const Plot plot = PlotOf(view);
    EXPECT_GT(ExpectCurveIsRed(view, Shot(), plot, c.curveOrigin), 10);
    if (c.command != ID_FREQ_RESPONSE) {
      // The grid and the centre line follow the scroll position.
      const QImage drawn = Shot();
      for (int x = 20; x < 740; x += 10) {
        EXPECT_EQ(drawn.pixel(DevicePixel(view, CPoint(x, 320), scroll)), kRed) << x;
      }
      if (!NearCurve(plot, 740, 200, 2)) {
        EXPECT_EQ(drawn.pixel(DevicePixel(view, CPoint(740, 200), scroll)), kBlue);
      }
    }
    Repaint();
    // After a repaint the curve of all three plots follows the scroll position, in line with the
    // grid.
    EXPECT_GT(ExpectCurveIsRed(view, Shot(), plot, scroll), 10);
  }
}

namespace {

class PlotDuringPlaybackTest : public PlotTest {
 protected:
  // Sends a command without letting events in afterwards: no refill runs in between.
  void Send(UINT id) { MainFrame()->SendMessage(WM_COMMAND, id); }
  // Takes the raw bytes of the sample buffers and their headers together, so a change to a queued
  // sample, a flag or a length shows up in one comparison.
  std::vector<char> QueuedBlocks() const {
    const char* buf = reinterpret_cast<const char*>(view->m_sWaveBuf);
    const char* hdr = reinterpret_cast<const char*>(view->m_WaveHdr);
    std::vector<char> bytes(buf, buf + sizeof view->m_sWaveBuf);
    bytes.insert(bytes.end(), hdr, hdr + sizeof view->m_WaveHdr);
    return bytes;
  }

  // As a member it exists before SetUp starts the application and outlives the test body.
  WaveSinks sinks{4.0};
};

}  // namespace

TEST_F(PlotDuringPlaybackTest, ResponseAndSpectrumAreTheSameWithOrWithoutPlayback) {
  for (UINT command : {ID_FREQ_RESPONSE, ID_FFT}) {
    SCOPED_TRACE(command);
    Command(command);
    const Plot plot = PlotOf(view);
    const std::vector<short> levels = LevelsOf(view);
    const QImage picture = Shot();
    Send(ID_RUN);
    ASSERT_EQ(view->m_bPlaying, 1);
    // Command lets events run, so blocks may be refilled around the plot; the curve, the levels
    // and the picture must still match those made in silence.
    Command(command);
    EXPECT_EQ(PlotOf(view), plot);
    EXPECT_EQ(LevelsOf(view), levels);
    EXPECT_EQ(Shot(), picture);
    Send(ID_STOP);
  }
}

TEST_F(PlotDuringPlaybackTest, WaveformLeavesTheQueuedBlocksAndTheSoundSkipsThePlottedStretch) {
  CKestView reference;
  std::vector<short> stream(5 * CKestView::kBlockSamples);
  // Blocks must be synthesized in order, as each continues from the phase and filter states the
  // previous one left.
  for (int b = 0; b < 5; ++b) reference.SynthesizeBlock(&stream[b * CKestView::kBlockSamples]);
  auto block = [&stream](int b) {
    return std::vector<short>(stream.begin() + b * CKestView::kBlockSamples,
                              stream.begin() + (b + 1) * CKestView::kBlockSamples);
  };

  Send(ID_RUN);
  ASSERT_EQ(view->m_bPlaying, 1);
  // Taken before any event is handled, so the two blocks queued by the start are still untouched
  // and a difference can only come from the plot command.
  const std::vector<char> queued = QueuedBlocks();
  Send(ID_WAVEFORM);
  EXPECT_EQ(QueuedBlocks(), queued);
  // The plot shows the third block of the stream.
  const Plot plot = PlotOf(view);
  const std::vector<short> third = block(2);
  for (int n = 0; n < CKestView::kBlockSamples; ++n) {
    const double y = (1.0 - third[n] * 0.00005) * 10.0;
    ASSERT_EQ(Nth(plot, n).y, static_cast<int>(y * 30.0 + 20.0)) << n;
  }

  // Waiting handles events, which lets played blocks be refilled. Four blocks of output are enough
  // to cover the three compared below.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return sinks.Samples(0).size() >= 4u * CKestView::kBlockSamples; }, 10000));
  Send(ID_STOP);
  const std::vector<short> tape = sinks.Samples(0);
  std::vector<short> expected;
  // Blocks 0 and 1 were queued before the plot, and the plot used up block 2, so the next refill
  // carries on with block 3.
  for (int b : {0, 1, 3}) {
    const std::vector<short> next = block(b);
    expected.insert(expected.end(), next.begin(), next.end());
  }
  // std::equal reads as many samples from the tape as are expected, so a shorter tape must stop
  // the test first.
  ASSERT_GE(tape.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), tape.begin()));
}
