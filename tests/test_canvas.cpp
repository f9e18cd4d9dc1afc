// The view's canvas on screen: the pixels a repaint leaves on the window surface for each plot
// kind and client size, the replay of the stored polyline and its storage, scrolling,
// repainting on demand, and repainting what another window uncovers.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDialog>
#include <QExposeEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

#include "app/MainFrm.h"
#include "platform/framework/docview/Array.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/window/ClientDC.h"
#include "platform/gdi/WindowSurface.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CanvasPicture.h"
#include "view/KestView.h"

namespace {

class CanvasTest : public AppFixture {
 protected:
  CKestView* StartView() {
    if (!StartApp()) return nullptr;
    return ActiveView();
  }

  static QImage SurfaceImage(CKestView* view) { return view->Surface()->Image().copy(); }
  static QImage Repaint(CKestView* view) {
    view->Invalidate(TRUE);
    view->UpdateWindow();
    return SurfaceImage(view);
  }

  static QImage ResponsePicture(int w, int h) {
    CanvasPicture picture(w, h);
    picture.ResponseGrid();
    return picture.Image();
  }
  static void ShowLinearPlot(CKestView* view, bool wave) {
    view->m_bResponsePlot = 0;
    view->m_bWavePlot = wave ? 1 : 0;
    view->m_bSpectrumPlot = wave ? 0 : 1;
  }
  static void StorePolyline(CKestView* view, std::initializer_list<CPoint> points) {
    view->m_ptPlot.RemoveAll();
    for (const CPoint& p : points) view->m_ptPlot.Add(p);
  }

  // A view 640 x 320 with the waveform's grid and its centre line drawn outside a repaint.
  CKestView* StartWithCentreLine() {
    CKestView* view = StartView();
    if (view == nullptr || !ResizeClient(view, 640, 320)) return nullptr;
    ShowWaveformCentreLine(view);
    return view;
  }
  // A window's frame in the coordinates of the view's client area.
  static QRect InClient(CKestView* view, const QWidget* window) {
    const QRect frame = window->isWindow() ? window->frameGeometry() : window->geometry();
    const QPoint topLeft =
        window->isWindow() ? view->ClientWidget()->mapFromGlobal(frame.topLeft())
                           : view->ClientWidget()->mapFrom(window->parentWidget(), frame.topLeft());
    return {topLeft, frame.size()};
  }
};

TEST_F(CanvasTest, NewViewPaintsTheResponseGridAtTheClientWidth) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  struct Pixel {
    int x, y;
    QRgb colour;
  };
  struct Case {
    int width, height;
    std::vector<Pixel> pixels;
  };
  // Positions from the mapping: x * W / 760 and y * (W * 300 / 640) / 640, rounded.
  const Case cases[] = {
      {640,
       400,
       {{17, 9, kCanvasBlue},   // (20, 20), the top left corner of the grid
        {420, 9, kCanvasBlue},  // the last pixel of the top line, which ends at x = 500
        {421, 9, kCanvasBlue},  // the vertical line at x = 500
        {422, 9, kCanvasWhite},
        {77, 150, kCanvasBlue},   // the vertical line at x = 92 (200 Hz)
        {219, 150, kCanvasBlue},  // the line at x = 260 (1 kHz)
        {100, 277, kCanvasBlue},  // the last horizontal line, y = 590
        {17, 290, kCanvasBlue},   // the verticals end above y = 620 ...
        {17, 291, kCanvasWhite},  // ... where there is no horizontal line
        {17, 80, kCanvasRed},     // the 0 dB line at y = 170, over the blue grid
        {420, 80, kCanvasRed},
        {421, 80, kCanvasBlue},
        {500, 100, kCanvasWhite}}},
      {1000,
       300,
       {{26, 15, kCanvasBlue},
        {657, 15, kCanvasBlue},
        {658, 15, kCanvasBlue},  // x = 500
        {659, 15, kCanvasWhite},
        {26, 124, kCanvasRed},  // y = 170
        {657, 124, kCanvasRed},
        {658, 124, kCanvasBlue},
        {26, 299, kCanvasBlue}}},  // the picture goes on below the bottom of a low window
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ResizeClient(view, c.width, c.height));
    // The resize alone brings the repaint; nothing is left pending.
    EXPECT_FALSE(view->Surface()->NeedsPaint());
    const QImage image = SurfaceImage(view);
    EXPECT_TRUE(SameImage(image, ResponsePicture(c.width, c.height))) << "width " << c.width;
    for (const Pixel& p : c.pixels) {
      EXPECT_EQ(image.pixel(p.x, p.y), p.colour)
          << "width " << c.width << " at " << p.x << "," << p.y;
    }
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, c.width, c.height));
  }
}

