// The signal engine's arithmetic: the double-to-integer conversion, the resonance section, the
// cascade and the block synthesis of the sine source through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/BlockSynthesis.h"
#include "engine/DirectForm.h"
#include "engine/Numbers.h"
#include "engine/ResonanceCascade.h"
#include "engine/ResonanceSection.h"
#include "engine/SimulatorState.h"
#include "settings/PointDerivation.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kBlock = kBlockSamples;
using Block = std::vector<short>;

std::unique_ptr<SimulatorState> NewState() { return std::make_unique<SimulatorState>(); }

// Synthesizes one block and moves the state on: the phase and the section states are left where
// the block ended, so a second call continues the signal.
Block Synthesize(SimulatorState& sim) {
  Block block(kBlock);
  SynthesizeSamples(sim.Points(), sim.m_dWaveFreq, sim.m_dPhase, block.data(), kBlock);
  return block;
}

// Enters a point as an accepted settings dialog would and derives its coefficients.
void SetPoint(SimulatorState& sim, int nPoint, double freq, double gainDb) {
  sim.m_bPointEnable[P5First(nPoint)] = 1;
  sim.m_dPointFreq[P5First(nPoint)] = freq;
  sim.m_dPointGainDb[P5First(nPoint)] = gainDb;
  // Comes last, as the coefficients follow from the frequency and gain stored above. The section's
  // x and y are not reset here.
  DeriveCoefficients(sim.Points(), nPoint);
}

// The cascade's output values before conversion, sample by sample: the sine source through the
// sound's cascade, from the state's coefficients, states and phase (which are left untouched).
std::vector<double> ReferenceOutput(const SimulatorState& sim, int nSamples) {
  // The cascade steps the states of the object its Points() came from. Working on a copy keeps sim
  // as it was, and the copy must live as long as the cascade.
  SimulatorState copy = sim;
  ResonanceCascade cascade = SoundCascade(copy.Points());
  const double twoPi = std::atan(1.0) * 8.0;
  double phase = sim.m_dPhase;
  std::vector<double> out;
  for (int n = 0; n < nSamples; ++n) {
    out.push_back(cascade.Step(std::sin(phase) * 10000.0));
    // The sine is taken before the phase moves, so the first sample belongs to the starting phase.
    // Keep the order of the operations: tests compare truncated samples exactly, and a different
    // rounding could carry a value across an integer.
    phase = std::atan(1.0) * sim.m_dWaveFreq * 8.0 / 44100.0 + phase;
    // One subtraction is enough while the step stays below a full turn. A phase of exactly two pi
    // gives 1.0 and is left alone.
    if (phase / twoPi > 1.0) phase = phase - twoPi;
  }
  return out;
}

}  // namespace

