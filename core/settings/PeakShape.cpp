// q and f0 from a peak gain and frequency, each step in the order the derivation gives it.
#include "settings/PeakShape.h"

#include <cmath>

PeakShape ShapeForPeak(double gain, double peakFreq) {
  const double g = gain < 1.0 ? 1.0 : gain;
  const double s = std::sqrt(1.0 - 1.0 / (g * g));
  // Not the exact inverse of the peak-gain relation: the section peaks slightly below g.
  const double q = (g * std::sqrt(1.0 + s / 2.0) + g * std::sqrt(1.0 - s / 2.0)) / 2.0;
  const double r = std::sqrt(1.0 - 1.0 / (q * q * 2.0));
  return PeakShape{q, peakFreq / r, s, r};
}
