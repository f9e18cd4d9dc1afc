// The signal engine's arithmetic: the double-to-integer conversion, the resonance section and
// the block synthesis of the sine source through the cascade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Numbers.h"
#include "engine/ResonanceSection.h"
#include "view/KestView.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kBlock = CKestView::kBlockSamples;
using Block = std::vector<short>;

std::unique_ptr<CKestView> NewView() { return std::make_unique<CKestView>(); }

Block Synthesize(CKestView& view) {
  Block block(kBlock);
  view.SynthesizeBlock(block.data());
  return block;
}

// Enters a point as an accepted settings dialog would and derives its coefficients.
void SetPoint(CKestView& view, int nPoint, double freq, double gainDb) {
  view.m_bPointEnable[CKestView::P5First(nPoint)] = 1;
  view.m_dPointFreq[CKestView::P5First(nPoint)] = freq;
  view.m_dPointGainDb[CKestView::P5First(nPoint)] = gainDb;
  view.DerivePoint(nPoint);
}

// The cascade's output values before conversion, sample by sample with the sections applied in
// turn, from the view's coefficients, states and phase (which are left untouched).
std::vector<double> ReferenceOutput(const CKestView& view, int nSamples) {
  std::vector<ResonanceSection> sections;
  std::vector<double> x, y;
  for (int nPoint = 1; nPoint <= CKestView::kPoints; ++nPoint) {
    if (nPoint != 1 && view.m_bPointEnable[CKestView::P5First(nPoint)] != 1) continue;
    const int k = CKestView::P1First(nPoint);
    sections.emplace_back(view.m_dPointInvQ[k], view.m_dPointOmega[k]);
    x.push_back(view.m_dStateX[k]);
    y.push_back(view.m_dStateY[k]);
  }
  const double twoPi = std::atan(1.0) * 8.0;
  double phase = view.m_dPhase;
  std::vector<double> out;
  for (int n = 0; n < nSamples; ++n) {
    double v = std::sin(phase) * 10000.0;
    for (size_t s = 0; s < sections.size(); ++s) v = sections[s].Step(x[s], y[s], v);
    out.push_back(v);
    phase = std::atan(1.0) * view.m_dWaveFreq * 8.0 / 44100.0 + phase;
    if (phase / twoPi > 1.0) phase = phase - twoPi;
  }
  return out;
}

}  // namespace

TEST(Numbers, TruncatesTowardZeroAndKeepsTheLowBits) {
  struct Case {
    double v;
    short sample;
    int coordinate;
    std::int64_t wide;
  };
  const double twoPow63 = std::ldexp(1.0, 63);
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
  EXPECT_EQ(section.Step(x, y, 10000.0), -3.5);
  EXPECT_EQ(x, 0.25);
}

TEST(ResonanceSection, PassesAConstantInputWithGainOne) {
  const ResonanceSection section(0.326, 0.146);
  double x = 0.0, y = 0.0, out = 0.0;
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
  EXPECT_FALSE(ResonanceSection(2.5, 0.1).IsFinite());
}

TEST(Synthesis, DefaultsFromRestGiveTheKnownWaveform) {
  auto view = NewView();
  const Block block = Synthesize(*view);
  EXPECT_EQ(std::vector<short>(block.begin(), block.begin() + 6),
            (std::vector<short>{0, 14, 73, 200, 416, 739}));
  // The second sample shows truncation: its value lies just below 15.
  auto fresh = NewView();
  const double second = ReferenceOutput(*fresh, 2)[1];
  EXPECT_GT(second, 14.5);
  EXPECT_LT(second, 15.0);

  const auto [lo, hi] = std::minmax_element(block.begin(), block.end());
  EXPECT_EQ(*hi, -*lo);
  EXPECT_GT(*hi, 30000);
  EXPECT_LT(*hi, 32000);
}

TEST(Synthesis, ConsecutiveBlocksFormOneSignal) {
  auto view = NewView();
  SetPoint(*view, 3, 500.0, 20.0);
  view->m_dWaveFreq = 440.0;
  const std::vector<double> expected = ReferenceOutput(*view, 2 * kBlock);
  const Block first = Synthesize(*view);
  const Block second = Synthesize(*view);
  for (int n = 0; n < 2 * kBlock; ++n) {
    const short got = n < kBlock ? first[n] : second[n - kBlock];
    ASSERT_EQ(got, TruncateTo<short>(expected[n])) << "sample " << n;
  }
}

TEST(Synthesis, SectionAtZeroHertzOutputsZero) {
  auto view = NewView();
  SetPoint(*view, 1, 0.0, 10.0);
  for (int round = 0; round < 2; ++round) {
    const Block block = Synthesize(*view);
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](short s) { return s == 0; }));
  }
  EXPECT_EQ(view->m_dStateX[0], 0.0);
  EXPECT_EQ(view->m_dStateY[0], 0.0);
}

TEST(Synthesis, SourceAtZeroHertzHoldsItsLevel) {
  auto view = NewView();
  Synthesize(*view);
  view->m_dWaveFreq = 0.0;
  const double phase = view->m_dPhase;
  const double level = std::sin(phase) * 10000.0;
  ASSERT_GT(std::abs(level), 1000.0);
  Block block;
  for (int round = 0; round < 10; ++round) block = Synthesize(*view);
  EXPECT_EQ(view->m_dPhase, phase);
  for (short s : block) ASSERT_NEAR(s, level, 1.0);

  auto still = NewView();
  still->m_dWaveFreq = 0.0;
  const Block silent = Synthesize(*still);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](short s) { return s == 0; }));
}