TEST(Numbers, TruncatesTowardZeroAndKeepsTheLowBits) {
  // One input and its expected result at 16, 32 and 64 bits.
  struct Case {
    double v;
    short sample;
    int coordinate;
    std::int64_t wide;
  };
  const double twoPow63 = std::ldexp(1.0, 63);
  // The fraction is dropped first and the low bits are kept: 70000.9 becomes 70000, and 70000 -
  // 65536 = 4464 as a short. The largest double below 2^63 is 2^63 - 1024, whose low bits read as
  // -1024. Magnitudes from 2^63 up, NaN and the infinities give 0 at every width.
  const Case cases[] = {
      {0.0, 0, 0, 0},
      {-0.0000001, 0, 0, 0},
      {14.99, 14, 14, 14},
      {9.84, 9, 9, 9},
      {-9.16, -9, -9, -9},
      {32767.9, 32767, 32767, 32767},
      {32768.0, -32768, 32768, 32768},
      {-32769.5, 32767, -32769, -32769},
      {70000.9, 4464, 70000, 70000},
      {-70000.9, -4464, -70000, -70000},
      {65541.5, 5, 65541, 65541},
      {2147483648.0, 0, -2147483647 - 1, 2147483648LL},
      {std::ldexp(1.0, 40) + 65536.0 * 3 + 7.5, 7, 196615, (1LL << 40) + 196615},
      {std::nextafter(twoPow63, 0.0), -1024, -1024, 9223372036854774784LL},
      {-std::nextafter(twoPow63, 0.0), 1024, 1024, -9223372036854774784LL},
      {twoPow63, 0, 0, 0},
      {-twoPow63, 0, 0, 0},
      {1e300, 0, 0, 0},
      {kNaN, 0, 0, 0},
      {kInf, 0, 0, 0},
      {-kInf, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(TruncateTo<short>(c.v), c.sample);
    EXPECT_EQ(TruncateTo<int>(c.v), c.coordinate);
    EXPECT_EQ(TruncateTo<std::int64_t>(c.v), c.wide);
  }
}

TEST(ResonanceSection, AtZeroFrequencyHoldsItsStateAndTakesNoInput) {
  const ResonanceSection section(0.326, 0.0);
  EXPECT_EQ(section.Theta(), 0.0);
  EXPECT_EQ(section.Rho(), 1.0);
  EXPECT_EQ(section.Gx(), 0.0);
  EXPECT_EQ(section.Gy(), 0.0);
  double x = 0.25, y = -3.5;
  // The output is the section's y, which keeps its value although the input is 10000.
  EXPECT_EQ(section.Step(x, y, 10000.0), -3.5);
  EXPECT_EQ(x, 0.25);
}

TEST(ResonanceSection, PassesAConstantInputWithGainOne) {
  const ResonanceSection section(0.326, 0.146);
  double x = 0.0, y = 0.0, out = 0.0;
  // The transient shrinks by exp(-c*A/2) per sample, here about exp(-0.0238). After 20000 samples
  // nothing measurable of it is left.
  for (int n = 0; n < 20000; ++n) out = section.Step(x, y, 1234.5);
  EXPECT_NEAR(out, 1234.5, 1e-9);
  EXPECT_NEAR(x, 1234.5 * 0.326, 1e-9);  // the rest point of dx/dt = -y + u, dy/dt = x - c*y
}

TEST(ResonanceSection, FiniteOnlyForFiniteCoefficientsInRange) {
  EXPECT_TRUE(ResonanceSection(1.0, 2.01).IsFinite());
  EXPECT_TRUE(ResonanceSection(0.00327, 0.0).IsFinite());
  EXPECT_FALSE(ResonanceSection(kNaN, 0.1).IsFinite());
  EXPECT_FALSE(ResonanceSection(0.3, kNaN).IsFinite());
  EXPECT_FALSE(ResonanceSection(0.3, kInf).IsFinite());
  // The value is finite but out of range: with c = 2.5, 1 - c*c/4 is -0.5625 and has no real
  // square root.
  EXPECT_FALSE(ResonanceSection(2.5, 0.1).IsFinite());
}

TEST(ResonanceSection, ImpulseResponseIsTheSampledStepResponseOfItsTwoPoleLowPass) {
  // A unit pulse held over the first sample, from rest, gives h[n] = S((n+1) A) - S(n A), S the
  // step response of y'' + c y' + y = u in time units of 1/w0; its transform has the poles
  // rho e^(+-i theta). The direct form that stands for the section gives the same response.
  const auto stepResponse = [](long double c, long double t) {
    const long double kappa = std::sqrt(1.0L - c * c / 4.0L);
    return 1.0L - std::exp(-c * t / 2.0L) *
                      (std::cos(kappa * t) + c / (2.0L * kappa) * std::sin(kappa * t));
  };
  // The damping runs from almost none to just under the limit of 2, and the angle per sample up to
  // 3.0, just below pi.
  const struct {
    double c, A;
  } cases[] = {{0.326, 0.146}, {0.00327, 0.1425}, {1.0, 0.2015},
               {1.0, 2.01},    {1.9, 0.05},       {0.5, 3.0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "c " << k.c << " A " << k.A);
    const ResonanceSection section(k.c, k.A);
    const DirectFormCoefficients df = EquivalentDirectForm(section);
    std::vector<long double> expected;
    long double peak = 0.0L;
    for (int n = 0; n < 2048; ++n) {
      expected.push_back(stepResponse(k.c, (n + 1) * static_cast<long double>(k.A)) -
                         stepResponse(k.c, n * static_cast<long double>(k.A)));
      peak = std::max(peak, std::abs(expected.back()));
    }
    // Relative to the largest sample, since the size of the response differs greatly between the
    // cases.
    const double tolerance = static_cast<double>(peak) * 1e-10;
    double x = 0.0, y = 0.0;
    double in1 = 0.0, in2 = 0.0, out1 = 0.0, out2 = 0.0;
    for (int n = 0; n < 2048; ++n) {
      const double u = n == 0 ? 1.0 : 0.0;
      const double h = static_cast<double>(expected[n]);
      ASSERT_NEAR(section.Step(x, y, u), h, tolerance) << "section, sample " << n;
      // The feedback terms are subtracted, so a1 and a2 carry the signs they have in the
      // denominator.
      const double out = df.b0 * u + df.b1 * in1 + df.b2 * in2 - df.a1 * out1 - df.a2 * out2;
      ASSERT_NEAR(out, h, tolerance) << "direct form, sample " << n;
      // The older value must be moved on before the newer one replaces it.
      in2 = in1;
      in1 = u;
      out2 = out1;
      out1 = out;
    }
  }
}

TEST(ResonanceCascade, StepsSection1AndTheEnabledSectionsInTurnSection1First) {
  // Every section differs and none is at rest, so any other choice or order of sections gives
  // other outputs and states from the first sample on.
  SimulatorState sim;
  const double invQ[] = {0.326, 0.1, 0.7, 0.05, 1.0};
  const double omega[] = {0.146, 0.3, 0.05, 0.9, 0.2};
  for (int k = 0; k < kPoints; ++k) {
    sim.m_dPointInvQ[k] = invQ[k];
    sim.m_dPointOmega[k] = omega[k];
    sim.m_dStateX[k] = 100.0 * (k + 1);
    sim.m_dStateY[k] = -37.0 * (k + 1);
  }
  // Point 1's flag is not read; a section takes part when its flag is exactly 1.
  const int flags[] = {0, 1, 2, 1, 0};
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    // Two index orders are in use: flags, frequencies and gains go by P5First, coefficients and
    // states by P1First. Mixing them would address another point.
    sim.m_bPointEnable[P5First(nPoint)] = flags[nPoint - 1];
  }
  // Copied once everything is set. The test advances these states by hand, while the cascade
  // advances those in sim.
  SimulatorState expected = sim;
  const auto section = [&](int nPoint) {
    return ResonanceSection(invQ[P1First(nPoint)], omega[P1First(nPoint)]);
  };
  const auto step = [&](int nPoint, double u) {
    const int k = P1First(nPoint);
    return section(nPoint).Step(expected.m_dStateX[k], expected.m_dStateY[k], u);
  };

  ResonanceCascade cascade = SoundCascade(sim.Points());
  for (double u : {1000.0, -250.0, 0.0, 3.5}) {
    SCOPED_TRACE(u);
    // The innermost call runs first, so the order is 1, 2, 4. Both sides do the same arithmetic,
    // which is why exact equality can be asked for.
    EXPECT_EQ(cascade.Step(u), step(4, step(2, step(1, u))));
    for (int k = 0; k < kPoints; ++k) {
      EXPECT_EQ(sim.m_dStateX[k], expected.m_dStateX[k]) << "section " << k + 1;
      EXPECT_EQ(sim.m_dStateY[k], expected.m_dStateY[k]) << "section " << k + 1;
    }
  }
  // Sections 3 and 5 still hold their starting values, 100 * 3 and 100 * 5.
  EXPECT_EQ(sim.m_dStateX[P1First(3)], 300.0);
  EXPECT_EQ(sim.m_dStateX[P1First(5)], 500.0);
}

