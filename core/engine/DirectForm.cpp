// The direct-form coefficients of a resonance section.
#include "engine/DirectForm.h"

#include <cmath>

// Turns the section's constants into a biquad; a natural frequency of 0 gives b0 = b1 = 0, a1 = -2
// and a2 = 1, silent from rest.
DirectFormCoefficients EquivalentDirectForm(const ResonanceSection& section) {
  const double rho = section.Rho();
  const double cosT = std::cos(section.Theta());
  const double sinT = std::sin(section.Theta());
  const double beta = section.InvQ() / (section.Kappa() * 2.0);
  return DirectFormCoefficients{section.Gy(), rho * rho - rho * (cosT - beta * sinT), 0.0,
                                -2.0 * rho * cosT, rho * rho};
}
