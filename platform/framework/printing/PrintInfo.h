// CPrintInfo: what the print loop and print preview tell a view about the job in hand: the
// printer, the kind of job, the pages to print and the page being printed.
#pragma once

#include "platform/base/Geometry.h"

class QPrinter;

struct CPrintInfo {
  // A page count that is not known: the loop prints pages until the view says it is done.
  static constexpr UINT kUnknownMaxPage = 0xffff;

  QPrinter* m_pPrinter = nullptr;   // set by CView::DoPreparePrinting
  BOOL m_bDirect = FALSE;           // print without asking (ID_FILE_PRINT_DIRECT)
  BOOL m_bPreview = FALSE;          // the pages go to print preview
  BOOL m_bContinuePrinting = TRUE;  // cleared by OnPrepareDC after the last page
  UINT m_nCurPage = 1;
  CRect m_rectDraw;  // the printable area of the page, printer device units

  UINT GetMinPage() const { return m_nMinPage; }
  UINT GetMaxPage() const { return m_nMaxPage; }
  // The range chosen in the print dialog; all pages unless the user picked some.
  void SetPageRange(UINT nFromPage, UINT nToPage) {
    m_nFromPage = nFromPage;
    m_nToPage = nToPage;
  }
  UINT GetFromPage() const { return m_nFromPage != 0 ? m_nFromPage : m_nMinPage; }
  UINT GetToPage() const { return m_nToPage != 0 ? m_nToPage : m_nMaxPage; }

 private:
  UINT m_nMinPage = 1;
  UINT m_nMaxPage = kUnknownMaxPage;
  UINT m_nFromPage = 0;
  UINT m_nToPage = 0;
};
