// The derivation of a resonance point's coefficients from its peak frequency and gain.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/SimulatorState.h"
#include "settings/PeakShape.h"
#include "settings/PointDerivation.h"

namespace {

// Checks how a point's peak frequency and gain in decibels turn into a linear gain, an inverse Q
// and two angular frequencies. DeriveOne covers the whole path: it writes the inputs into a fresh
// SimulatorState, runs DeriveCoefficients and reads the results from the same object. Other tests
// call ShapeForPeak directly with a linear gain, and Magnitude evaluates the section's response
// from that shape, so the resulting peak can be held against the entered one.
const double kSqrt2 = std::sqrt(2.0);
const double kTwoPi = std::atan(1.0) * 8.0;

// Both angular frequencies come from one f0: omega is 2 pi f0 / 44100 and omegaFft is 2 pi f0 /
// 40960.
struct Derived {
  double gain, invQ, omega, omegaFft;
};

// Point 2 starts with omegas of 0, so a derivation that wrote nothing would fail for a nonzero
// frequency. Frequency and gain are indexed through P5First, the derived values through P1First.
Derived DeriveOne(double freq, double gainDb, int nPoint = 2) {
  auto sim = std::make_unique<SimulatorState>();
  sim->m_dPointFreq[P5First(nPoint)] = freq;
  sim->m_dPointGainDb[P5First(nPoint)] = gainDb;
  DeriveCoefficients(sim->Points(), nPoint);
  return {sim->m_dPointGain[P5First(nPoint)], sim->m_dPointInvQ[P1First(nPoint)],
          sim->m_dPointOmega[P1First(nPoint)], sim->m_dPointOmegaFft[P1First(nPoint)]};
}

// Magnitude of 1 / (1 - (f/f0)^2 + j (f/f0)/q), the unity-gain low-pass of the section.
double Magnitude(const PeakShape& shape, double f) {
  // At f = f0, w is 1, the first term vanishes and the result is q. f0 must not be 0.
  const double w = f / shape.f0;
  return 1.0 / std::sqrt((1.0 - w * w) * (1.0 - w * w) + (w / shape.q) * (w / shape.q));
}

}  // namespace

TEST(Derivation, DefaultPointOne) {
  auto sim = std::make_unique<SimulatorState>();
  const double G = sim->m_dPointGain[P5First(1)];
  const PeakShape shape = ShapeForPeak(G, 1000.0);
  EXPECT_NEAR(G, std::sqrt(10.0), 1e-12);
  EXPECT_NEAR(shape.s, 0.949, 0.0005);
  EXPECT_NEAR(shape.q, 3.07, 0.005);
  EXPECT_NEAR(shape.r, 0.973, 0.0005);
  EXPECT_NEAR(shape.f0 / 1000.0, 1.028, 0.0005);
  EXPECT_NEAR(sim->m_dPointInvQ[0], 0.326, 0.0005);
  // Exact on purpose: the state must hold the very quotient that ShapeForPeak's q gives.
  EXPECT_EQ(sim->m_dPointInvQ[0], 1.0 / shape.q);
  EXPECT_NEAR(sim->m_dPointOmega[0], 0.146, 0.0005);
  EXPECT_NEAR(sim->m_dPointOmegaFft[0], 0.158, 0.0005);
}

TEST(Derivation, NewWindowDerivesEveryDefaultPoint) {
  auto sim = std::make_unique<SimulatorState>();
  for (int nPoint = 2; nPoint <= kPoints; ++nPoint) {
    SCOPED_TRACE(nPoint);
    EXPECT_EQ(sim->m_dPointGain[P5First(nPoint)], 1.0);
    EXPECT_EQ(sim->m_dPointInvQ[P1First(nPoint)], 1.0);
    EXPECT_EQ(sim->m_dPointOmega[P1First(nPoint)], 0.0);
    EXPECT_EQ(sim->m_dPointOmegaFft[P1First(nPoint)], 0.0);
  }
}

