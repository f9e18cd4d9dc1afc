// Printing the view: the page printed to a PDF file (turned back into an image) against the
// canvas at the window's width, the print dialog, a printer that cannot start, print preview
// and print setup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGraphicsView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainFrm.h"
#include "platform/framework/app/WinApp.h"
#include "platform/framework/frames/MDIFrameWnd.h"
#include "platform/framework/printing/PrintPreview.h"
#include "platform/framework/resources/AfxRes.h"
#include "tests/support/AppFixture.h"
#include "tests/support/CanvasPicture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/PdfPages.h"
#include "view/KestView.h"

namespace {

// The page margin: half an inch, 48 pixels at the screen's 96 dots per inch.
constexpr int kMarginPixels = 48;

class PrintingTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(m_dir.isValid());
  }

  // Starts the application with its view at the given client size.
  CKestView* StartView(int w, int h) {
    if (!StartApp()) return nullptr;
    CKestView* view = ActiveView();
    QWidget* frame = view->GetParentFrame()->m_hWnd;
    for (int i = 0; i < 4 && view->ClientWidget()->size() != QSize(w, h); ++i) {
      frame->resize(frame->size() + QSize(w, h) - view->ClientWidget()->size());
      ProcessEvents();
    }
    EXPECT_EQ(view->ClientWidget()->size(), QSize(w, h));
    return view;
  }

  PrintPreviewPane* PreviewPane() const {
    if (MainFrame() == nullptr) return nullptr;
    return dynamic_cast<PrintPreviewPane*>(
        MainFrame()->m_hWnd->findChild<QWidget*>(QStringLiteral("printpreview")));
  }
  // Print preview, as the menu command opens it: a pane of the main frame.
  PrintPreviewPane* OpenPreview() {
    Command(ID_FILE_PRINT_PREVIEW);
    ProcessEvents();
    return PreviewPane();
  }
  std::string MessagePane() const { return MainFrame()->m_wndStatusBar.GetPaneText(0); }

  QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

  // The page a view of this client width prints: its canvas at the top left of the
  // printable area, at one printer unit per window pixel.
  static CanvasPicture ExpectedPage(const QImage& page, int clientWidth) {
    return CanvasPicture::Page(page.width(), page.height(), clientWidth,
                               QPoint(kMarginPixels, kMarginPixels));
  }

  // The grid lines of an image of a page: the columns and rows that hold a long run of blue,
  // a line that covers two pixels counted once.
  struct BlueLines {
    std::vector<int> columns, rows;
  };
  static BlueLines FindBlueLines(const QImage& image, int minRun) {
    auto blue = [&image](int x, int y) {
      const QColor c = image.pixelColor(x, y);
      return c.blue() > 160 && c.red() < 140 && c.green() < 140;
    };
    auto lines = [&](int count, int length, auto at) {
      std::vector<int> found;
      for (int i = 0; i < count; ++i) {
        int run = 0;
        for (int j = 0; j < length; ++j) run += at(i, j) ? 1 : 0;
        if (run < minRun) continue;
        if (found.empty() || found.back() != i - 1) {
          found.push_back(i);
        } else {
          found.back() = i;
        }
      }
      return found;
    };
    return {lines(image.width(), image.height(), [&](int x, int y) { return blue(x, y); }),
            lines(image.height(), image.width(), [&](int y, int x) { return blue(x, y); })};
  }
  // A wide window's linear grid, as the waveform and spectrum show it.
  CKestView* StartWideLinearGrid(int width) {
    CKestView* view = StartView(width, 400);
    if (view == nullptr) return nullptr;
    view->m_bResponsePlot = 0;
    view->m_bWavePlot = 1;
    return view;
  }
  // The grid of a picture scaled to the width of the printable area, whole and in proportion:
  // 720 of the canvas's 760 units across, 600 of 640 units on W * 300 / 640 down.
  static void ExpectScaledGrid(const BlueLines& lines, int left, int width, double tolerance) {
    ASSERT_EQ(lines.columns.size(), 21u);
    ASSERT_EQ(lines.rows.size(), 21u);
    const double across = lines.columns.back() - lines.columns.front();
    const double down = lines.rows.back() - lines.rows.front();
    EXPECT_NEAR(lines.columns.front(), left + width * 20.0 / 760, tolerance);
    EXPECT_NEAR(across, width * 720.0 / 760, tolerance);
    EXPECT_NEAR(down, width * 600.0 / 640 * 300 / 640, tolerance);
  }

 private:
  QTemporaryDir m_dir;
};

