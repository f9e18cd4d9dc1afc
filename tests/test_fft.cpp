// The 2048-point FFT of the spectrum's work arrays and its levels in whole dB.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "plots/BitReversal.h"
#include "plots/Fft2048.h"

namespace {

// Checks the 2048-point transform against a directly summed DFT and against inputs whose spectra
// are known in closed form, and checks the bit-reversed indices separately. Each transform test
// fills the work arrays through WorkWith, runs ComputeFft once and then reads the same arrays,
// which by then hold the spectrum instead of the samples. The levels are whole dB, 20 log10 of the
// magnitude cut toward zero, with bin 0 held at 0.
constexpr int N = kFftSize;
// atan(1) is pi/4, so eight of them make a full turn.
const double kTwoPi = std::atan(1.0) * 8.0;

// The work arrays and levels of the spectrum, with the names the view gives them.
struct FftWork {
  double m_dFftRe[kFftSize];
  double m_dFftIm[kFftSize];
  short m_sSpectrumDb[kSpectrumBins];

  // The transform works in place and must come first, as the levels are taken from its output.
  void ComputeFft() {
    TransformMeanFree(m_dFftRe, m_dFftIm);
    StoreSpectrumLevels(m_dFftRe, m_dFftIm, m_sSpectrumDb);
  }
};

// Both vectors need at least N elements; left out, the imaginary part is all zeros.
std::unique_ptr<FftWork> WorkWith(const std::vector<double>& re,
                                  const std::vector<double>& im = std::vector<double>(N)) {
  auto work = std::make_unique<FftWork>();
  for (int n = 0; n < N; ++n) {
    work->m_dFftRe[n] = re[n];
    work->m_dFftIm[n] = im[n];
  }
  return work;
}

// A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectAllLevelsZero(const FftWork& work) {
  for (int k = 0; k < kSpectrumBins; ++k) ASSERT_EQ(work.m_sSpectrumDb[k], 0) << k;
}

}  // namespace

TEST(BitReversal, KnownPairsAndFixedPoints) {
  const int pairs[][2] = {{1, 1024}, {2, 512}, {3, 1536}, {6, 768}};
  for (const auto& p : pairs) {
    EXPECT_EQ(BitReversed11(p[0]), p[1]);
    EXPECT_EQ(BitReversed11(p[1]), p[0]);
  }
  for (int i : {0, 32, 1025, 2047}) EXPECT_EQ(BitReversed11(i), i);
  int fixed = 0;
  for (int i = 0; i < N; ++i) {
    ASSERT_EQ(BitReversed11(BitReversed11(i)), i);
    if (BitReversed11(i) == i) ++fixed;
  }
  // An 11-bit palindrome is set by five mirrored pairs and the middle bit: 2^6 = 64 values.
  EXPECT_EQ(fixed, 64);
}

TEST(Fft, MatchesTheDiscreteFourierTransformOfTheMeanFreeInput) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<double> re(N), im(N);
  for (int n = 0; n < N; ++n) {
    // The offset makes the mean matter: left in, it would add about 3 * 2048 = 6144 to bin 0.
    re[n] = dist(rng) + 3.0;
    im[n] = dist(rng);
  }
  auto work = WorkWith(re, im);
  work->ComputeFft();

  double mean = 0.0;
  for (double v : re) mean += v / N;
  for (int k : {0, 1, 2, 50, 511, 1023, 1024, 1025, 1999, 2047}) {
    std::complex<double> expected;
    for (int n = 0; n < N; ++n) {
      // Reducing n * k modulo N keeps the angle within one turn, so the reference sum stays
      // accurate.
      const double angle = -kTwoPi * static_cast<double>((static_cast<long>(n) * k) % N) / N;
      // Only the real part loses its mean; the imaginary part goes in as it is.
      expected += std::complex<double>(re[n] - mean, im[n]) * std::polar(1.0, angle);
    }
    SCOPED_TRACE(k);
    EXPECT_NEAR(work->m_dFftRe[k], expected.real(), 1e-9);
    EXPECT_NEAR(work->m_dFftIm[k], expected.imag(), 1e-9);
  }
}

TEST(Fft, UnitImpulseGivesZeroDbEverywhere) {
  std::vector<double> re(N);
  re[0] = 1.0;
  auto work = WorkWith(re);
  work->ComputeFft();
  // Taking off the mean of 1/2048 changes bin 0 alone, so the check starts at bin 1.
  for (int k = 1; k < N; ++k) {
    ASSERT_NEAR(std::hypot(work->m_dFftRe[k], work->m_dFftIm[k]), 1.0, 1e-12) << k;
  }
  ExpectAllLevelsZero(*work);
}

TEST(Fft, ConstantInputLeavesNothing) {
  auto work = WorkWith(std::vector<double>(N, 1.0));
  work->ComputeFft();
  for (int k = 0; k < N; ++k) ASSERT_EQ(work->m_dFftRe[k], 0.0) << k;
  ExpectAllLevelsZero(*work);
}

TEST(Fft, CosineLandsInItsTwoBins) {
  std::vector<double> re(N);
  for (int n = 0; n < N; ++n) re[n] = std::cos(kTwoPi * 50.0 * n / 2048.0);
  auto work = WorkWith(re);
  work->ComputeFft();
  EXPECT_NEAR(std::hypot(work->m_dFftRe[50], work->m_dFftIm[50]), 1024.0, 1e-9);
  EXPECT_EQ(work->m_sSpectrumDb[0], 0);
  for (int k = 1; k < kSpectrumBins; ++k) {
    if (k == 50 || k == N - 50) {
      // Half of the 2048 samples' sum falls in each bin: 20 log10(1024) = 60.2, stored 60.
      EXPECT_EQ(work->m_sSpectrumDb[k], 60) << k;
    } else {
      ASSERT_LT(work->m_sSpectrumDb[k], -200) << k;
    }
  }
}

TEST(Fft, LevelsTruncateTowardZero) {
  // A sine of amplitude m / 1024 has magnitude m in its bin: 3.1 is 9.83 dB, stored 9; 0.35 is
  // -9.12 dB, stored -9; 1.0 is 0 dB give or take a rounding step, stored 0 either way.
  const struct {
    double amplitude;
    short level;
  } cases[] = {{3.1, 9}, {0.35, -9}, {1.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amplitude);
    std::vector<double> re(N);
    for (int n = 0; n < N; ++n)
      re[n] = c.amplitude / 1024.0 * std::sin(kTwoPi * 1000.0 * n / 2048.0);
    auto work = WorkWith(re);
    work->ComputeFft();
    EXPECT_EQ(work->m_sSpectrumDb[1000], c.level);
    EXPECT_EQ(work->m_sSpectrumDb[N - 1000], c.level);
  }
}

TEST(Fft, BinZeroIsAlwaysZero) {
  std::vector<double> re(N, 1e12);
  // Without its mean the input is an impulse of 4e12, about 252 dB in bin 1.
  re[3] = 5e12;
  auto work = WorkWith(re);
  work->ComputeFft();
  EXPECT_EQ(work->m_sSpectrumDb[0], 0);
  EXPECT_GT(work->m_sSpectrumDb[1], 200);
}

TEST(Fft, NonFiniteInputGivesZeroLevels) {
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    std::vector<double> re(N, 0.5);
    // One such sample spoils the mean, and through it every real sample.
    re[100] = bad;
    auto work = WorkWith(re);
    work->ComputeFft();
    ExpectAllLevelsZero(*work);
  }
}
