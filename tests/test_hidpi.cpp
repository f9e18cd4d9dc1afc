// The program on a screen of device-pixel ratio 2 beside one of ratio 1: client areas, surfaces
// and scroll sizes in device pixels; every picture pixel for pixel that of a view twice as wide
// at ratio 1, from the same logical points; moving between the screens; printing as wide as
// the window shows; what another window uncovers repainted at its device pixels; icons and
// toolbar images scaled by nearest neighbour.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <set>
#include <vector>

#include "app/MainFrm.h"
#include "platform/framework/dialogs/MessageBox.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/Resources.h"
#include "platform/gdi/WindowSurface.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CanvasPicture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PdfPages.h"
#include "view/KestView.h"

namespace {

// Qt's offscreen platform with two screens side by side, the second at device-pixel ratio 2,
// written out and chosen before main starts the application.
const QTemporaryDir g_platformDir;
const bool g_platformChosen = [] {
  const QString file = g_platformDir.filePath(QStringLiteral("screens.json"));
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(R"({"screens": [
      {"name": "Offscreen100", "x": 0, "y": 0, "width": 800, "height": 800, "dpr": 1},
      {"name": "Offscreen200", "x": 800, "y": 0, "width": 800, "height": 800, "dpr": 2}]})");
  out.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
  return true;
}();

using Plot = std::vector<CPoint>;

Plot PlotOf(const CKestView* view) {
  Plot plot;
  for (INT_PTR i = 0; i < view->m_ptPlot.GetSize(); ++i) plot.push_back(view->m_ptPlot[i]);
  return plot;
}

QImage SurfaceImage(CKestView* view) { return view->Surface()->Image().copy(); }

QImage Repaint(CKestView* view) {
  view->Invalidate(TRUE);
  view->UpdateWindow();
  return SurfaceImage(view);
}

// What the screen shows of the view, in device pixels.
QImage ScreenImage(CKestView* view) {
  return view->ClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage ResponsePicture(int w, int h) {
  CanvasPicture picture(w, h);
  picture.ResponseGrid();
  return picture.Image();
}

CRect ClientRect(CKestView* view) {
  CRect client;
  view->GetClientRect(&client);
  return client;
}

// Transparent pixels are equal whatever colour they carry.
bool SamePixel(QRgb a, QRgb b) { return a == b || (qAlpha(a) == 0 && qAlpha(b) == 0); }

// Every pixel of the scaled image is the pixel of the picture that it enlarges.
::testing::AssertionResult NearestBlocks(const QImage& scaled, const QImage& picture, int factor) {
  if (scaled.size() != picture.size() * factor) {
    return ::testing::AssertionFailure() << "size " << scaled.width() << "x" << scaled.height();
  }
  for (int y = 0; y < scaled.height(); ++y) {
    for (int x = 0; x < scaled.width(); ++x) {
      if (!SamePixel(scaled.pixel(x, y), picture.pixel(x / factor, y / factor))) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is blended";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Every pixel has a colour of the picture: no smoothing mixed two.
::testing::AssertionResult ColoursOfThePicture(const QImage& scaled, const QImage& picture) {
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb p = picture.pixel(x, y);
      colours.insert(qAlpha(p) == 0 ? 0u : p);
    }
  }
  for (int y = 0; y < scaled.height(); ++y) {
    for (int x = 0; x < scaled.width(); ++x) {
      const QRgb p = scaled.pixel(x, y);
      if (colours.count(qAlpha(p) == 0 ? 0u : p) == 0) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is blended";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class HiDpiTest : public AppFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_platformChosen);
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
  }

  // Starts the application with its main window on the screen of this ratio.
  CKestView* StartAtRatio(qreal ratio) {
    if (!StartApp()) return nullptr;
    EXPECT_TRUE(MoveToRatio(ratio));
    return ActiveView();
  }

  ::testing::AssertionResult MoveToRatio(qreal ratio) {
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->devicePixelRatio() != ratio) continue;
      QWidget* main = MainFrame()->m_hWnd;
      main->move(screen->geometry().topLeft() + QPoint(10, 10));
      ProcessEvents();
      if (main->devicePixelRatio() == ratio) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "still at ratio " << main->devicePixelRatio();
    }
    return ::testing::AssertionFailure() << "no screen at ratio " << ratio;
  }
};

TEST_F(HiDpiTest, ClientAreaAndSurfaceAreInDevicePixelsAndShowTheGridOfTheDoubledWidth) {
  CKestView* view = StartAtRatio(2);
  ASSERT_NE(view, nullptr);
  const QSize sizes[] = {{320, 200}, {500, 150}, {333, 260}};
  for (const QSize& size : sizes) {
    const int w = size.width(), h = size.height();
    ASSERT_TRUE(ResizeClient(view, w, h));
    EXPECT_EQ(ClientRect(view), CRect(0, 0, 2 * w, 2 * h));
    EXPECT_FALSE(view->Surface()->NeedsPaint());
    // Lines one device pixel wide, where a window of twice the width puts them.
    EXPECT_TRUE(SameImage(SurfaceImage(view), ResponsePicture(2 * w, 2 * h))) << w << "x" << h;
    EXPECT_TRUE(SameImage(ScreenImage(view), SurfaceImage(view))) << w << "x" << h;
  }
}

TEST_F(HiDpiTest, EachPlotIsThePictureOfTheDoubledWidthFromTheSameLogicalPoints) {
  for (UINT command : {ID_FREQ_RESPONSE, ID_WAVEFORM, ID_FFT}) {
    CKestView* view = StartAtRatio(1);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ResizeClient(view, 640, 300));
    Command(command);
    const QImage plotted = SurfaceImage(view);
    const Plot points = PlotOf(view);
    const QImage repainted = Repaint(view);
    StopApp();

    view = StartAtRatio(2);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ResizeClient(view, 320, 150));
    Command(command);
    EXPECT_EQ(PlotOf(view), points) << command;
    EXPECT_TRUE(SameImage(SurfaceImage(view), plotted)) << command;
    EXPECT_TRUE(SameImage(Repaint(view), repainted)) << command;
    StopApp();
  }
}

