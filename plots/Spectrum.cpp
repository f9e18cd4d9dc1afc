// The spectrum command: the impulse response of the section cascade at 40960 samples per
// second, 2048 samples through the FFT, and bins 0 to 1000 (0 to 20 kHz) in dB on the linear
// grid, 0 dB on the centre line.
#include <optional>

#include "engine/ResonanceSection.h"
#include "plots/LinearPlotFrame.h"
#include "plots/PlotCanvas.h"
#include "view/KestView.h"

void CKestView::OnFft() {
  // The sections of the sound, on the time base of 40960 samples per second; section 1 always
  // takes part, sections 2 to 5 while their point is enabled.
  std::optional<ResonanceSection> sections[kPoints];
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    if (nPoint != 1 && m_bPointEnable[P5First(nPoint)] != 1) continue;
    const int k = P1First(nPoint);
    sections[k].emplace(m_dPointInvQ[k], m_dPointOmegaFft[k]);
  }
  for (int k = 0; k < kPoints; ++k) {
    m_dStateX[k] = 0.0;
    m_dStateY[k] = 0.0;
  }
  for (int n = 0; n < kFftSize; ++n) {
    double v = n == 0 ? 1.0 : 0.0;
    for (int k = 0; k < kPoints; ++k) {
      if (sections[k]) v = sections[k]->Step(m_dStateX[k], m_dStateY[k], v);
    }
    m_dFftRe[n] = v;
    m_dFftIm[n] = 0.0;
  }
  ComputeFft();
  DrawSpectrum();
}

void CKestView::DrawSpectrum() {
  ShowEmptyPlot(this, PlotKind::Spectrum);
  LinearPlotFrame frame(this);
  double prevX = 0.0;
  double prevY = 0.0;
  for (int k = 0; k <= 1000; ++k) {
    const double level = m_sSpectrumDb[k];
    const double x = k * 12.0 / 4000.0;
    const double y = (1.0 - level * 0.01) * 10.0;
    if (k >= 1) DrawSpectrumSegment(prevX, prevY, x, y);
    prevX = x;
    prevY = y;
  }
}

void CKestView::DrawSpectrumSegment(double x0, double y0, double x1, double y1) {
  DrawPlotSegment(this, SegmentOrigin::Unscrolled, x0, y0, x1, y1);
}
