// The frequency response command: the sweep of core/plots (the summed magnitude in dB of the
// enabled points' sections at 181 frequencies from 100 Hz to 10 kHz) drawn on the logarithmic
// grid, the sweep's working values left in the view.
#include "plots/ResponseCurve.h"
#include "view/KestView.h"
#include "view/PlotCanvas.h"

void CKestView::OnFreqResponse() {
  ShowEmptyPlot(this, PlotKind::Response);
  m_dRespTopDb = kResponseScale.topDb;
  m_dRespDbPerRow = kResponseScale.dbPerRow;
  m_dRespStartFreq = kResponseScale.startFreq;
  m_dRespFreq = m_dRespStartFreq;
  const ResponseSweep sweep = SweepResponse(
      Points(), {m_dRespStartFreq, m_dRespTopDb, m_dRespDbPerRow}, m_dRespRe, m_dRespIm);
  for (const ResponsePoint& point : sweep.points) {
    m_dRespFreq = point.freq;
    AddResponsePoint(point.level);
  }
  m_dRespFreq = sweep.endFreq;
  m_dRespRe = sweep.re;
  m_dRespIm = sweep.im;
}

void CKestView::AddResponsePoint(double dLevel) {
  const GridPoint p =
      ResponseGridPoint(m_dRespFreq, dLevel, {m_dRespStartFreq, m_dRespTopDb, m_dRespDbPerRow});
  m_dRespX = p.x;
  m_dRespY = p.y;
  if (m_dRespStartFreq < m_dRespFreq) {
    DrawResponseSegment(m_dRespPrevX, m_dRespPrevY, m_dRespX, m_dRespY);
  }
  m_dRespPrevX = m_dRespX;
  m_dRespPrevY = m_dRespY;
}

void CKestView::DrawResponseSegment(double x0, double y0, double x1, double y1) {
  DrawPlotSegment(this, SegmentOrigin::Scrolled, x0, y0, x1, y1);
}
