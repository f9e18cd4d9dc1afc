// The grid and red centre line of the waveform and spectrum commands.
#include "view/LinearPlotFrame.h"

#include "view/KestCanvas.h"
#include "view/KestView.h"

LinearPlotFrame::LinearPlotFrame(CKestView* pView) : m_dc(pView) {
  pView->CScrollView::OnPrepareDC(&m_dc, nullptr);
  ApplyCanvasMapping(pView, &m_dc);
  m_pOldPen = m_dc.SelectObject(&m_bluePen);
  DrawPlotGrid(&m_dc, PlotKind::Wave);
  m_dc.SelectObject(&m_redPen);
  DrawCanvasLine(&m_dc, CentreLine());
}

LinearPlotFrame::~LinearPlotFrame() { m_dc.SelectObject(m_pOldPen); }
