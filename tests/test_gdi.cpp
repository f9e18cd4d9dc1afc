// The graphics layer: mapping modes, pens, lines on a window surface and on a painter, paint
// and client device contexts.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/framework/window/ClientDC.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/WindowSurface.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr QRgb kWhite = 0xffffffff;

// A white surface of the given size with a DC drawing on all of it.
struct SurfaceDC {
  SurfaceDC(int width, int height) : surface(nullptr) {
    surface.Resize(width, height);
    surface.BeginPaint();
    dc.AttachSurface(&surface, QRect(0, 0, width, height));
  }
  WindowSurface surface;
  CDC dc;
};

std::set<std::pair<int, int>> NonWhitePixels(const QImage& image) {
  std::set<std::pair<int, int>> pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != kWhite) pixels.insert({x, y});
    }
  }
  return pixels;
}

// The pixels one line sets on a surface and through a painter at one device unit per pixel,
// in a size x size device, with the extents that map logical to device units.
struct ScreenAndPrinter {
  std::set<std::pair<int, int>> screen;
  std::set<std::pair<int, int>> printer;
};
ScreenAndPrinter DrawOnScreenAndPrinter(int size, int x0, int y0, int x1, int y1,
                                        CSize window = CSize(1, 1), CSize viewport = CSize(1, 1)) {
  SurfaceDC screen(size, size);
  QImage printed(size, size, QImage::Format_RGB32);
  printed.fill(Qt::white);
  {
    QPainter painter(&printed);
    CDC printer;
    printer.AttachPainter(&painter, TRUE, 96, 96);
    EXPECT_TRUE(printer.IsPrinting());
    CPen pen(PS_SOLID, 1, kBlue);
    for (CDC* dc : {&screen.dc, &printer}) {
      dc->SetMapMode(MM_ANISOTROPIC);
      dc->SetWindowExt(window);
      dc->SetViewportExt(viewport);
      dc->SelectObject(&pen);
      dc->MoveTo(x0, y0);
      dc->LineTo(x1, y1);
    }
  }
  return {NonWhitePixels(screen.surface.Image()), NonWhitePixels(printed)};
}

std::set<std::pair<int, int>> DrawOneLine(int x0, int y0, int x1, int y1, int size = 40) {
  SurfaceDC s(size, size);
  CPen pen(PS_SOLID, 1, kBlue);
  s.dc.SelectObject(&pen);
  s.dc.MoveTo(x0, y0);
  s.dc.LineTo(x1, y1);
  return NonWhitePixels(s.surface.Image());
}

}  // namespace

TEST(GdiMapping, AnisotropicMapsExtentsAndOriginsRoundingToNearest) {
  struct Case {
    CSize windowExt, viewportExt;
    CPoint windowOrg, viewportOrg;
    CPoint logical;
    long long dx, dy;
  };
  const Case cases[] = {
      // The canvas of a 640-pixel client: 760 x 640 onto 640 x 300.
      {{760, 640}, {640, 300}, {}, {}, {20, 20}, 17, 9},
      {{760, 640}, {640, 300}, {}, {}, {500, 170}, 421, 80},
      {{760, 640}, {640, 300}, {}, {}, {760, 640}, 640, 300},
      // 1000 pixels: 760 x 640 onto 1000 x 468.
      {{760, 640}, {1000, 468}, {}, {}, {20, 20}, 26, 15},
      {{760, 640}, {1000, 468}, {}, {}, {740, 620}, 974, 453},
      // A scrolled view: the viewport origin moves the picture.
      {{760, 640}, {640, 300}, {}, {-10, -20}, {20, 20}, 7, -11},
      {{10, 10}, {20, 30}, {5, 5}, {100, 100}, {6, 4}, 102, 97},
      // A negative extent flips the axis.
      {{10, -10}, {10, 10}, {}, {0, 50}, {3, 7}, 3, 43},
      // Points far beyond the extents keep their exact positions.
      {{760, 640}, {1000, 468}, {}, {}, {2000000000, -2000000000}, 2631578947, -1462500000},
  };
  for (const Case& c : cases) {
    CDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(c.windowExt);
    dc.SetViewportExt(c.viewportExt);
    dc.SetWindowOrg(c.windowOrg.x, c.windowOrg.y);
    dc.SetViewportOrg(c.viewportOrg);
    long long x = 0, y = 0;
    dc.LPtoDP(c.logical.x, c.logical.y, &x, &y);
    EXPECT_EQ(x, c.dx) << "logical " << c.logical.x << "," << c.logical.y;
    EXPECT_EQ(y, c.dy) << "logical " << c.logical.x << "," << c.logical.y;
  }
}

