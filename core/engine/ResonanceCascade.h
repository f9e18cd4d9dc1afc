// The cascade of resonance sections that the sound and the spectrum run: section 1 always,
// sections 2 to 5 while their point is enabled, applied in that order. The constants are
// formed once when the cascade is built; each section steps on its state in the caller's
// arrays, so consecutive cascades over the same arrays continue one signal.
#pragma once

#include <optional>

#include "engine/Points.h"
#include "engine/ResonanceSection.h"

class ResonanceCascade {
 public:
  // The sections of points' coefficients at one time base: 1/q from points.invQ, the angular
  // frequency from omega (points.omega for the sound, points.omegaFft for the spectrum).
  ResonanceCascade(const PointArrays& points, const double* omega);

  // One sample: u through every section that takes part, section 1 first, each state
  // advanced; returns the last section's output.
  double Step(double u) {
    for (int k = 0; k < kPoints; ++k) {
      if (m_sections[k]) u = m_sections[k]->Step(m_stateX[k], m_stateY[k], u);
    }
    return u;
  }

  // n samples in place, each replaced by the cascade's output for it.
  void Process(double* signal, int n) {
    for (int i = 0; i < n; ++i) signal[i] = Step(signal[i]);
  }

  // A state that non-finite constants once made non-finite would stay so for good: each
  // section whose constants are finite again and whose state is not starts again from rest.
  void RestartNonFiniteStates();

  // Point n's section (1 to 5), or nothing when it does not take part.
  const ResonanceSection* SectionOf(int nPoint) const;

 private:
  std::optional<ResonanceSection> m_sections[kPoints];  // point 1 first
  double* m_stateX;
  double* m_stateY;
};

// The cascade of the sound, at 44100 samples per second, and that of the spectrum, at 40960.
ResonanceCascade SoundCascade(const PointArrays& points);
ResonanceCascade SpectrumCascade(const PointArrays& points);
