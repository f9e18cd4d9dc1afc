// CKestView::DerivePoint: a point's linear gain, 1/q and angular frequencies per sample at the
// playback rate (44100/s) and at the spectrum's simulation rate (40960/s).
#include <cmath>

#include "settings/PeakShape.h"
#include "view/KestView.h"

void CKestView::DerivePoint(int nPoint) {
  const double dB = m_dPointGainDb[P5First(nPoint)];
  const double fp = m_dPointFreq[P5First(nPoint)];
  const double G = std::pow(10.0, dB / 20.0);
  m_dPointGain[P5First(nPoint)] = G;
  const PeakShape shape = ShapeForPeak(G, fp);
  m_dPointInvQ[P1First(nPoint)] = 1.0 / shape.q;
  m_dPointOmega[P1First(nPoint)] = std::atan(1.0) * shape.f0 * 8.0 / 44100.0;
  m_dPointOmegaFft[P1First(nPoint)] = std::atan(1.0) * shape.f0 * 8.0 / 40960.0;
}