TEST_F(CanvasTest, HeightChangesKeepThePictureAndWidthChangesScaleIt) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 640, 400));
  const QImage tall = SurfaceImage(view);
  EXPECT_TRUE(SameImage(tall, ResponsePicture(640, 400)));
  ASSERT_TRUE(ResizeClient(view, 640, 250));
  EXPECT_TRUE(SameImage(SurfaceImage(view), tall.copy(0, 0, 640, 250)));
  ASSERT_TRUE(ResizeClient(view, 640, 520));
  EXPECT_TRUE(SameImage(SurfaceImage(view), ResponsePicture(640, 520)));
  ASSERT_TRUE(ResizeClient(view, 1000, 520));
  EXPECT_TRUE(SameImage(SurfaceImage(view), ResponsePicture(1000, 520)));
  ASSERT_TRUE(ResizeClient(view, 333, 200));
  EXPECT_TRUE(SameImage(SurfaceImage(view), ResponsePicture(333, 200)));
}

TEST_F(CanvasTest, WaveformAndSpectrumRepaintTheBlueLinearGrid) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 1000, 500));
  for (bool wave : {true, false}) {
    ShowLinearPlot(view, wave);
    CanvasPicture expected(1000, 500);
    expected.LinearGrid();
    EXPECT_TRUE(SameImage(Repaint(view), expected.Image())) << (wave ? "waveform" : "spectrum");
  }
}

TEST_F(CanvasTest, StoredPolylineIsReplayedInRedOnEveryRepaint) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 640, 320));
  ShowLinearPlot(view, true);
  // Two points per segment, as the plot commands store them.
  StorePolyline(view, {{20, 335}, {380, 335}, {380, 335}, {380, 100}, {380, 100}, {700, 100}});
  auto expected = [](int w, int h) {
    CanvasPicture picture(w, h);
    picture.LinearGrid();
    picture.Line(20, 335, 380, 335, kCanvasRed);
    picture.Line(380, 335, 380, 100, kCanvasRed);
    picture.Line(380, 100, 700, 100, kCanvasRed);
    return picture.Image();
  };
  EXPECT_TRUE(SameImage(Repaint(view), expected(640, 320)));
  EXPECT_TRUE(SameImage(Repaint(view), expected(640, 320)));
  ASSERT_TRUE(ResizeClient(view, 1000, 480));
  EXPECT_TRUE(SameImage(SurfaceImage(view), expected(1000, 480)));
}

TEST_F(CanvasTest, ReplayJoinsEveryPointToTheNext) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 640, 320));
  // Segments that do not meet are joined too: the replay draws one polyline through all.
  StorePolyline(view, {{20, 400}, {200, 400}, {400, 400}, {600, 400}});
  CanvasPicture expected(640, 320);
  expected.ResponseGrid();
  expected.Line(20, 400, 600, 400, kCanvasRed);
  EXPECT_TRUE(SameImage(Repaint(view), expected.Image()));
}

TEST_F(CanvasTest, EmptyOrOnePointPolylineDrawsNoCurve) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 640, 320));
  StorePolyline(view, {});
  EXPECT_TRUE(SameImage(Repaint(view), ResponsePicture(640, 320)));
  StorePolyline(view, {{300, 300}});
  EXPECT_TRUE(SameImage(Repaint(view), ResponsePicture(640, 320)));
}

