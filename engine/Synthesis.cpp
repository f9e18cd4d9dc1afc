// CKestView::SynthesizeBlock: the sine source through the cascade of resonance sections, 4000
// samples at 44100/s, continuing the phase and the section states of the previous block.
#include <cmath>
#include <optional>

#include "engine/Numbers.h"
#include "engine/ResonanceSection.h"
#include "view/KestView.h"

void CKestView::SynthesizeBlock(short* pBlock) {
  // Section 1 always takes part; sections 2 to 5 only while their point is enabled.
  std::optional<ResonanceSection> sections[kPoints];
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    if (nPoint != 1 && m_bPointEnable[P5First(nPoint)] != 1) continue;
    const int k = P1First(nPoint);
    sections[k].emplace(m_dPointInvQ[k], m_dPointOmega[k]);
    // A state that non-finite constants once made non-finite would stay so for good; it
    // starts again from rest as soon as the constants are finite again.
    if (sections[k]->IsFinite() && !(std::isfinite(m_dStateX[k]) && std::isfinite(m_dStateY[k]))) {
      m_dStateX[k] = 0.0;
      m_dStateY[k] = 0.0;
    }
  }

  const double twoPi = std::atan(1.0) * 8.0;
  const double delta = std::atan(1.0) * m_dWaveFreq * 8.0;
  for (int n = 0; n < kBlockSamples; ++n) {
    double v = std::sin(m_dPhase) * 10000.0;
    for (int k = 0; k < kPoints; ++k) {
      if (sections[k]) v = sections[k]->Step(m_dStateX[k], m_dStateY[k], v);
    }
    pBlock[n] = TruncateTo<short>(v);
    m_dPhase = delta / 44100.0 + m_dPhase;
    if (m_dPhase / twoPi > 1.0) m_dPhase = m_dPhase - twoPi;
  }
}