TEST(GdiMapping, TextModeIsOnePixelPerUnitAndKeepsItsExtents) {
  CDC dc;
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  dc.SetWindowExt(760, 640);
  dc.SetViewportExt(640, 300);
  dc.SetViewportOrg(-3, -4);
  POINT p{100, 200};
  dc.LPtoDP(&p);
  EXPECT_EQ(p.x, 97);
  EXPECT_EQ(p.y, 196);

  // Leaving MM_ANISOTROPIC for MM_TEXT drops the extents set there.
  EXPECT_EQ(dc.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
  dc.SetWindowExt(2, 2);
  EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_ANISOTROPIC);
  EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
  EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
}

TEST(GdiMapping, ZeroExtentIsRefused) {
  CDC dc;
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(760, 640);
  dc.SetViewportExt(640, 300);
  // A client narrower than 3 pixels asks for a viewport height of 0.
  EXPECT_EQ(dc.SetViewportExt(2, 0), CSize(640, 300));
  EXPECT_EQ(dc.GetViewportExt(), CSize(640, 300));
  EXPECT_EQ(dc.SetWindowExt(0, 5), CSize(760, 640));
  EXPECT_EQ(dc.GetWindowExt(), CSize(760, 640));
}

TEST(GdiPen, SelectObjectReturnsThePreviousPenAndLinesTakeTheSelectedColour) {
  SurfaceDC s(20, 20);
  CPen blue(PS_SOLID, 1, kBlue);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* original = s.dc.SelectObject(&blue);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(s.dc.SelectObject(&red), &blue);
  s.dc.MoveTo(0, 1);
  s.dc.LineTo(5, 1);
  EXPECT_EQ(s.dc.SelectObject(original), &red);
  s.dc.MoveTo(0, 2);
  s.dc.LineTo(5, 2);
  EXPECT_EQ(s.surface.Image().pixel(2, 1), qRgb(255, 0, 0));
  // The DC's own pen is black.
  EXPECT_EQ(s.surface.Image().pixel(2, 2), qRgb(0, 0, 0));
}