TEST(PlotPolyline, GrowsByAnEighthOfItsSizeAtLeastFourAtMost1024AndIsFreedWhenEmptied) {
  CArray<CPoint, CPoint> points;
  std::vector<std::pair<INT_PTR, INT_PTR>> growth;  // size after an Add that grew it, capacity
  for (int i = 0; i < 10400; ++i) {
    const INT_PTR capacity = points.GetAllocatedSize();
    points.Add(CPoint(i, -i));
    if (points.GetAllocatedSize() != capacity) {
      growth.emplace_back(points.GetSize(), points.GetAllocatedSize());
    }
  }
  const std::vector<std::pair<INT_PTR, INT_PTR>> first = {{1, 4},   {5, 8},   {9, 12},  {13, 16},
                                                          {17, 20}, {21, 24}, {25, 28}, {29, 32},
                                                          {33, 36}, {37, 40}, {41, 45}, {46, 50}};
  ASSERT_GE(growth.size(), first.size() + 2);
  EXPECT_EQ(std::vector(growth.begin(), growth.begin() + 12), first);
  const std::vector<std::pair<INT_PTR, INT_PTR>> last = {{9279, 10302}, {10303, 11326}};
  EXPECT_EQ(std::vector(growth.end() - 2, growth.end()), last);
  bool kept = true;
  for (int i = 0; i < 10400; ++i) kept = kept && points[i] == CPoint(i, -i);
  EXPECT_TRUE(kept) << "a reallocation lost points";
  points.RemoveAll();
  EXPECT_EQ(points.GetSize(), 0);
  EXPECT_EQ(points.GetAllocatedSize(), 0);
}

TEST_F(CanvasTest, FarAwayCurvePointsAreClippedAtTheWindow) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 640, 320));
  StorePolyline(view, {{-2000000000, 400}, {2000000000, 400}, {400, -2000000000}});
  const QImage image = Repaint(view);
  const QPoint row = CanvasPicture(640, 320).Map(0, 400);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(image.pixel(x, row.y()), kCanvasRed) << x;
}

TEST_F(CanvasTest, ClientNarrowerThanThreePixelsDrawsWithoutHarm) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  StorePolyline(view, {{20, 20}, {740, 620}});
  for (int w : {2, 1, 0}) {
    ASSERT_TRUE(ResizeClient(view, w, 200));
    const QImage image = Repaint(view);
    // A viewport height of 0 is refused; the 1 x 1 extent that text mode left shrinks the
    // canvas into the top left pixels, and nothing shows below them.
    for (int y = 2; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) EXPECT_EQ(image.pixel(x, y), kCanvasWhite);
    }
  }
  StorePolyline(view, {});
  ASSERT_TRUE(ResizeClient(view, 640, 320));
  EXPECT_TRUE(SameImage(SurfaceImage(view), ResponsePicture(640, 320)));
}

TEST_F(CanvasTest, ScrollSizesAreOneHundredPixelsSquareInTextMode) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTotalSize(), CSize(100, 100));
  EXPECT_EQ(view->GetPageSize(), CSize(10, 10));
  EXPECT_EQ(view->GetLineSize(), CSize(1, 1));
  CClientDC dc(view);
  view->OnPrepareDC(&dc);
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
}

TEST_F(CanvasTest, ScrollBarsShowOnlyWhenTheWindowIsSmallerThanTheTotalSize) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  auto* area = qobject_cast<QAbstractScrollArea*>(view->m_hWnd);
  ASSERT_NE(area, nullptr);
  struct Case {
    int w, h;
    bool horizontal, vertical;
  };
  const Case cases[] = {{640, 400, false, false}, {100, 100, false, false},
                        {99, 300, true, false},   {300, 99, false, true},
                        {60, 60, true, true},     {640, 400, false, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ResizeViewWindow(view, c.w, c.h));
    EXPECT_EQ(area->horizontalScrollBar()->isVisible(), c.horizontal) << c.w << "x" << c.h;
    EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.vertical) << c.w << "x" << c.h;
    // The client area is what the bars leave; the canvas follows its width.
    CRect client;
    view->GetClientRect(&client);
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(client.Width(), c.w - (c.vertical ? bar : 0)) << c.w << "x" << c.h;
    EXPECT_EQ(client.Height(), c.h - (c.horizontal ? bar : 0)) << c.w << "x" << c.h;
    EXPECT_TRUE(SameImage(SurfaceImage(view), ResponsePicture(client.Width(), client.Height())))
        << c.w << "x" << c.h;
  }
}

