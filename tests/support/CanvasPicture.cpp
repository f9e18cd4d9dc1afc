// Test support: the expected canvas picture and the image compare.
#include "tests/support/CanvasPicture.h"

#include <sstream>

#include "platform/framework/window/ClientDC.h"
#include "view/KestCanvas.h"
#include "view/KestView.h"

namespace {

// num / den rounded to the nearest integer, halves away from zero; den > 0.
int RoundDiv(long long num, long long den) {
  // Integer division truncates toward zero, so a negative num is rounded by its magnitude and
  // negated afterwards: 3/2 gives (6 + 2) / 4 = 2, and -3/2 gives -((6 + 2) / 4) = -2.
  return static_cast<int>(num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den)));
}

}  // namespace

CanvasPicture::CanvasPicture(int width, int height, int clientWidth, QPoint origin)
    : m_image(width, height, QImage::Format_RGB32), m_clientWidth(clientWidth), m_origin(origin) {
  // QImage leaves new pixels uninitialised, so without the fill the compare would read garbage.
  m_image.fill(kCanvasWhite);
}

CanvasPicture::CanvasPicture(int clientWidth, int clientHeight, QPoint origin)
    : CanvasPicture(clientWidth, clientHeight, clientWidth, origin) {}

CanvasPicture CanvasPicture::Page(int pageWidth, int pageHeight, int clientWidth, QPoint origin) {
  return CanvasPicture(pageWidth, pageHeight, clientWidth, origin);
}

QPoint CanvasPicture::Map(int x, int y) const {
  // The height follows from the client width alone and is truncated before y is scaled. At width
  // 640 it is 300, so the logical point (20, 320) maps to (17, 150) from 16.84 and 150.
  const long long viewportHeight = m_clientWidth * 300 / 640;
  return m_origin + QPoint(RoundDiv(static_cast<long long>(x) * m_clientWidth, 760),
                           RoundDiv(y * viewportHeight, 640));
}

void CanvasPicture::Line(int x0, int y0, int x1, int y1, QRgb colour) {
  ASSERT_TRUE(x0 == x1 || y0 == y1) << "only axis-parallel lines are modelled";
  const QPoint a = Map(x0, y0);
  const QPoint b = Map(x1, y1);
  // One coordinate of a and b is equal, so unit steps along the other are sure to meet b and end
  // the loop.
  const QPoint step(b.x() > a.x() ? 1 : (b.x() < a.x() ? -1 : 0),
                    b.y() > a.y() ? 1 : (b.y() < a.y() ? -1 : 0));
  for (QPoint p = a; p != b; p += step) {
    // A scrolled canvas has a shifted origin, so parts of a line may fall outside the image.
    if (m_image.rect().contains(p)) m_image.setPixel(p, colour);
  }
}

void CanvasPicture::ResponseGrid() {
  for (int i = 0; i < 20; ++i) Line(20, 30 * i + 20, 500, 30 * i + 20, kCanvasBlue);
  // The decade lines at 100 Hz, 200 Hz, ... 10 kHz: 20 + 240 * d + trunc(240 * log10(k)).
  const int xs[] = {20,  92,  134, 164, 187, 206, 222, 236, 249, 260,
                    260, 332, 374, 404, 427, 446, 462, 476, 489, 500};
  for (int x : xs) Line(x, 20, x, 620, kCanvasBlue);
  // Drawn last because it covers the blue line of i = 5, at 30 * 5 + 20 = 170.
  Line(20, 170, 500, 170, kCanvasRed);
}

void CanvasPicture::LinearGrid() {
  for (int j = 0; j <= 20; ++j) Line(20, 30 * j + 20, 740, 30 * j + 20, kCanvasBlue);
  // The last column is at 20 + 36 * 20 = 740 and the last row at 620. Neither line draws its end
  // pixel, so the corner where they meet stays white.
  for (int j = 0; j <= 20; ++j) Line(20 + 36 * j, 20, 20 + 36 * j, 620, kCanvasBlue);
}

void ShowWaveformCentreLine(CKestView* view) {
  view->m_bResponsePlot = 0;
  view->m_bWavePlot = 1;
  view->m_bSpectrumPlot = 0;
  view->m_ptPlot.RemoveAll();
  view->Invalidate(TRUE);
  // The repaint has to happen now: a pending one would paint over the red line drawn below.
  view->UpdateWindow();
  CClientDC dc(view);
  view->OnPrepareDC(&dc);
  ApplyCanvasMapping(view, &dc);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = dc.SelectObject(&red);
  dc.MoveTo(20, 320);
  dc.LineTo(740, 320);
  // The red pen is destroyed before dc, being declared after it, so it must be deselected first.
  dc.SelectObject(old);
}

QImage CentreLinePicture(int clientWidth, int clientHeight, const QRegion& repainted) {
  CanvasPicture grid(clientWidth, clientHeight);
  grid.LinearGrid();
  CanvasPicture red = grid;
  red.Line(20, 320, 740, 320, kCanvasRed);
  QImage image = red.Image();
  // Clipping to the image keeps pixel and setPixel within bounds. Inside the region the grid's
  // blue line at 30 * 10 + 20 = 320 comes back.
  for (const QRect& r : repainted.intersected(image.rect())) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      for (int x = r.left(); x <= r.right(); ++x) image.setPixel(x, y, grid.Image().pixel(x, y));
    }
  }
  return image;
}

::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << "size " << actual.width() << "x" << actual.height() << ", expected "
           << expected.width() << "x" << expected.height();
  }
  int differing = 0;
  std::ostringstream first;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      // Alpha is forced to opaque on both sides, so only the colours count.
      const QRgb a = actual.pixel(x, y) | 0xff000000;
      const QRgb e = expected.pixel(x, y) | 0xff000000;
      if (a == e) continue;
      // Every difference is counted, but only the first eight are listed.
      if (++differing <= 8) {
        first << " (" << x << "," << y << ") is " << std::hex << a << " not " << e << std::dec;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ:" << first.str();
}