TEST(Synthesis, DefaultsFromRestGiveTheKnownWaveform) {
  auto sim = NewState();
  const Block block = Synthesize(*sim);
  // The first sample is 0, since the sine starts at phase 0 and the sections at rest.
  EXPECT_EQ(std::vector<short>(block.begin(), block.begin() + 6),
            (std::vector<short>{0, 14, 73, 200, 416, 739}));
  // The second sample shows truncation: its value lies just below 15.
  auto fresh = NewState();
  const double second = ReferenceOutput(*fresh, 2)[1];
  // Between 14.5 and 15, rounding would give 15 where the block above has 14.
  EXPECT_GT(second, 14.5);
  EXPECT_LT(second, 15.0);

  const auto [lo, hi] = std::minmax_element(block.begin(), block.end());
  // Truncation toward zero treats both signs alike; rounding down would push the negative peak one
  // step further out.
  EXPECT_EQ(*hi, -*lo);
  // A sine of amplitude 10000 raised by 10 dB, a factor of about 3.162, peaks near 31623 and so
  // stays within a short.
  EXPECT_GT(*hi, 30000);
  EXPECT_LT(*hi, 32000);
}

TEST(Synthesis, ConsecutiveBlocksFormOneSignal) {
  auto sim = NewState();
  SetPoint(*sim, 3, 500.0, 20.0);
  sim->m_dWaveFreq = 440.0;
  // Must be taken before the first block, because Synthesize moves the state that the reference
  // starts from.
  const std::vector<double> expected = ReferenceOutput(*sim, 2 * kBlock);
  const Block first = Synthesize(*sim);
  const Block second = Synthesize(*sim);
  for (int n = 0; n < 2 * kBlock; ++n) {
    const short got = n < kBlock ? first[n] : second[n - kBlock];
    ASSERT_EQ(got, TruncateTo<short>(expected[n])) << "sample " << n;
  }
}