TEST_F(CanvasTest, ScrolledViewPaintsFromTheScrollPosition) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeViewWindow(view, 60, 60));
  view->ScrollToPosition(CPoint(7, 5));
  ProcessEvents();
  EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(7, 5));
  CClientDC dc(view);
  view->OnPrepareDC(&dc);
  EXPECT_EQ(dc.GetViewportOrg(), CPoint(-7, -5));
  CRect client;
  view->GetClientRect(&client);
  CanvasPicture expected(client.Width(), client.Height(), QPoint(-7, -5));
  expected.ResponseGrid();
  // Scrolling alone repaints.
  EXPECT_FALSE(view->Surface()->NeedsPaint());
  EXPECT_TRUE(SameImage(SurfaceImage(view), expected.Image()));
  // A window that grows again shows everything from the top left.
  ASSERT_TRUE(ResizeClient(view, 640, 320));
  EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 0));
  EXPECT_TRUE(SameImage(SurfaceImage(view), ResponsePicture(640, 320)));
}

TEST_F(CanvasTest, InvalidateAndUpdateWindowRepaintAtOnce) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 640, 320));
  const QRgb green = 0xff00ff00;
  auto scribble = [view] {
    CClientDC dc(view);
    CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
    CPen* old = dc.SelectObject(&pen);
    for (int y = 0; y < 320; y += 2) {
      dc.MoveTo(0, y);
      dc.LineTo(640, y);
    }
    dc.SelectObject(old);
  };
  const QImage grid = ResponsePicture(640, 320);

  // Erase and repaint a part: inside it the grid, outside it what was there.
  scribble();
  const CRect part(100, 50, 300, 150);
  view->InvalidateRect(&part, TRUE);
  view->UpdateWindow();
  QImage expected = grid;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
      if (!inside && y % 2 == 0) expected.setPixel(x, y, green);
    }
  }
  EXPECT_TRUE(SameImage(SurfaceImage(view), expected));

  // Without erasing, the grid is drawn over the old pixels.
  scribble();
  view->Invalidate(FALSE);
  view->UpdateWindow();
  const QImage kept = SurfaceImage(view);
  EXPECT_EQ(kept.pixel(600, 0), green);
  EXPECT_EQ(kept.pixel(17, 80), kCanvasRed);

  // The whole window, erased: the grid alone, before any event is delivered.
  scribble();
  view->Invalidate(TRUE);
  EXPECT_TRUE(view->Surface()->NeedsPaint());
  view->UpdateWindow();
  EXPECT_FALSE(view->Surface()->NeedsPaint());
  EXPECT_TRUE(SameImage(SurfaceImage(view), grid));
}

TEST_F(CanvasTest, ScreenShowsTheSurface) {
  CKestView* view = StartView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 640, 320));
  {
    // Drawn outside a paint, as the plot commands draw.
    CClientDC dc(view);
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(0, 310);
    dc.LineTo(640, 310);
  }
  const QImage screen =
      view->ClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(SameImage(screen, SurfaceImage(view)));
  EXPECT_EQ(screen.pixel(320, 310), kCanvasRed);
}

TEST_F(CanvasTest, WindowOfTheProgramThatClosesRepaintsWhatItCovered) {
  CKestView* view = StartWithCentreLine();
  ASSERT_NE(view, nullptr);
  const QImage drawn = SurfaceImage(view);
  ASSERT_TRUE(SameImage(drawn, CentreLinePicture(640, 320, {})));
  // A dialog over the middle of the centre line; showing it paints nothing.
  QDialog dialog(MainFrame()->m_hWnd);
  dialog.setGeometry(QRect(view->ClientWidget()->mapToGlobal(QPoint(200, 100)), QSize(150, 90)));
  dialog.show();
  ProcessEvents();
  EXPECT_TRUE(SameImage(SurfaceImage(view), drawn));
  const QRect covered = InClient(view, &dialog);
  // Moved, it uncovers a part; closed, the rest.
  dialog.move(dialog.pos() + QPoint(100, 0));
  ProcessEvents();
  EXPECT_TRUE(SameImage(SurfaceImage(view),
                        CentreLinePicture(640, 320, QRegion(covered) - InClient(view, &dialog))));
  const QRect moved = InClient(view, &dialog);
  dialog.hide();
  ProcessEvents();
  EXPECT_FALSE(view->Surface()->NeedsPaint());
  EXPECT_TRUE(SameImage(SurfaceImage(view), CentreLinePicture(640, 320, QRegion(covered) + moved)));
}