TEST(GdiLines, LineToLeavesOutTheEndPixel) {
  using Pixels = std::set<std::pair<int, int>>;
  struct Case {
    int x0, y0, x1, y1;
    Pixels pixels;
  };
  const Case cases[] = {
      {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},
      {4, 4, 4, 1, {{4, 4}, {4, 3}, {4, 2}}},
      {1, 1, 2, 1, {{1, 1}}},
      {1, 1, 1, 1, {}},
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {3, 3, 6, 6, {{3, 3}, {4, 4}, {5, 5}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DrawOneLine(c.x0, c.y0, c.x1, c.y1), c.pixels)
        << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }
}

TEST(GdiLines, EveryLineSetsOnePixelPerStepNearTheIdealLine) {
  for (int x1 = 0; x1 < 30; x1 += 3) {
    for (int y1 = 0; y1 < 30; y1 += 4) {
      const int x0 = 15, y0 = 11;
      const auto pixels = DrawOneLine(x0, y0, x1, y1);
      const int dx = x1 - x0, dy = y1 - y0;
      const int steps = std::max(std::abs(dx), std::abs(dy));
      ASSERT_EQ(static_cast<int>(pixels.size()), steps) << "to " << x1 << "," << y1;
      if (steps == 0) continue;
      EXPECT_TRUE(pixels.count({x0, y0})) << "to " << x1 << "," << y1;
      EXPECT_FALSE(pixels.count({x1, y1})) << "to " << x1 << "," << y1;
      for (const auto& [x, y] : pixels) {
        // Distance from the ideal line along the minor axis, in pixels.
        const double off = std::abs(dx) >= std::abs(dy)
                               ? std::abs(y0 + double(x - x0) * dy / dx - y)
                               : std::abs(x0 + double(y - y0) * dx / dy - x);
        EXPECT_LE(off, 0.5) << "pixel " << x << "," << y << " of the line to " << x1 << "," << y1;
      }
    }
  }
}

TEST(GdiLines, LinesFarOutsideAreClippedToTheSurface) {
  // The visible part of a line with far-away ends: one row across the surface.
  const auto across = DrawOneLine(-2000000000, 7, 2000000000, 7, 30);
  EXPECT_EQ(across.size(), 30u);
  for (const auto& [x, y] : across) EXPECT_EQ(y, 7);
  // A steep line from far above that ends inside: the part inside stays on the line.
  const auto steep = DrawOneLine(10, -1000000000, 10, 20, 30);
  EXPECT_EQ(steep.size(), 20u);
  EXPECT_TRUE(DrawOneLine(-5000, -5000, -1, -1, 30).empty());
  EXPECT_TRUE(DrawOneLine(40, 0, 40, 30, 30).empty());
}

// Extents that scale 32-bit points by 2^31 put the ends of a line some 2^63 apart.
TEST(GdiLines, ExtremeMappingsDrawTheVisiblePartOfTheLine) {
  constexpr int kMax = 2147483647;
  struct Line {
    int x0, y0, x1, y1;
    std::set<std::pair<int, int>> pixels;
  };
  std::set<std::pair<int, int>> row, diagonal;
  for (int i = 0; i < 8; ++i) {
    row.insert({i, 0});
    diagonal.insert({i, i});
  }
  const Line lines[] = {{-kMax, 0, kMax, 0, row}, {-kMax, -kMax, kMax, kMax, diagonal}};
  for (const Line& l : lines) {
    const ScreenAndPrinter drawn =
        DrawOnScreenAndPrinter(8, l.x0, l.y0, l.x1, l.y1, CSize(1, 1), CSize(kMax, kMax));
    EXPECT_EQ(drawn.screen, l.pixels) << l.x1 << "," << l.y1;
    EXPECT_EQ(drawn.printer, l.pixels) << l.x1 << "," << l.y1;
  }
}

TEST(GdiLines, MoveToDrawsNothingAndLineToMovesTheCurrentPosition) {
  SurfaceDC s(20, 20);
  CPen pen(PS_SOLID, 1, kBlue);
  s.dc.SelectObject(&pen);
  EXPECT_EQ(s.dc.MoveTo(3, 4), CPoint(0, 0));
  EXPECT_TRUE(NonWhitePixels(s.surface.Image()).empty());
  s.dc.LineTo(6, 4);
  EXPECT_EQ(s.dc.GetCurrentPosition(), CPoint(6, 4));
  s.dc.LineTo(6, 7);
  const std::set<std::pair<int, int>> expected{{3, 4}, {4, 4}, {5, 4}, {6, 4}, {6, 5}, {6, 6}};
  EXPECT_EQ(NonWhitePixels(s.surface.Image()), expected);
}

// The printer draws through a painter: at one device unit per pixel it must set the same
// pixels as the screen, also for lines whose ends lie far off the page. (Qt's raster painter
// does not always take the pixel nearest a sloped line, the screen's choice; the lines here
// are ones where it does.)
TEST(GdiLines, PainterSetsTheSamePixelsAsTheSurface) {
  struct Line {
    int x0, y0, x1, y1;
  };
  const Line lines[] = {
      {2, 3, 60, 3},
      {60, 5, 2, 5},
      {7, 1, 7, 50},
      {9, 50, 9, 1},
      {0, 0, 50, 20},
      {50, 22, 0, 2},
      {3, 3, 20, 58},
      {30, 30, 31, 30},
      {40, 40, 41, 41},
      {10, 10, 10, 10},
      {5, 55, 2000000005, 800000055},
      {-1000000000, 30, 1000000000, 40},
      // Slopes at which the stroke's ends, a hair inside the first pixel and the end pixel,
      // decide whether the painter takes a pixel more or one less at either end.
      {17, 60, 53, 59},
      {2, 20, 1, 54},
      {45, 42, 2, 34},
      {9, 2, 17, 51},
      {11, 27, 4, 19},
      {14, 31, 1, 5},
      {13, 57, 3, 52},
  };
  for (const Line& l : lines) {
    const ScreenAndPrinter drawn = DrawOnScreenAndPrinter(64, l.x0, l.y0, l.x1, l.y1);
    EXPECT_EQ(drawn.printer, drawn.screen) << l.x0 << "," << l.y0 << " to " << l.x1 << "," << l.y1;
  }
}

TEST(GdiSurface, PaintDCErasesAndDrawsOnlyThePendingArea) {
  WindowSurface surface(nullptr);
  surface.Resize(40, 30);
  surface.BeginPaint();
  {
    CDC dc;
    dc.AttachSurface(&surface, QRect(0, 0, 40, 30));
    CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
    dc.SelectObject(&pen);
    for (int y = 0; y < 30; ++y) {
      dc.MoveTo(0, y);
      dc.LineTo(40, y);
    }
  }
  EXPECT_FALSE(surface.NeedsPaint());
  surface.Invalidate(QRect(10, 10, 5, 5), true);
  ASSERT_TRUE(surface.NeedsPaint());
  const QRegion paint = surface.BeginPaint();
  EXPECT_EQ(paint, QRegion(10, 10, 5, 5));
  EXPECT_FALSE(surface.NeedsPaint());
  // Erased to white inside, untouched outside.
  EXPECT_EQ(surface.Image().pixel(12, 12), kWhite);
  EXPECT_EQ(surface.Image().pixel(9, 12), qRgb(0, 255, 0));
  CDC dc;
  dc.AttachSurface(&surface, paint);
  CPen pen(PS_SOLID, 1, kBlue);
  dc.SelectObject(&pen);
  dc.MoveTo(0, 12);
  dc.LineTo(40, 12);
  EXPECT_EQ(surface.Image().pixel(10, 12), qRgb(0, 0, 255));
  EXPECT_EQ(surface.Image().pixel(14, 12), qRgb(0, 0, 255));
  EXPECT_EQ(surface.Image().pixel(9, 12), qRgb(0, 255, 0));
  EXPECT_EQ(surface.Image().pixel(15, 12), qRgb(0, 255, 0));
}

TEST(GdiSurface, PaintOfTwoInvalidAreasTouchesNothingBetweenThem) {
  WindowSurface surface(nullptr);
  surface.Resize(40, 30);
  surface.BeginPaint();
  surface.Image().fill(qRgb(0, 255, 0));
  // An L of two rectangles, as a window that uncovers a corner leaves it.
  const QRegion l = QRegion(0, 0, 40, 5) + QRegion(30, 5, 10, 25);
  surface.Invalidate(QRect(0, 0, 40, 5), true);
  surface.Invalidate(QRect(30, 5, 10, 25), true);
  const QRegion paint = surface.BeginPaint();
  EXPECT_EQ(paint, l);
  CDC dc;
  dc.AttachSurface(&surface, paint);
  CPen pen(PS_SOLID, 1, kBlue);
  dc.SelectObject(&pen);
  for (int y = 0; y < 30; y += 3) {
    dc.MoveTo(0, y);
    dc.LineTo(40, y);
  }
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const QRgb expected =
          !l.contains(QPoint(x, y)) ? qRgb(0, 255, 0) : (y % 3 == 0 ? qRgb(0, 0, 255) : kWhite);
      ASSERT_EQ(surface.Image().pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(GdiSurface, InvalidateWithoutEraseKeepsThePixels) {
  WindowSurface surface(nullptr);
  surface.Resize(10, 10);
  surface.BeginPaint();
  surface.Image().setPixel(3, 3, qRgb(1, 2, 3));
  surface.Invalidate(QRect(0, 0, 10, 10), false);
  surface.BeginPaint();
  EXPECT_EQ(surface.Image().pixel(3, 3), qRgb(1, 2, 3));
}

TEST(GdiSurface, ResizeKeepsWhatFitsAndInvalidatesEverything) {
  WindowSurface surface(nullptr);
  surface.Resize(10, 10);
  surface.BeginPaint();
  surface.Image().setPixel(3, 3, qRgb(1, 2, 3));
  surface.Resize(20, 5);
  EXPECT_EQ(surface.Width(), 20);
  EXPECT_EQ(surface.Height(), 5);
  EXPECT_EQ(surface.Image().pixel(3, 3), qRgb(1, 2, 3));
  EXPECT_EQ(surface.Image().pixel(15, 3), kWhite);
  EXPECT_TRUE(surface.NeedsPaint());
  EXPECT_EQ(surface.BeginPaint(), QRegion(0, 0, 20, 5));
  EXPECT_EQ(surface.Image().pixel(3, 3), kWhite);
}