TEST_F(HiDpiTest, MovingToAScreenOfAnotherRatioRepaintsAtItsDevicePixels) {
  CKestView* view = StartAtRatio(1);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 320, 200));
  for (int ratio : {2, 1, 2}) {
    ASSERT_TRUE(MoveToRatio(ratio));
    EXPECT_EQ(ClientRect(view), CRect(0, 0, 320 * ratio, 200 * ratio));
    EXPECT_TRUE(SameImage(SurfaceImage(view), ResponsePicture(320 * ratio, 200 * ratio)))
        << "ratio " << ratio;
    EXPECT_TRUE(SameImage(ScreenImage(view), SurfaceImage(view))) << "ratio " << ratio;
  }
}

TEST_F(HiDpiTest, ScrollSizesAndPositionsAreDevicePixels) {
  CKestView* view = StartAtRatio(2);
  ASSERT_NE(view, nullptr);
  auto* area = qobject_cast<QAbstractScrollArea*>(view->m_hWnd);
  ASSERT_NE(area, nullptr);
  const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  struct Case {
    int w, h;  // logical pixels: the total of 100 device pixels is 50 of them
    bool horizontal, vertical;
  };
  const Case cases[] = {{60, 60, false, false},
                        {50, 300, false, false},
                        {49, 300, true, false},
                        {300, 49, false, true},
                        {40, 40, true, true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ResizeViewWindow(view, c.w, c.h));
    EXPECT_EQ(area->horizontalScrollBar()->isVisible(), c.horizontal) << c.w << "x" << c.h;
    EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.vertical) << c.w << "x" << c.h;
    const CRect client = ClientRect(view);
    EXPECT_EQ(client.Width(), 2 * (c.w - (c.vertical ? bar : 0))) << c.w << "x" << c.h;
    EXPECT_EQ(client.Height(), 2 * (c.h - (c.horizontal ? bar : 0))) << c.w << "x" << c.h;
  }
  // Scrolled by device pixels: the canvas moves by as many.
  view->ScrollToPosition(CPoint(7, 5));
  ProcessEvents();
  EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(7, 5));
  const CRect client = ClientRect(view);
  CanvasPicture expected(client.Width(), client.Height(), QPoint(-7, -5));
  expected.ResponseGrid();
  EXPECT_TRUE(SameImage(SurfaceImage(view), expected.Image()));
}

TEST_F(HiDpiTest, PagePrintsAsWideAsTheWindowShows) {
  CKestView* view = StartAtRatio(2);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 320, 200));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  UsePdfPrinter(pdf, QPageLayout::Portrait);
  Command(ID_FILE_PRINT_DIRECT);
  // At twice the screen's 96 dots per inch, the 640 device pixels of the window's width are
  // 640 dots of the page: the 320 logical pixels that the window is wide.
  const QImage page = RenderPdfPage(pdf, 192);
  ASSERT_FALSE(page.isNull());
  const int margin = static_cast<int>(kPdfMarginPoints / 72 * 192);
  CanvasPicture expected =
      CanvasPicture::Page(page.width(), page.height(), 640, QPoint(margin, margin));
  expected.ResponseGrid();
  EXPECT_TRUE(SameImage(page, expected.Image()));
}