TEST_F(PrintingTest, DirectPrintPutsTheWindowsPictureOnThePage) {
  struct Case {
    int width, height;
    QPageLayout::Orientation orientation;
    bool wavePlot;
  };
  const Case cases[] = {{640, 400, QPageLayout::Portrait, false},
                        // A low window: the page shows the whole picture all the same.
                        {1000, 300, QPageLayout::Landscape, true}};
  for (const Case& c : cases) {
    CKestView* view = StartView(c.width, c.height);
    ASSERT_NE(view, nullptr);
    if (c.wavePlot) {
      view->m_bResponsePlot = 0;
      view->m_bWavePlot = 1;
      for (const CPoint& p : {CPoint(20, 335), CPoint(380, 335), CPoint(380, 335), CPoint(380, 100),
                              CPoint(380, 100), CPoint(700, 100)}) {
        view->m_ptPlot.Add(p);
      }
    }
    const QString pdf = Path(c.wavePlot ? "wave.pdf" : "response.pdf");
    UsePdfPrinter(pdf, c.orientation);
    Command(ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const QImage page = RenderPdfPage(pdf, 96);
    ASSERT_FALSE(page.isNull());
    CanvasPicture expected = ExpectedPage(page, c.width);
    if (c.wavePlot) {
      expected.LinearGrid();
      expected.Line(20, 335, 380, 335, kCanvasRed);
      expected.Line(380, 335, 380, 100, kCanvasRed);
      expected.Line(380, 100, 700, 100, kCanvasRed);
    } else {
      expected.ResponseGrid();
    }
    EXPECT_TRUE(SameImage(page, expected.Image())) << "width " << c.width;
    StopApp();
  }
}

TEST_F(PrintingTest, PrintJobNamesTheDocumentAndTheProgram) {
  const QString opened = Path("a.kst");
  QFile file(opened);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  struct Case {
    std::vector<std::string> args;
    const char* title;
  };
  const Case cases[] = {{{}, "Kest1"}, {{opened.toStdString()}, "a.kst"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(StartApp(c.args));
    const QString pdf = Path("named.pdf");
    UsePdfPrinter(pdf, QPageLayout::Portrait);
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(AfxGetApp()->Printer()->docName().toStdString(), c.title);
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")).toStdString(), c.title);
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Creator")).toStdString(), "Kest");
    StopApp();
    QFile::remove(pdf);
  }
}

TEST_F(PrintingTest, WindowWiderThanThePageIsScaledToItsWidth) {
  // Wider than the 698 pixels of a portrait A4 page inside its margins.
  ASSERT_NE(StartWideLinearGrid(952), nullptr);
  const QString pdf = Path("wide.pdf");
  UsePdfPrinter(pdf, QPageLayout::Portrait);
  Command(ID_FILE_PRINT_DIRECT);
  const QImage page = RenderPdfPage(pdf, 96);
  ASSERT_FALSE(page.isNull());
  const int printable = page.width() - 2 * kMarginPixels;
  ExpectScaledGrid(FindBlueLines(page, 100), kMarginPixels, printable, 1.5);
}

TEST_F(PrintingTest, FileGetsEveryCopy) {
  ASSERT_NE(StartView(640, 320), nullptr);
  const QString pdf = Path("copies.pdf");
  UsePdfPrinter(pdf, QPageLayout::Portrait)->setCopyCount(3);
  Command(ID_FILE_PRINT_DIRECT);
  EXPECT_EQ(PdfPageCount(pdf), 3);
}

TEST_F(PrintingTest, PrintDialogPrintsWhereTheUserChose) {
  CKestView* view = StartView(640, 320);
  ASSERT_NE(view, nullptr);
  const QString pdf = Path("dialog.pdf");
  UsePdfPrinter(pdf, QPageLayout::Portrait);
  bool asked = false;
  WhenModalOpens([&asked](QWidget* modal) {
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    asked = true;
    dialog->accept();
  });
  Command(ID_FILE_PRINT);
  EXPECT_TRUE(asked);
  const QImage page = RenderPdfPage(pdf, 96);
  ASSERT_FALSE(page.isNull());
  CanvasPicture expected = ExpectedPage(page, 640);
  expected.ResponseGrid();
  EXPECT_TRUE(SameImage(page, expected.Image()));
}

TEST_F(PrintingTest, CancelledPrintDialogPrintsNothing) {
  ASSERT_NE(StartView(640, 320), nullptr);
  const QString pdf = Path("cancelled.pdf");
  UsePdfPrinter(pdf, QPageLayout::Portrait);
  WhenModalOpens([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  Command(ID_FILE_PRINT);
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintingTest, PrinterThatCannotStartIsReported) {
  ASSERT_NE(StartView(640, 320), nullptr);
  UsePdfPrinter(Path("missing-folder/out.pdf"), QPageLayout::Portrait);
  ExpectMessageBoxes boxes;
  Command(ID_FILE_PRINT_DIRECT);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"印刷を開始できません。"});
}

TEST_F(PrintingTest, PreviewShowsThePageAndClosesWithItsButton) {
  ASSERT_NE(StartView(640, 320), nullptr);
  const QString pdf = Path("preview.pdf");
  UsePdfPrinter(pdf, QPageLayout::Portrait);
  PrintPreviewPane* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Preview()->pageCount(), 1);
  EXPECT_FALSE(preview->NextButton()->isEnabled());
  EXPECT_FALSE(preview->PrevButton()->isEnabled());
  // The page shows the grid: blue lines and the red 0 dB line.
  const QImage shot = preview->Preview()->grab().toImage();
  int blue = 0, red = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 80 && c.green() < 80) ++blue;
      if (c.red() > 200 && c.blue() < 80 && c.green() < 80) ++red;
    }
  }
  EXPECT_GT(blue, 1000);
  EXPECT_GT(red, 100);
  // The close button's prompt: the frame's status bar while the pointer is on it, the page
  // once it leaves; and its tooltip.
  QPushButton* close = preview->CloseButton();
  EXPECT_EQ(close->toolTip().toStdString(), "ﾌﾟﾚﾋﾞｭｰのｷｬﾝｾﾙ");
  EXPECT_EQ(MessagePane(), "ﾍﾟｰｼﾞ 1");
  QStatusTipEvent tip(close->statusTip());
  QApplication::sendEvent(close, &tip);
  EXPECT_EQ(MessagePane(), "印刷ﾌﾟﾚﾋﾞｭｰ ﾓｰﾄﾞを閉じる");
  QStatusTipEvent left{QString()};
  QApplication::sendEvent(close, &left);
  EXPECT_EQ(MessagePane(), "ﾍﾟｰｼﾞ 1");
  close->click();
  ProcessEvents();
  EXPECT_EQ(PreviewPane(), nullptr);
  EXPECT_EQ(MessagePane(), "ﾚﾃﾞｨ");
  // Preview prints nothing.
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintingTest, PreviewTakesTheFramesClientAreaAndGivesItBack) {
  enum class Leave { kCloseButton, kEscape, kFrameClose };
  for (Leave leave : {Leave::kCloseButton, Leave::kEscape, Leave::kFrameClose}) {
    ASSERT_TRUE(StartApp());
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    // The middle one of three windows, maximized.
    MainFrame()->MDIActivate(Children()[1]);
    Children()[1]->SubWindow()->showMaximized();
    ProcessEvents();
    auto* main = qobject_cast<QMainWindow*>(MainFrame()->m_hWnd);
    const QString title = main->windowTitle();
    ASSERT_EQ(title.toStdString(), "Kest - [Kest2]");
    // The maximized window's icon and buttons stand in the menu bar.
    auto* menuBar = qobject_cast<QMenuBar*>(main->menuWidget());
    auto corners = [menuBar] {
      std::vector<bool> shown;
      for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
        QWidget* widget = menuBar->cornerWidget(corner);
        shown.push_back(widget != nullptr && widget->isVisible());
      }
      return shown;
    };
    ASSERT_EQ(corners(), (std::vector<bool>{true, true}));
    UsePdfPrinter(Path("frame.pdf"), QPageLayout::Portrait);
    PrintPreviewPane* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);

    // One window: the pane fills the client area between the top and the status bar, its
    // buttons at the top; menu bar, toolbar and document windows hidden.
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible()) shown.push_back(w);
    }
    EXPECT_EQ(shown, std::vector<QWidget*>{main});
    EXPECT_EQ(preview->window(), main);
    EXPECT_FALSE(main->menuWidget()->isVisible());
    EXPECT_FALSE(MainFrame()->m_wndToolBar.m_hWnd->isVisible());
    EXPECT_FALSE(MainFrame()->MdiArea()->isVisible());
    QWidget* status = MainFrame()->m_wndStatusBar.m_hWnd;
    ASSERT_TRUE(status->isVisible());
    const QRect pane(preview->mapTo(main, QPoint()), preview->size());
    EXPECT_EQ(pane, QRect(0, 0, main->width(), status->y()));
    EXPECT_EQ(preview->ButtonBar()->mapTo(main, QPoint()), QPoint());
    EXPECT_EQ(MessagePane(), "ﾍﾟｰｼﾞ 1");
    EXPECT_EQ(main->windowTitle(), title);
    std::vector<std::string> buttons;
    for (QPushButton* b : preview->ButtonBar()->findChildren<QPushButton*>()) {
      buttons.push_back(b->text().toStdString());
    }
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"印刷(&P)...", "次ﾍﾟｰｼﾞ(&N)", "前ﾍﾟｰｼﾞ(&V)", "2 ﾍﾟｰｼﾞ(&T)",
                                        "拡大(&I)", "縮小(&O)", "閉じる(&C)"}));
    // The frame's keys wait: Ctrl+N opens no window behind the preview, Alt+F and F10 no
    // menu of the hidden menu bar.
    QTest::keyClick(preview->Preview(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Children().size(), 3u);
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_F, Qt::AltModifier}, std::pair{Qt::Key_F10, Qt::NoModifier}}) {
      QTest::keyClick(preview->Preview(), key, modifiers);
      ProcessEvents(1);
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_EQ(menuBar->activeAction(), nullptr);
    }

    switch (leave) {
      case Leave::kCloseButton:
        preview->CloseButton()->click();
        break;
      case Leave::kEscape:
        QTest::keyClick(preview->Preview(), Qt::Key_Escape);
        break;
      case Leave::kFrameClose:
        // The close box leaves the preview, not the program.
        main->close();
        break;
    }
    ProcessEvents();
    EXPECT_EQ(PreviewPane(), nullptr);
    ASSERT_NE(MainFrame(), nullptr);
    EXPECT_TRUE(main->menuWidget()->isVisible());
    EXPECT_TRUE(MainFrame()->m_wndToolBar.m_hWnd->isVisible());
    EXPECT_TRUE(MainFrame()->MdiArea()->isVisible());
    EXPECT_EQ(MainFrame()->MDIGetActive(), Children()[1]);
    EXPECT_TRUE(Children()[1]->SubWindow()->isMaximized());
    EXPECT_EQ(corners(), (std::vector<bool>{true, true}));
    EXPECT_EQ(main->windowTitle(), title);
    EXPECT_EQ(MessagePane(), "ﾚﾃﾞｨ");
    StopApp();
  }
}