TEST(Derivation, KnownPoints) {
  struct Case {
    double freq, gainDb;
    double gain, gainTol;
    double q, qTol;
    double f0, f0Tol;
  };
  const Case cases[] = {
      {1000.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1000.0 * kSqrt2, 1e-9},
      {1000.0, 50.0, 316.2278, 1e-4, 305.0, 0.5, 1000.0015, 0.0015},
      {500.0, 20.0, 10.0, 1e-12, 9.66, 0.005, 501.0, 0.5},
      {0.0, 10.0, 3.16228, 1e-5, 3.07, 0.005, 0.0, 0.0},
      {10000.0, 50.0, 316.2278, 1e-4, 305.0, 0.5, 10000.015, 0.015},
      // Below 0 dB the gain is kept but the section is shaped as a 0 dB one.
      {1000.0, -20.0, 0.1, 1e-15, 1.0, 0.0, 1000.0 * kSqrt2, 1e-9},
      {2000.0, -50.0, 0.00316228, 1e-8, 1.0, 0.0, 2000.0 * kSqrt2, 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.freq << " Hz, " << c.gainDb << " dB");
    const Derived d = DeriveOne(c.freq, c.gainDb);
    EXPECT_NEAR(d.gain, c.gain, c.gainTol);
    EXPECT_NEAR(1.0 / d.invQ, c.q, c.qTol);
    // At 500 Hz and 20 dB, f0 is about 501 Hz and omega about 0.0714. The added 1e-15 leaves room
    // for rounding where the f0 tolerance is 0.
    EXPECT_NEAR(d.omega, kTwoPi * c.f0 / 44100.0, kTwoPi * c.f0Tol / 44100.0 + 1e-15);
    EXPECT_NEAR(d.omegaFft, kTwoPi * c.f0 / 40960.0, kTwoPi * c.f0Tol / 40960.0 + 1e-15);
    EXPECT_GT(d.invQ, 0.0);
    EXPECT_LE(d.invQ, 1.0);
  }
  const Derived high = DeriveOne(1000.0, 50.0);
  EXPECT_NEAR(high.invQ, 0.00327, 0.000005);
}

TEST(Derivation, SectionPeaksAtTheEnteredFrequencySlightlyBelowTheEnteredGain) {
  struct Case {
    double freq, gainDb;
  };
  // About 0.15 dB below at 10 dB, growing to about 0.3 dB at 50 dB.
  const Case cases[] = {
      {1000.0, 10.0}, {500.0, 20.0}, {3000.0, 35.0}, {1000.0, 50.0}, {50.0, 42.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.freq << " Hz, " << c.gainDb << " dB");
    const PeakShape shape = ShapeForPeak(std::pow(10.0, c.gainDb / 20.0), c.freq);
    const double peak = Magnitude(shape, c.freq);
    EXPECT_GT(peak, Magnitude(shape, c.freq * (1.0 - 1e-4)));
    EXPECT_GT(peak, Magnitude(shape, c.freq * (1.0 + 1e-4)));
    const double deficit = c.gainDb - 20.0 * std::log10(peak);
    EXPECT_GT(deficit, 0.14);
    EXPECT_LT(deficit, 0.31);
  }
}

// With q = 1 this low-pass peaks at f0 * sqrt(1 - 1/2), so a 1000 Hz peak needs an f0 of about
// 1414.2 Hz. The gain 0.999 tests the limit from just below.
TEST(Derivation, GainsBelowOneAreShapedAsOne) {
  for (double gain : {0.999, 0.5, 0.1, 0.00316}) {
    SCOPED_TRACE(gain);
    const PeakShape shape = ShapeForPeak(gain, 1000.0);
    EXPECT_EQ(shape.s, 0.0);
    EXPECT_EQ(shape.q, 1.0);
    EXPECT_EQ(shape.r, std::sqrt(0.5));
    EXPECT_EQ(shape.f0, 1000.0 / std::sqrt(0.5));
  }
}
