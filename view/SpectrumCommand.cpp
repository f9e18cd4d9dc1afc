// The spectrum command: the impulse response of the section cascade at 40960 samples per
// second, 2048 samples through the FFT, and the curve of core/plots (bins 0 to 1000, 0 to
// 20 kHz, in dB) drawn on the linear grid, 0 dB on the centre line.
#include <vector>

#include "plots/SpectrumCurve.h"
#include "view/KestView.h"
#include "view/LinearPlotFrame.h"
#include "view/PlotCanvas.h"

void CKestView::OnFft() {
  SimulateImpulseResponse(Points(), m_dFftRe, m_dFftIm);
  ComputeFft();
  DrawSpectrum();
}

void CKestView::DrawSpectrum() {
  ShowEmptyPlot(this, PlotKind::Spectrum);
  LinearPlotFrame frame(this);
  const std::vector<SpectrumPoint> curve = SpectrumCurve(m_sSpectrumDb);
  for (std::size_t k = 1; k < curve.size(); ++k) {
    const GridPoint& prev = curve[k - 1].grid;
    const GridPoint& p = curve[k].grid;
    DrawSpectrumSegment(prev.x, prev.y, p.x, p.y);
  }
}

void CKestView::DrawSpectrumSegment(double x0, double y0, double x1, double y1) {
  DrawPlotSegment(this, SegmentOrigin::Unscrolled, x0, y0, x1, y1);
}