TEST(Synthesis, SectionAtZeroHertzOutputsZero) {
  auto sim = NewState();
  // At 0 Hz section 1 takes no input and holds its resting y of 0, so the sine never gets through
  // the cascade.
  SetPoint(*sim, 1, 0.0, 10.0);
  for (int round = 0; round < 2; ++round) {
    const Block block = Synthesize(*sim);
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](short s) { return s == 0; }));
  }
  EXPECT_EQ(sim->m_dStateX[0], 0.0);
  EXPECT_EQ(sim->m_dStateY[0], 0.0);
}

TEST(Synthesis, SourceAtZeroHertzHoldsItsLevel) {
  auto sim = NewState();
  // Moves the phase away from 0, so that the held level is not silence. The assertion on the level
  // below makes sure of that.
  Synthesize(*sim);
  sim->m_dWaveFreq = 0.0;
  const double phase = sim->m_dPhase;
  const double level = std::sin(phase) * 10000.0;
  ASSERT_GT(std::abs(level), 1000.0);
  Block block;
  // Ten blocks give the filter time to settle on the constant input, which it passes with gain
  // one.
  for (int round = 0; round < 10; ++round) block = Synthesize(*sim);
  EXPECT_EQ(sim->m_dPhase, phase);
  // The margin of 1 allows for the fraction lost in truncation.
  for (short s : block) ASSERT_NEAR(s, level, 1.0);

  auto still = NewState();
  still->m_dWaveFreq = 0.0;
  const Block silent = Synthesize(*still);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](short s) { return s == 0; }));
}

TEST(Synthesis, SectionOneFiltersEvenWhenPointOneIsDisabled) {
  auto enabled = NewState();
  auto disabled = NewState();
  disabled->m_bPointEnable[P5First(1)] = 0;
  for (int round = 0; round < 2; ++round) EXPECT_EQ(Synthesize(*disabled), Synthesize(*enabled));
  // Section 1's state has moved, so it really ran with its flag at 0.
  EXPECT_NE(disabled->m_dStateY[0], 0.0);
}

TEST(Synthesis, DisabledPointFreezesItsSection) {
  for (int nPoint = 2; nPoint <= kPoints; ++nPoint) {
    SCOPED_TRACE(nPoint);
    auto sim = NewState();
    SetPoint(*sim, nPoint, 500.0, 20.0);
    // Runs the section once, since a frozen state of zero could not be told from one that was
    // reset.
    Synthesize(*sim);
    const int k = P1First(nPoint);
    const double x = sim->m_dStateX[k], y = sim->m_dStateY[k];
    ASSERT_NE(y, 0.0);

    sim->m_bPointEnable[P5First(nPoint)] = 0;
    // Taken after the point is disabled and before the block, so the reference leaves out the same
    // section and starts from the same state.
    const std::vector<double> expected = ReferenceOutput(*sim, kBlock);
    const double y1 = sim->m_dStateY[0];
    const Block block = Synthesize(*sim);
    EXPECT_EQ(sim->m_dStateX[k], x);
    EXPECT_EQ(sim->m_dStateY[k], y);
    // Section 1 goes on while the disabled one stands still.
    EXPECT_NE(sim->m_dStateY[0], y1);
    for (int n = 0; n < kBlock; ++n) ASSERT_EQ(block[n], TruncateTo<short>(expected[n])) << n;
  }
}

TEST(Synthesis, LoudCascadeWrapsInsteadOfClipping) {
  auto sim = NewState();
  // Two gains of 30 dB at one frequency multiply to about 1000, which takes the amplitude of 10000
  // to around ten million.
  SetPoint(*sim, 1, 1000.0, 30.0);
  SetPoint(*sim, 2, 1000.0, 30.0);
  const std::vector<double> raw = ReferenceOutput(*sim, kBlock);
  const Block block = Synthesize(*sim);
  int wrapped = 0;
  for (int n = 0; n < kBlock; ++n) {
    ASSERT_EQ(block[n], TruncateTo<short>(raw[n])) << n;
    // In this range the low 16 bits read as a negative number: 40000 becomes 40000 - 65536 =
    // -25536. Clipping would give 32767 instead.
    if (raw[n] > 32768.0 && raw[n] < 65536.0 && block[n] < 0) ++wrapped;
  }
  EXPECT_GT(*std::max_element(raw.begin(), raw.end()), 1e6);
  EXPECT_GT(wrapped, 10);
}

