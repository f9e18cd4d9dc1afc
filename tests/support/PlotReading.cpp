// Reading what the plot commands left in a view.
#include "tests/support/PlotReading.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "tests/support/CanvasPicture.h"
#include "view/KestCanvas.h"
#include "view/KestView.h"

// Sets up a view's points and checks the curve that its plot commands left behind. A plot is a
// flat list of point pairs, one pair for each line segment, and the helpers here rely on that
// layout. DevicePixel repeats the view's canvas mapping so that logical curve points can be looked
// up in a captured image.
void SetPoint(CKestView* view, int nPoint, double freq, double gainDb) {
  view->m_bPointEnable[CKestView::P5First(nPoint)] = 1;
  view->m_dPointFreq[CKestView::P5First(nPoint)] = freq;
  view->m_dPointGainDb[CKestView::P5First(nPoint)] = gainDb;
  // Comes last because it has to work from the values just stored.
  view->DerivePoint(nPoint);
}

void DisablePoint(CKestView* view, int nPoint) {
  view->m_bPointEnable[CKestView::P5First(nPoint)] = 0;
}

Plot PlotOf(const CKestView* view) {
  Plot plot;
  for (INT_PTR i = 0; i < view->m_ptPlot.GetSize(); ++i) plot.push_back(view->m_ptPlot[i]);
  return plot;
}

std::vector<short> LevelsOf(const CKestView* view) {
  return std::vector<short>(view->m_sSpectrumDb, view->m_sSpectrumDb + 1001);
}

// Segment k holds indices 2k and 2k + 1, so point 3 is plot[5], the end of segment 2.
CPoint Nth(const Plot& plot, int n) { return n == 0 ? plot[0] : plot[2 * n - 1]; }

void ExpectConnected(const Plot& plot) {
  ASSERT_EQ(plot.size() % 2, 0u);
  for (size_t i = 2; i < plot.size(); i += 2) {
    ASSERT_EQ(plot[i], plot[i - 1]) << "segment " << i / 2;
  }
}

QPoint DevicePixel(CKestView* view, CPoint p, CPoint scroll) {
  CDC dc;
  ApplyCanvasMapping(view, &dc);
  // Scrolling moves the canvas the opposite way: a scroll of 50 down puts its origin at -50.
  dc.SetViewportOrg(-scroll.x, -scroll.y);
  long long x = 0, y = 0;
  dc.LPtoDP(p.x, p.y, &x, &y);
  return QPoint(static_cast<int>(x), static_cast<int>(y));
}

bool NearCurve(const Plot& plot, int x, int y, int margin) {
  for (size_t i = 0; i + 1 < plot.size(); i += 2) {
    const CPoint a = plot[i], b = plot[i + 1];
    // Tests the segment's bounding box, not the distance to the line, so a long slanted segment
    // accepts its whole rectangle.
    if (x >= std::min(a.x, b.x) - margin && x <= std::max(a.x, b.x) + margin &&
        y >= std::min(a.y, b.y) - margin && y <= std::max(a.y, b.y) + margin) {
      return true;
    }
  }
  return false;
}

int ExpectCurveIsRed(CKestView* view, const QImage& image, const Plot& plot, CPoint scroll) {
  int checked = 0;
  for (size_t i = 0; i + 1 < plot.size(); i += 2) {
    const QPoint a = DevicePixel(view, plot[i], scroll);
    // A segment that shrinks to one pixel draws nothing, since lines omit their end pixel; starts
    // outside the image cannot be read.
    if (a == DevicePixel(view, plot[i + 1], scroll) || !image.rect().contains(a)) continue;
    ++checked;
    EXPECT_EQ(image.pixel(a), kCanvasRed) << "segment " << i / 2 << " at " << a.x() << "," << a.y();
  }
  // The count lets a caller notice that nothing was checked.
  return checked;
}

std::vector<double> SweepFrequencies() {
  std::vector<double> f;
  for (int hz = 100; hz < 1000; hz += 10) f.push_back(hz);
  for (int hz = 1000; hz <= 10000; hz += 100) f.push_back(hz);
  return f;
}

int SweepIndex(double freq) {
  const std::vector<double> f = SweepFrequencies();
  // Whole numbers compare exactly as doubles: 1000 gives 90. A frequency not in the sweep gives
  // 181, one past the last index.
  return static_cast<int>(std::find(f.begin(), f.end(), freq) - f.begin());
}
