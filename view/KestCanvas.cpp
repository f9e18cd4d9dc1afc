// The canvas of CKestView: the mapping of the 760 x 640 logical surface onto the client width,
// the three grids, the replay of the stored polyline, the scroll sizes and the print hooks.
#include "view/KestCanvas.h"

#include "platform/gdi/DC.h"
#include "view/KestView.h"

// Repaints the view from stored state: OnDraw sets the mapping first, because grids and polyline
// are in logical coordinates, then draws the grid of each plot flag that is 1 and m_ptPlot over
// it. The scale follows the client width alone, so height never matters. The line helpers leave
// pen choice to their caller.
void ApplyCanvasMapping(CWnd* pWnd, CDC* pDC) {
  CRect rect;
  pWnd->GetClientRect(&rect);
  const int w = rect.right - rect.left;
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(kCanvasWidth, kCanvasHeight);
  // Multiplying first keeps the integer ratio: width 800 gives height 375, while 300 / 640 alone
  // is 0.
  pDC->SetViewportExt(w, w * 300 / 640);
}

void DrawCanvasLine(CDC* pDC, const CanvasLine& line) {
  pDC->MoveTo(line.from);
  pDC->LineTo(line.to);
}

void DrawPlotGrid(CDC* pDC, PlotKind kind) {
  for (const CanvasLine& line : PlotGridLines(kind)) DrawCanvasLine(pDC, line);
}

void CKestView::OnDraw(CDC* pDC) {
  ApplyCanvasMapping(this, pDC);
  CPen bluePen(PS_SOLID, 1, RGB(0, 0, 255));
  CPen redPen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&bluePen);
  if (m_bResponsePlot == 1) {
    DrawPlotGrid(pDC, PlotKind::Response);
    pDC->SelectObject(&redPen);
    DrawCanvasLine(pDC, ResponseZeroDbLine());
  }
  if (m_bWavePlot == 1) DrawPlotGrid(pDC, PlotKind::Wave);
  if (m_bSpectrumPlot == 1) DrawPlotGrid(pDC, PlotKind::Spectrum);
  // Blue is still selected here when the response plot is off.
  pDC->SelectObject(&redPen);
  // Guards element 0; a single point draws nothing.
  if (m_ptPlot.GetSize() >= 1) {
    pDC->MoveTo(m_ptPlot[0]);
    for (INT_PTR i = 1; i < m_ptPlot.GetSize(); ++i) pDC->LineTo(m_ptPlot[i]);
  }
  // GDI cannot delete the local pens while one is selected.
  pDC->SelectObject(pOldPen);
}

void CKestView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  SetScrollSizes(MM_TEXT, CSize(100, 100), sizeDefault, sizeDefault);
}

BOOL CKestView::OnPreparePrinting(CPrintInfo* pInfo) { return CView::OnPreparePrinting(pInfo); }

void CKestView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { CView::OnBeginPrinting(pDC, pInfo); }

void CKestView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) { CView::OnEndPrinting(pDC, pInfo); }
