// The cascade's choice of sections and its recovery from non-finite states.
#include "engine/ResonanceCascade.h"

#include <cmath>

// Forms the constants of the sections that take part and keeps pointers to the caller's state
// arrays, which must outlive the cascade. A later change of an enable flag or coefficient is seen
// only by a newly built cascade.
ResonanceCascade::ResonanceCascade(const PointArrays& points, const double* omega)
    : m_stateX(points.stateX), m_stateY(points.stateY) {
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    if (nPoint != 1 && points.enable[P5First(nPoint)] != 1) continue;
    const int k = P1First(nPoint);
    m_sections[k].emplace(points.invQ[k], omega[k]);
  }
}

void ResonanceCascade::RestartNonFiniteStates() {
  for (int k = 0; k < kPoints; ++k) {
    // With constants still non-finite the next step would spoil a cleared state again, so it is
    // left alone.
    if (!m_sections[k] || !m_sections[k]->IsFinite()) continue;
    if (!(std::isfinite(m_stateX[k]) && std::isfinite(m_stateY[k]))) {
      m_stateX[k] = 0.0;
      m_stateY[k] = 0.0;
    }
  }
}

const ResonanceSection* ResonanceCascade::SectionOf(int nPoint) const {
  const std::optional<ResonanceSection>& section = m_sections[P1First(nPoint)];
  return section ? &*section : nullptr;
}

ResonanceCascade SoundCascade(const PointArrays& points) {
  return ResonanceCascade(points, points.omega);
}

ResonanceCascade SpectrumCascade(const PointArrays& points) {
  return ResonanceCascade(points, points.omegaFft);
}
