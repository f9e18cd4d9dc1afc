// Test support for printing: the application's printer aimed at a PDF file, and the pages of a
// PDF file counted and turned back into an image without smoothing (poppler-utils).
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>

class QPrinter;

// The margin of the pages that UsePdfPrinter sets: half an inch.
inline constexpr double kPdfMarginPoints = 36.0;

// The application's printer, printing to a PDF file on A4 with half-inch margins.
QPrinter* UsePdfPrinter(const QString& file, QPageLayout::Orientation orientation);
// A field of pdfinfo's report ("Title", "Creator"); empty if the file or field is missing.
QString PdfInfoField(const QString& pdf, const QString& field);
// The number of pages of a PDF file; -1 if it cannot be read.
int PdfPageCount(const QString& pdf);
// The first page at this many dots per inch; null if it cannot be rendered.
QImage RenderPdfPage(const QString& pdf, int dpi);