TEST_F(CanvasTest, DocumentWindowsUncoverEachOther) {
  CKestView* view = StartWithCentreLine();
  ASSERT_NE(view, nullptr);
  Command(ID_FILE_NEW);
  QWidget* other = MainFrame()->MDIGetActive()->SubWindow();
  ASSERT_NE(ActiveView(), view);
  const QRect covered = InClient(view, other) & QRect(0, 0, 640, 320);
  ASSERT_FALSE(covered.isEmpty());
  EXPECT_TRUE(SameImage(SurfaceImage(view), CentreLinePicture(640, 320, {})));
  // The window on top minimized, what it covered shows again.
  static_cast<QMdiSubWindow*>(other)->showMinimized();
  ProcessEvents();
  const QRegion icon = InClient(view, other);
  EXPECT_TRUE(SameImage(SurfaceImage(view), CentreLinePicture(640, 320, QRegion(covered) - icon)));
  // A minimized window restored is painted whole.
  ShowWaveformCentreLine(view);
  Children()[0]->SubWindow()->showMinimized();
  ProcessEvents();
  Children()[0]->SubWindow()->showNormal();
  ProcessEvents();
  EXPECT_TRUE(SameImage(SurfaceImage(view), CentreLinePicture(640, 320, QRect(0, 0, 640, 320))));
}

TEST_F(CanvasTest, ExposureByAnotherProgramRepaintsThatPartOnly) {
  CKestView* view = StartWithCentreLine();
  ASSERT_NE(view, nullptr);
  // What the window system reports when another program's window goes: window coordinates.
  QWidget* window = view->ClientWidget()->window();
  const QRect part(300, 120, 80, 60);
  QExposeEvent expose(QRegion(part.translated(view->ClientWidget()->mapTo(window, QPoint()))));
  QCoreApplication::sendEvent(window->windowHandle(), &expose);
  ProcessEvents();
  EXPECT_TRUE(SameImage(SurfaceImage(view), CentreLinePicture(640, 320, part)));
}

TEST_F(CanvasTest, MenusAndTooltipsPutBackWhatTheyCovered) {
  CKestView* view = StartWithCentreLine();
  ASSERT_NE(view, nullptr);
  const QImage drawn = SurfaceImage(view);
  QWidget* window = view->ClientWidget()->window();
  QMenu menu;
  menu.addAction(QStringLiteral("an item"));
  menu.addAction(QStringLiteral("another item"));
  QLabel tip(QStringLiteral("a tooltip"), nullptr, Qt::ToolTip);
  for (QWidget* popup : std::initializer_list<QWidget*>{&menu, &tip}) {
    popup->move(view->ClientWidget()->mapToGlobal(QPoint(250, 130)));
    popup->show();
    ProcessEvents();
    const QRect covered = InClient(view, popup);
    popup->hide();
    // The window system reports the part the popup covered as exposed.
    QExposeEvent expose(QRegion(covered.translated(view->ClientWidget()->mapTo(window, QPoint()))));
    QCoreApplication::sendEvent(window->windowHandle(), &expose);
    ProcessEvents();
    EXPECT_TRUE(SameImage(SurfaceImage(view), drawn)) << popup->metaObject()->className();
    // A later exposure there is another window's, and repaints.
    QCoreApplication::sendEvent(window->windowHandle(), &expose);
    ProcessEvents();
    EXPECT_TRUE(SameImage(SurfaceImage(view), CentreLinePicture(640, 320, covered)))
        << popup->metaObject()->className();
    ShowWaveformCentreLine(view);
  }
}

}  // namespace
