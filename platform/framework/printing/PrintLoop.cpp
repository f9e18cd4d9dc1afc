// The print loop on a QPrinter.
#include "platform/framework/printing/PrintLoop.h"

#include <QPainter>
#include <QPrinter>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/docview/Document.h"
#include "platform/framework/docview/View.h"
#include "platform/framework/printing/PrintInfo.h"
#include "platform/gdi/DC.h"

bool PrintViewPages(CView* pView, QPrinter* pPrinter, CPrintInfo* pInfo) {
  // The job, and a PDF's Title and Creator, name the document and the program.
  if (CDocument* doc = pView->GetDocument()) {
    pPrinter->setDocName(QString::fromStdString(doc->GetTitle()));
  }
  if (const CWinApp* app = AfxGetApp(); app != nullptr && app->m_pszAppName != nullptr) {
    pPrinter->setCreator(QString::fromUtf8(app->m_pszAppName));
  }
  QPainter painter;
  if (!painter.begin(pPrinter)) return false;
  // The painter's origin is the top left of the printable area, in device units.
  const QRectF printable = pPrinter->pageRect(QPrinter::DevicePixel);
  // A view's picture is as wide as its client area. One wider than the printable area is
  // scaled down to that width, keeping its proportions: the DC's device unit grows, as on a
  // printer of a coarser resolution. A narrower one prints as wide as it shows.
  CRect client;
  pView->GetClientRect(&client);
  const double scale =
      client.Width() > printable.width() ? printable.width() / client.Width() : 1.0;
  painter.scale(scale, scale);
  CDC dc;
  dc.AttachPainter(&painter, TRUE, static_cast<int>(pPrinter->logicalDpiX() * scale),
                   static_cast<int>(pPrinter->logicalDpiY() * scale));
  const CRect drawRect(0, 0, static_cast<int>(printable.width() / scale),
                       static_cast<int>(printable.height() / scale));
  pView->OnBeginPrinting(&dc, pInfo);
  // A printer that cannot make copies itself (a PDF file) gets each copy of the range in turn;
  // preview shows one.
  const int copies =
      pInfo->m_bPreview || pPrinter->supportsMultipleCopies() ? 1 : pPrinter->copyCount();
  const UINT first = pInfo->GetFromPage();
  const UINT last = pInfo->GetToPage();
  bool started = false;
  for (int copy = 0; copy < copies; ++copy) {
    // A 64-bit count ends even when the range ends at the largest page number.
    for (unsigned long long page = first; page <= last; ++page) {
      pInfo->m_nCurPage = static_cast<UINT>(page);
      pInfo->m_rectDraw = drawRect;
      pInfo->m_bContinuePrinting = TRUE;
      pView->OnPrepareDC(&dc, pInfo);
      if (!pInfo->m_bContinuePrinting) break;
      if (started && !pPrinter->newPage()) break;
      started = true;
      pView->OnPrint(&dc, pInfo);
    }
  }
  pView->OnEndPrinting(&dc, pInfo);
  painter.end();
  return true;
}
