// The spectrum's impulse response, curve points and curve.
#include "plots/SpectrumCurve.h"

#include "engine/ResonanceCascade.h"
#include "plots/Fft2048.h"

// Prepares both ends of the spectrum: the response that goes into the transform, and the levels
// that come out of it as grid points.
void SimulateImpulseResponse(const PointArrays& points, double* re, double* im) {
  ResonanceCascade cascade = SpectrumCascade(points);
  for (int k = 0; k < kPoints; ++k) {
    points.stateX[k] = 0.0;
    points.stateY[k] = 0.0;
  }
  for (int n = 0; n < kFftSize; ++n) {
    // The pulse is written into re itself, since Process replaces its input by the output.
    re[n] = n == 0 ? 1.0 : 0.0;
    im[n] = 0.0;
  }
  cascade.Process(re, kFftSize);
}

GridPoint SpectrumGridPoint(int k, short level) {
  const double l = level;
  // Level 0 gives Y = 10, level 100 gives Y = 0.
  return GridPoint{k * 12.0 / 4000.0, (1.0 - l * 0.01) * 10.0};
}

std::vector<SpectrumPoint> SpectrumCurve(const short* levels) {
  std::vector<SpectrumPoint> curve;
  curve.reserve(kSpectrumLastBin + 1);
  for (int k = 0; k <= kSpectrumLastBin; ++k) {
    curve.push_back({k, k * kSpectrumBinHz, levels[k], SpectrumGridPoint(k, levels[k])});
  }
  return curve;
}
