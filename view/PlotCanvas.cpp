// The plot commands' shared drawing: the empty plot and a segment.
#include "view/PlotCanvas.h"

#include "platform/framework/window/ClientDC.h"
#include "plots/GridPoint.h"
#include "view/KestCanvas.h"
#include "view/KestView.h"

// Sets all three flags on each call, so exactly one plot kind is current. The polyline is emptied
// before UpdateWindow forces the paint, which therefore precedes any segment the command draws.
void ShowEmptyPlot(CKestView* pView, PlotKind kind) {
  pView->m_bResponsePlot = kind == PlotKind::Response ? 1 : 0;
  pView->m_bWavePlot = kind == PlotKind::Wave ? 1 : 0;
  pView->m_bSpectrumPlot = kind == PlotKind::Spectrum ? 1 : 0;
  pView->m_ptPlot.RemoveAll();
  pView->Invalidate(TRUE);
  pView->UpdateWindow();
}

void DrawPlotSegment(CKestView* pView, SegmentOrigin origin, double x0, double y0, double x1,
                     double y1) {
  CClientDC dc(pView);
  if (origin == SegmentOrigin::Scrolled) pView->CScrollView::OnPrepareDC(&dc, nullptr);
  ApplyCanvasMapping(pView, &dc);
  CPen redPen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* pOldPen = dc.SelectObject(&redPen);
  const CPoint start = GridToCanvas(x0, y0);
  dc.MoveTo(start);
  // Both ends are stored, so joints appear twice: 4000 waveform samples give 3999 segments and
  // 7998 points.
  pView->m_ptPlot.Add(start);
  const CPoint end = GridToCanvas(x1, y1);
  dc.LineTo(end);
  pView->m_ptPlot.Add(end);
  // redPen is destroyed before dc, so it must be deselected first.
  dc.SelectObject(pOldPen);
}