TEST(Synthesis, DutyRiseAndFallDoNotReachTheSignal) {
  const double settings[][3] = {{0.0, 0.0, 0.0}, {100.0, 100.0, 100.0}, {12.5, 99.0, 0.0}};
  auto reference = NewState();
  // Two consecutive blocks from one state. The elements of a braced list are evaluated from left
  // to right, so the first is the earlier block.
  const Block expected[] = {Synthesize(*reference), Synthesize(*reference)};
  for (const auto& s : settings) {
    auto sim = NewState();
    sim->m_dWaveDuty = s[0];
    sim->m_dWaveRise = s[1];
    sim->m_dWaveFall = s[2];
    EXPECT_EQ(Synthesize(*sim), expected[0]);
    EXPECT_EQ(Synthesize(*sim), expected[1]);
  }
}

TEST(Synthesis, PhaseWrapsOnceAboveTwoPi) {
  const double twoPi = std::atan(1.0) * 8.0;
  auto sim = NewState();
  sim->m_dWaveFreq = 10000.0;
  // About 1.42 radians per sample, less than a full turn, so a single subtraction per sample keeps
  // the phase in range.
  const double step = twoPi * 10000.0 / 44100.0;
  for (int round = 1; round <= 5; ++round) {
    Synthesize(*sim);
    ASSERT_GT(sim->m_dPhase, 0.0);
    ASSERT_LE(sim->m_dPhase, twoPi);
    EXPECT_NEAR(sim->m_dPhase, std::fmod(round * kBlock * step, twoPi), 1e-9);
  }
}

TEST(Synthesis, PhaseOfExactlyTwoPiIsNotWrapped) {
  const double twoPi = std::atan(1.0) * 8.0;
  auto sim = NewState();
  // With no frequency the phase does not move, so only the wrap test itself could change it.
  sim->m_dWaveFreq = 0.0;
  sim->m_dPhase = twoPi;
  Synthesize(*sim);
  EXPECT_EQ(sim->m_dPhase, twoPi);

  sim->m_dWaveFreq = 1000.0;
  Synthesize(*sim);
  const double step = twoPi * 1000.0 / 44100.0;
  EXPECT_LT(sim->m_dPhase, twoPi);
  // The full turn at the start drops out of the remainder, so the result is the same as from phase
  // 0.
  EXPECT_NEAR(sim->m_dPhase, std::fmod(kBlock * step, twoPi), 1e-9);
}

TEST(Synthesis, NonFiniteCoefficientsGiveSilenceAndTheStatesRecover) {
  struct Case {
    int nPoint;
    double invQ;
    double omega;
  };
  // The third case has finite numbers, but its damping of 2.5 is out of range and must be handled
  // like a NaN.
  const Case cases[] = {{1, kNaN, 0.146}, {1, 0.326, kInf}, {1, 2.5, 0.146}, {4, kNaN, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.nPoint << " c " << c.invQ << " A " << c.omega);
    auto sim = NewState();
    SetPoint(*sim, c.nPoint, 1000.0, 10.0);
    Synthesize(*sim);
    const int k = P1First(c.nPoint);
    sim->m_dPointInvQ[k] = c.invQ;
    sim->m_dPointOmega[k] = c.omega;
    const Block silent = Synthesize(*sim);
    // The cascade's output is no longer finite, and the conversion to short turns such values into
    // 0.
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](short s) { return s == 0; }));
    // The section's state is spoiled as well, so correct coefficients alone would not bring the
    // sound back.
    EXPECT_FALSE(std::isfinite(sim->m_dStateY[k]));

    // Settings with finite values: the section starts again from rest.
    DeriveCoefficients(sim->Points(), c.nPoint);
    auto rest = NewState();
    SetPoint(*rest, c.nPoint, 1000.0, 10.0);
    // The comparison state takes over the phase and every section but k, which stays at rest.
    // Equal blocks then show that only the spoiled section was restarted and the others went on
    // undisturbed.
    for (int s = 0; s < kPoints; ++s) {
      if (s == k) continue;
      rest->m_dStateX[s] = sim->m_dStateX[s];
      rest->m_dStateY[s] = sim->m_dStateY[s];
    }
    rest->m_dPhase = sim->m_dPhase;
    EXPECT_EQ(Synthesize(*sim), Synthesize(*rest));
    EXPECT_TRUE(std::isfinite(sim->m_dStateY[k]));
  }
}