TEST_F(PrintingTest, PreviewZoomsByClickAndButtonsAndShowsTwoPages) {
  ASSERT_NE(StartView(640, 320), nullptr);
  UsePdfPrinter(Path("zoom.pdf"), QPageLayout::Portrait);
  PrintPreviewPane* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  auto* page = preview->Preview()->findChild<QGraphicsView*>();
  ASSERT_NE(page, nullptr);
  const QPoint middle = page->viewport()->rect().center();
  auto click = [&] {
    QTest::mouseClick(page->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    return preview->ZoomState();
  };
  EXPECT_EQ(preview->ZoomState(), PrintPreviewPane::kZoomOut);
  EXPECT_FALSE(preview->ZoomOutButton()->isEnabled());
  const double whole = preview->Preview()->zoomFactor();
  EXPECT_EQ(click(), PrintPreviewPane::kZoomMiddle);
  const double larger = preview->Preview()->zoomFactor();
  EXPECT_GT(larger, whole);
  EXPECT_EQ(click(), PrintPreviewPane::kZoomIn);
  EXPECT_GT(preview->Preview()->zoomFactor(), larger);
  EXPECT_FALSE(preview->ZoomInButton()->isEnabled());
  EXPECT_FALSE(preview->PagesButton()->isEnabled());
  EXPECT_EQ(click(), PrintPreviewPane::kZoomOut);
  EXPECT_DOUBLE_EQ(preview->Preview()->zoomFactor(), whole);
  preview->ZoomInButton()->click();
  EXPECT_EQ(preview->ZoomState(), PrintPreviewPane::kZoomMiddle);
  preview->ZoomOutButton()->click();
  EXPECT_EQ(preview->ZoomState(), PrintPreviewPane::kZoomOut);
  // Two pages and back; the view prints one, so the page pane still names one.
  preview->PagesButton()->click();
  EXPECT_EQ(preview->PagesButton()->text().toStdString(), "1 ﾍﾟｰｼﾞ(&T)");
  EXPECT_EQ(preview->Preview()->viewMode(), QPrintPreviewWidget::FacingPagesView);
  EXPECT_EQ(MessagePane(), "ﾍﾟｰｼﾞ 1");
  preview->PagesButton()->click();
  EXPECT_EQ(preview->PagesButton()->text().toStdString(), "2 ﾍﾟｰｼﾞ(&T)");
  preview->Close();
}

TEST_F(PrintingTest, PreviewScalesAWideWindowAsThePrintoutDoes) {
  ASSERT_NE(StartWideLinearGrid(952), nullptr);
  UsePdfPrinter(Path("wide-preview.pdf"), QPageLayout::Portrait);
  PrintPreviewPane* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  // The page at its own size: one preview pixel per printer pixel.
  MainFrame()->m_hWnd->resize(1200, 1400);
  preview->Preview()->setZoomFactor(1.0);
  QApplication::processEvents();
  const QImage shot = preview->Preview()->grab().toImage();
  preview->Close();
  const BlueLines lines = FindBlueLines(shot, 100);
  ASSERT_EQ(lines.columns.size(), 21u);
  // Where the page lies in the preview: its printable area begins 20 units left of the grid.
  const int printable = 794 - 2 * kMarginPixels;
  const int left = lines.columns.front() - static_cast<int>(printable * 20.0 / 760 + 0.5);
  ExpectScaledGrid(lines, left, printable, 2.0);
}

TEST_F(PrintingTest, PrintButtonOfThePreviewPrints) {
  ASSERT_NE(StartView(640, 320), nullptr);
  const QString pdf = Path("from-preview.pdf");
  UsePdfPrinter(pdf, QPageLayout::Portrait);
  PrintPreviewPane* preview = OpenPreview();
  ASSERT_NE(preview, nullptr);
  bool printed = false;
  WhenModalOpens([&printed](QWidget* modal) {
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    // The preview has given the frame back before the printing starts.
    EXPECT_TRUE(qobject_cast<QMainWindow*>(AfxGetMainWnd()->m_hWnd)->menuWidget()->isVisible());
    printed = true;
    dialog->accept();
  });
  preview->PrintButton()->click();
  EXPECT_TRUE(printed);
  EXPECT_EQ(PdfPageCount(pdf), 1);
  ProcessEvents();
  EXPECT_EQ(PreviewPane(), nullptr);
}

TEST_F(PrintingTest, PrintSetupChangesThePrinterThatPrintingUses) {
  ASSERT_NE(StartView(640, 320), nullptr);
  const QString pdf = Path("setup.pdf");
  QPrinter* printer = UsePdfPrinter(pdf, QPageLayout::Portrait);
  bool shown = false;
  WhenModalOpens([&shown](QWidget* modal) {
    auto* dialog = qobject_cast<QPageSetupDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
    ASSERT_NE(landscape, nullptr);
    shown = true;
    landscape->click();
    dialog->accept();
  });
  Command(ID_FILE_PRINT_SETUP);
  ASSERT_TRUE(shown);
  EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
  Command(ID_FILE_PRINT_DIRECT);
  const QImage page = RenderPdfPage(pdf, 96);
  EXPECT_GT(page.width(), page.height());
}

}  // namespace
