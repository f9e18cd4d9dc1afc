// The canvas of CKestView: the mapping of the 760 x 640 logical surface onto the client width,
// the three grids, the replay of the stored polyline, the scroll sizes and the print hooks.
#include "view/KestCanvas.h"

#include <cmath>

#include "engine/Numbers.h"
#include "platform/gdi/DC.h"
#include "view/KestView.h"

// Draws the view in fixed logical coordinates and lets the mapping scale them to the client width,
// so the stored polyline fits a resized window without being computed again. OnDraw sets the
// mapping first, then draws the grid of the plot kind whose flag is 1, and last the polyline in
// red.
void ApplyCanvasMapping(CWnd* pWnd, CDC* pDC) {
  CRect rect;
  pWnd->GetClientRect(&rect);
  const int w = rect.right - rect.left;
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(kCanvasWidth, kCanvasHeight);
  pDC->SetViewportExt(w, w * 300 / 640);
}

void DrawLinearGrid(CDC* pDC) {
  for (int j = 0; j <= 20; ++j) {
    pDC->MoveTo(20, 30 * j + 20);
    pDC->LineTo(740, 30 * j + 20);
  }
  for (int j = 0; j <= 20; ++j) {
    // Multiplying before dividing keeps the step exact: 36 units, from 20 to 740.
    const int x = 720 * j / 20 + 20;
    pDC->MoveTo(x, 20);
    pDC->LineTo(x, 620);
  }
}

void CKestView::OnDraw(CDC* pDC) {
  ApplyCanvasMapping(this, pDC);
  CPen bluePen(PS_SOLID, 1, RGB(0, 0, 255));
  CPen redPen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&bluePen);
  if (m_bResponsePlot == 1) {
    for (int i = 0; i <= 19; ++i) {
      pDC->MoveTo(20, 30 * i + 20);
      pDC->LineTo(500, 30 * i + 20);
    }
    for (int d = 0; d <= 1; ++d) {
      for (int k = 1; k <= 10; ++k) {
        // Places the lines logarithmically, 240 units to a decade: k = 2 gives 72, so x is 92 in
        // the first decade and 332 in the second.
        const int t = TruncateTo<int>(std::log10(static_cast<double>(k)) * 240.0);
        const int x = d * 240 + t + 20;
        pDC->MoveTo(x, 20);
        pDC->LineTo(x, 620);
      }
    }
    pDC->SelectObject(&redPen);
    pDC->MoveTo(20, 170);
    pDC->LineTo(500, 170);
  }
  if (m_bWavePlot == 1) DrawLinearGrid(pDC);
  if (m_bSpectrumPlot == 1) DrawLinearGrid(pDC);
  pDC->SelectObject(&redPen);
  // An empty polyline has no first point to move to.
  if (m_ptPlot.GetSize() >= 1) {
    pDC->MoveTo(m_ptPlot[0]);
    for (INT_PTR i = 1; i < m_ptPlot.GetSize(); ++i) pDC->LineTo(m_ptPlot[i]);
  }
  // The local pens are destroyed on return and must not still be selected then.
  pDC->SelectObject(pOldPen);
}

void CKestView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  SetScrollSizes(MM_TEXT, CSize(100, 100), sizeDefault, sizeDefault);
}

BOOL CKestView::OnPreparePrinting(CPrintInfo* pInfo) { return CView::OnPreparePrinting(pInfo); }

void CKestView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { CView::OnBeginPrinting(pDC, pInfo); }

void CKestView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) { CView::OnEndPrinting(pDC, pInfo); }
