// The shape of a resonance section from its peak: quality factor q and natural frequency f0
// of a unity-gain second-order low-pass whose magnitude peaks at the given frequency with the
// given linear gain. Shared by the derivation of a point and the frequency response plot.
#pragma once

struct PeakShape {
  double q;
  double f0;  // Hz
  double s;   // sqrt(1 - 1/G^2), the intermediate that q is formed from
  double r;   // peak frequency / f0
};

// A low-pass with gain 1 at 0 Hz cannot peak below 1: gains below 1 are shaped as 1 (q = 1,
// f0 = peakFreq * sqrt 2), which keeps every result finite.
PeakShape ShapeForPeak(double gain, double peakFreq);
