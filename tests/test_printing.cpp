// Printing the view: the page printed to a PDF file (turned back into an image) against the
// canvas at the window's width, the print dialog, a printer that cannot start, print preview
// and print setup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/frames/FrameWnd.h"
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
  bool shown = false;
  WhenModalOpens([&shown](QWidget* modal) {
    auto* preview = dynamic_cast<PrintPreviewWindow*>(modal);
    ASSERT_NE(preview, nullptr);
    shown = true;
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
    // The close button's prompt: the status bar while the pointer is on it, and its tooltip.
    QPushButton* close = preview->CloseButton();
    EXPECT_EQ(close->toolTip().toStdString(), "ﾌﾟﾚﾋﾞｭｰのｷｬﾝｾﾙ");
    QStatusTipEvent tip(close->statusTip());
    QApplication::sendEvent(close, &tip);
    EXPECT_EQ(preview->StatusBar()->currentMessage().toStdString(), "印刷ﾌﾟﾚﾋﾞｭｰ ﾓｰﾄﾞを閉じる");
    close->click();
  });
  Command(ID_FILE_PRINT_PREVIEW);
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Preview prints nothing.
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintingTest, PreviewScalesAWideWindowAsThePrintoutDoes) {
  ASSERT_NE(StartWideLinearGrid(952), nullptr);
  UsePdfPrinter(Path("wide-preview.pdf"), QPageLayout::Portrait);
  QImage shot;
  WhenModalOpens([&shot](QWidget* modal) {
    auto* preview = dynamic_cast<PrintPreviewWindow*>(modal);
    if (preview != nullptr) {
      // The page at its own size: one preview pixel per printer pixel.
      preview->resize(1200, 1400);
      preview->Preview()->setZoomFactor(1.0);
      QApplication::processEvents();
      shot = preview->Preview()->grab().toImage();
    }
    static_cast<QDialog*>(modal)->reject();
  });
  Command(ID_FILE_PRINT_PREVIEW);
  ASSERT_FALSE(shot.isNull());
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
  bool printed = false;
  WhenModalOpens([&printed](QWidget* modal) {
    auto* preview = dynamic_cast<PrintPreviewWindow*>(modal);
    ASSERT_NE(preview, nullptr);
    preview->PrintButton()->click();
    WhenModalOpens([&printed](QWidget* next) {
      auto* dialog = qobject_cast<QPrintDialog*>(next);
      ASSERT_NE(dialog, nullptr);
      printed = true;
      dialog->accept();
    });
  });
  Command(ID_FILE_PRINT_PREVIEW);
  EXPECT_TRUE(printed);
  EXPECT_EQ(PdfPageCount(pdf), 1);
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
