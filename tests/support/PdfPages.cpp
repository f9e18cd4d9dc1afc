// Test support: PDF printing and pdfinfo and pdftoppm.
#include "tests/support/PdfPages.h"

#include <QPrinter>
#include <QProcess>

#include "platform/framework/app/WinApp.h"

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

int PdfPageCount(const QString& pdf) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  if (!info.waitForFinished(30000)) return -1;
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  }
  return -1;
}

QImage RenderPdfPage(const QString& pdf, int dpi) {
  const QString prefix = pdf + QStringLiteral(".page");
  QProcess render;
  render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
  if (!render.waitForFinished(30000) || render.exitCode() != 0) return {};
  return QImage(prefix + QStringLiteral(".ppm")).convertToFormat(QImage::Format_RGB32);
}