TEST(Synthesis, SectionOneFiltersEvenWhenPointOneIsDisabled) {
  auto enabled = NewView();
  auto disabled = NewView();
  disabled->m_bPointEnable[CKestView::P5First(1)] = 0;
  for (int round = 0; round < 2; ++round) EXPECT_EQ(Synthesize(*disabled), Synthesize(*enabled));
  EXPECT_NE(disabled->m_dStateY[0], 0.0);
}

TEST(Synthesis, DisabledPointFreezesItsSection) {
  for (int nPoint = 2; nPoint <= CKestView::kPoints; ++nPoint) {
    SCOPED_TRACE(nPoint);
    auto view = NewView();
    SetPoint(*view, nPoint, 500.0, 20.0);
    Synthesize(*view);
    const int k = CKestView::P1First(nPoint);
    const double x = view->m_dStateX[k], y = view->m_dStateY[k];
    ASSERT_NE(y, 0.0);

    view->m_bPointEnable[CKestView::P5First(nPoint)] = 0;
    const std::vector<double> expected = ReferenceOutput(*view, kBlock);
    const double y1 = view->m_dStateY[0];
    const Block block = Synthesize(*view);
    EXPECT_EQ(view->m_dStateX[k], x);
    EXPECT_EQ(view->m_dStateY[k], y);
    EXPECT_NE(view->m_dStateY[0], y1);
    for (int n = 0; n < kBlock; ++n) ASSERT_EQ(block[n], TruncateTo<short>(expected[n])) << n;
  }
}

TEST(Synthesis, LoudCascadeWrapsInsteadOfClipping) {
  auto view = NewView();
  SetPoint(*view, 1, 1000.0, 30.0);
  SetPoint(*view, 2, 1000.0, 30.0);
  const std::vector<double> raw = ReferenceOutput(*view, kBlock);
  const Block block = Synthesize(*view);
  int wrapped = 0;
  for (int n = 0; n < kBlock; ++n) {
    ASSERT_EQ(block[n], TruncateTo<short>(raw[n])) << n;
    if (raw[n] > 32768.0 && raw[n] < 65536.0 && block[n] < 0) ++wrapped;
  }
  EXPECT_GT(*std::max_element(raw.begin(), raw.end()), 1e6);
  EXPECT_GT(wrapped, 10);
}

TEST(Synthesis, DutyRiseAndFallDoNotReachTheSignal) {
  const double settings[][3] = {{0.0, 0.0, 0.0}, {100.0, 100.0, 100.0}, {12.5, 99.0, 0.0}};
  auto reference = NewView();
  const Block expected[] = {Synthesize(*reference), Synthesize(*reference)};
  for (const auto& s : settings) {
    auto view = NewView();
    view->m_dWaveDuty = s[0];
    view->m_dWaveRise = s[1];
    view->m_dWaveFall = s[2];
    EXPECT_EQ(Synthesize(*view), expected[0]);
    EXPECT_EQ(Synthesize(*view), expected[1]);
  }
}

TEST(Synthesis, PhaseWrapsOnceAboveTwoPi) {
  const double twoPi = std::atan(1.0) * 8.0;
  auto view = NewView();
  view->m_dWaveFreq = 10000.0;
  const double step = twoPi * 10000.0 / 44100.0;
  for (int round = 1; round <= 5; ++round) {
    Synthesize(*view);
    ASSERT_GT(view->m_dPhase, 0.0);
    ASSERT_LE(view->m_dPhase, twoPi);
    EXPECT_NEAR(view->m_dPhase, std::fmod(round * kBlock * step, twoPi), 1e-9);
  }
}

TEST(Synthesis, PhaseOfExactlyTwoPiIsNotWrapped) {
  const double twoPi = std::atan(1.0) * 8.0;
  auto view = NewView();
  view->m_dWaveFreq = 0.0;
  view->m_dPhase = twoPi;
  Synthesize(*view);
  EXPECT_EQ(view->m_dPhase, twoPi);

  view->m_dWaveFreq = 1000.0;
  Synthesize(*view);
  const double step = twoPi * 1000.0 / 44100.0;
  EXPECT_LT(view->m_dPhase, twoPi);
  EXPECT_NEAR(view->m_dPhase, std::fmod(kBlock * step, twoPi), 1e-9);
}

TEST(Synthesis, NonFiniteCoefficientsGiveSilenceAndTheStatesRecover) {
  struct Case {
    int nPoint;
    double invQ;
    double omega;
  };
  const Case cases[] = {{1, kNaN, 0.146}, {1, 0.326, kInf}, {1, 2.5, 0.146}, {4, kNaN, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.nPoint << " c " << c.invQ << " A " << c.omega);
    auto view = NewView();
    SetPoint(*view, c.nPoint, 1000.0, 10.0);
    Synthesize(*view);
    const int k = CKestView::P1First(c.nPoint);
    view->m_dPointInvQ[k] = c.invQ;
    view->m_dPointOmega[k] = c.omega;
    const Block silent = Synthesize(*view);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](short s) { return s == 0; }));
    EXPECT_FALSE(std::isfinite(view->m_dStateY[k]));

    // Settings with finite values: the section starts again from rest.
    view->DerivePoint(c.nPoint);
    auto rest = NewView();
    SetPoint(*rest, c.nPoint, 1000.0, 10.0);
    for (int s = 0; s < CKestView::kPoints; ++s) {
      if (s == k) continue;
      rest->m_dStateX[s] = view->m_dStateX[s];
      rest->m_dStateY[s] = view->m_dStateY[s];
    }
    rest->m_dPhase = view->m_dPhase;
    EXPECT_EQ(Synthesize(*view), Synthesize(*rest));
    EXPECT_TRUE(std::isfinite(view->m_dStateY[k]));
  }
}