TEST_F(HiDpiTest, UncoveredPartRepaintsAtItsDevicePixels) {
  CKestView* view = StartAtRatio(2);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ResizeClient(view, 320, 160));
  ShowWaveformCentreLine(view);
  // A window over part of the centre line, closed again: twice its logical frame repaints.
  QWidget cover(MainFrame()->m_hWnd, Qt::Dialog);
  cover.setGeometry(QRect(view->ClientWidget()->mapToGlobal(QPoint(100, 50)), QSize(75, 45)));
  cover.show();
  ProcessEvents();
  const QRect frame = cover.frameGeometry();
  const QRect covered(view->ClientWidget()->mapFromGlobal(frame.topLeft()) * 2, frame.size() * 2);
  cover.hide();
  ProcessEvents();
  EXPECT_TRUE(SameImage(SurfaceImage(view), CentreLinePicture(640, 320, covered)));
}

TEST_F(HiDpiTest, IconsAndToolbarImagesScaleByNearestNeighbour) {
  ASSERT_TRUE(StartApp());
  // The window icon: at a whole multiple of a picture's size it shows that picture enlarged,
  // and the 32-pixel picture is the 16-pixel icon at ratio 2.
  QImage icon16, icon32;
  for (const char* const* xpm : AfxFindIcon(IDR_MAINFRAME)->images) {
    const QImage picture(xpm);
    (picture.width() == 16 ? icon16 : icon32) = picture;
  }
  ASSERT_FALSE(icon16.isNull() || icon32.isNull());
  const QIcon windowIcon = MainFrame()->m_hWnd->windowIcon();
  struct Case {
    int size, ratio;
    const QImage* picture;
    int factor;
  };
  const Case cases[] = {{16, 1, &icon16, 1}, {16, 2, &icon32, 1}, {16, 3, &icon16, 3},
                        {32, 1, &icon32, 1}, {32, 2, &icon32, 2}, {32, 3, &icon32, 3}};
  for (const Case& c : cases) {
    const QImage shown = windowIcon.pixmap(QSize(c.size, c.size), c.ratio).toImage();
    EXPECT_TRUE(NearestBlocks(shown, *c.picture, c.factor)) << c.size << " at ratio " << c.ratio;
  }
  EXPECT_TRUE(ColoursOfThePicture(windowIcon.pixmap(QSize(16, 16), 1.5).toImage(), icon16));

  // Each toolbar image, at whole and fractional ratios.
  const ToolbarResource* toolbar = AfxFindToolbar(IDR_MAINFRAME);
  const QImage strip(toolbar->bitmap);
  const QSize size(toolbar->buttonWidth, toolbar->buttonHeight);
  int image = 0;
  for (QAction* action : MainFrame()->m_wndToolBar.ToolBar()->actions()) {
    if (action->isSeparator()) continue;
    const QImage picture = strip.copy(QRect(QPoint(image++ * size.width(), 0), size));
    for (int ratio : {1, 2, 3}) {
      EXPECT_TRUE(NearestBlocks(action->icon().pixmap(size, ratio).toImage(), picture, ratio))
          << "image " << image << " at ratio " << ratio;
    }
    EXPECT_TRUE(ColoursOfThePicture(action->icon().pixmap(size, 1.5).toImage(), picture))
        << "image " << image << " at ratio 1.5";
  }
  // A disabled button's image is the style's greyed picture, enlarged as sharply.
  const QIcon cut = MainFrame()->m_wndToolBar.ToolBar()->actions()[4]->icon();
  const QImage greyed = cut.pixmap(size, 1, QIcon::Disabled).toImage();
  EXPECT_TRUE(NearestBlocks(cut.pixmap(size, 2, QIcon::Disabled).toImage(), greyed, 2));
}

TEST_F(HiDpiTest, MessageBoxIconsAreEnlargedWithoutSmoothing) {
  ASSERT_NE(StartAtRatio(2), nullptr);
  // The real boxes, not the test's hook.
  AfxSetMessageBoxHook({});
  QStyle* style = QApplication::style();
  QMessageBox probe;
  const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &probe);
  const std::pair<UINT, QStyle::StandardPixmap> cases[] = {
      {MB_ICONEXCLAMATION, QStyle::SP_MessageBoxWarning},
      {MB_ICONHAND, QStyle::SP_MessageBoxCritical},
      {MB_ICONQUESTION, QStyle::SP_MessageBoxQuestion},
      {MB_ICONINFORMATION, QStyle::SP_MessageBoxInformation}};
  for (const auto& [type, icon] : cases) {
    const QImage picture = style->standardIcon(icon).pixmap(QSize(size, size), 1.0).toImage();
    QImage shown;
    WhenModalOpens([&shown](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      shown = box->iconPixmap().toImage();
      box->done(0);
    });
    AfxMessageBox("x", MB_OK | type);
    // As large as the style makes it, in device pixels, with no colour the picture lacks.
    EXPECT_EQ(shown.size(), QSize(size, size) * 2) << "type " << type;
    EXPECT_TRUE(ColoursOfThePicture(shown, picture)) << "type " << type;
  }
  InstallUnexpectedMessageBoxHook();
}

}  // namespace
