// A resonance section as the direct-form second-order filter with the same response from rest,
// for tools that take biquads:
//   y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]   (a0 = 1)
#pragma once

#include "engine/ResonanceSection.h"

struct DirectFormCoefficients {
  double b0;
  double b1;
  double b2;
  double a1;
  double a2;
};

// The poles are those of the step, rho e^(+-i theta). From rest, a unit pulse held for one
// sample gives h[n] = d[n] - d[n+1] with d[n] = rho^n (cos(n theta) + c/(2 kappa) sin(n theta)),
// the sampled step response of the low-pass; its transform has b0 = gy,
// b1 = rho^2 - rho (cos(theta) - c/(2 kappa) sin(theta)) and b2 = 0.
DirectFormCoefficients EquivalentDirectForm(const ResonanceSection& section);
