// The frequency response command: the summed magnitude in dB of the enabled points' sections
// at 181 frequencies from 100 Hz to 10 kHz, drawn on the logarithmic grid.
#include <cmath>

#include "plots/PlotCanvas.h"
#include "settings/PeakShape.h"
#include "view/KestView.h"

namespace {

// The level of a section that passes nothing. A point at 0 Hz is silent in the sound, and its
// level would be minus infinity, which as a coordinate would put the curve on the top line.
constexpr double kSilentSectionDb = -1000.0;

// The level in dB of point n's section at the sweep frequency. The parts of its denominator
// 1 - (f/f0)^2 + j (f/f0)/q stay in the view, unless the section is at 0 Hz and has none.
double SectionLevel(CKestView* pView, int nPoint) {
  const int i = CKestView::P5First(nPoint);
  const PeakShape shape = ShapeForPeak(pView->m_dPointGain[i], pView->m_dPointFreq[i]);
  if (!(shape.f0 > 0.0)) return kSilentSectionDb;
  const double f = pView->m_dRespFreq;
  pView->m_dRespRe = 1.0 - (f / shape.f0) * (f / shape.f0);
  pView->m_dRespIm = (1.0 / shape.q) * f / shape.f0;
  const double level = (-10.0) * std::log10(pView->m_dRespIm * pView->m_dRespIm +
                                            pView->m_dRespRe * pView->m_dRespRe);
  // A natural frequency so low that f/f0 overflows is silence as well.
  return std::isfinite(level) ? level : kSilentSectionDb;
}

}  // namespace

void CKestView::OnFreqResponse() {
  ShowEmptyPlot(this, PlotKind::Response);
  m_dRespTopDb = 50.0;
  m_dRespDbPerRow = 10.0;
  m_dRespStartFreq = 100.0;
  m_dRespFreq = m_dRespStartFreq;
  do {
    double level = 0.0;
    for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
      if (m_bPointEnable[P5First(nPoint)] == 1) level = level + SectionLevel(this, nPoint);
    }
    AddResponsePoint(level);
    // 10 Hz steps up to 990 Hz, then 100 Hz steps from 1000 Hz: 90 points per decade.
    if (m_dRespFreq < 1000.0) {
      m_dRespFreq = m_dRespFreq + 10.0;
    } else {
      m_dRespFreq = m_dRespFreq + 100.0;
    }
  } while (m_dRespFreq < 10100.0);
}

void CKestView::AddResponsePoint(double dLevel) {
  m_dRespX = std::log10(m_dRespFreq / m_dRespStartFreq);
  m_dRespY = (m_dRespTopDb - dLevel) / m_dRespDbPerRow;
  if (m_dRespStartFreq < m_dRespFreq) {
    DrawResponseSegment(m_dRespPrevX, m_dRespPrevY, m_dRespX, m_dRespY);
  }
  m_dRespPrevX = m_dRespX;
  m_dRespPrevY = m_dRespY;
}

void CKestView::DrawResponseSegment(double x0, double y0, double x1, double y1) {
  DrawPlotSegment(this, SegmentOrigin::Scrolled, x0, y0, x1, y1);
}
