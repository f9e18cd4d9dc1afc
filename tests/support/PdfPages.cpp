// Test support: PDF printing and pdfinfo and pdftoppm.
#include "tests/support/PdfPages.h"

#include <QPrinter>
#include <QProcess>

#include "platform/framework/app/WinApp.h"

// Points the application's printer at a PDF file and reads the result back through the
// command-line tools pdfinfo and pdftoppm. The printer is the application's own, so the settings
// made here stay on it for later print jobs. The readers wait up to 30 seconds for their tool and
// return an empty value when it fails.
QPrinter* UsePdfPrinter(const QString& file, QPageLayout::Orientation orientation) {
  QPrinter* printer = AfxGetApp()->Printer();
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(file);
  printer->setCopyCount(1);
  constexpr double m = kPdfMarginPoints;
  printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(m, m, m, m),
                                     QPageLayout::Point));
  return printer;
}

QString PdfInfoField(const QString& pdf, const QString& field) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
  if (!info.waitForFinished(30000) || info.exitCode() != 0) return {};
  // The colon makes the match exact: "Page" does not pick up the line "Pages:".
  const QString key = field + ':';
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
    if (line.startsWith(key)) return line.mid(key.size()).trimmed();
  }
  return {};
}

int PdfPageCount(const QString& pdf) {
  const QString pages = PdfInfoField(pdf, QStringLiteral("Pages"));
  return pages.isEmpty() ? -1 : pages.toInt();
}

QImage RenderPdfPage(const QString& pdf, int dpi) {
  // With -singlefile the tool adds only the extension, so a.pdf becomes a.pdf.page.ppm, next to
  // the PDF.
  const QString prefix = pdf + QStringLiteral(".page");
  QProcess render;
  render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
  if (!render.waitForFinished(30000) || render.exitCode() != 0) return {};
  // A file that cannot be loaded gives a null image, which stays null through the conversion.
  return QImage(prefix + QStringLiteral(".ppm")).convertToFormat(QImage::Format_RGB32);
}
