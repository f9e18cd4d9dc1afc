// Speed of the signal engine's arithmetic: one block of 4000 samples through one and through
// five resonance sections, beside a plain cascade of direct-form biquads with the same poles
// and zeros on the same sine source; and one 2048-point FFT with its levels. A block plays for
// 4000 / 44100 s = 90.7 ms: its share of that budget is Time / 90.7 ms.
//   build/bench/bench_engine --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/DirectForm.h"
#include "engine/Numbers.h"
#include "engine/ResonanceCascade.h"
#include "engine/ResonanceSection.h"
#include "engine/SineSource.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;
constexpr double kPeakFreqs[] = {1000.0, 500.0, 2000.0, 3000.0, 4500.0};
constexpr double kPeakGainsDb[] = {10.0, 20.0, 15.0, 30.0, 12.0};

std::unique_ptr<CKestView> ViewWithSections(int nSections) {
  auto view = std::make_unique<CKestView>();
  for (int nPoint = 1; nPoint <= nSections; ++nPoint) {
    view->m_bPointEnable[CKestView::P5First(nPoint)] = 1;
    view->m_dPointFreq[CKestView::P5First(nPoint)] = kPeakFreqs[nPoint - 1];
    view->m_dPointGainDb[CKestView::P5First(nPoint)] = kPeakGainsDb[nPoint - 1];
    view->DerivePoint(nPoint);
  }
  return view;
}

// A direct-form I biquad with the transfer function of a resonance section's step.
struct Biquad {
  DirectFormCoefficients k;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

  explicit Biquad(const ResonanceSection& s) : k(EquivalentDirectForm(s)) {}

  double Tick(double x) {
    const double y = k.b0 * x + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The reference: the same source and phase advance as the synthesis, biquads in place of the
// resonance sections.
struct BiquadCascade {
  std::vector<Biquad> stages;
  double phase = 0.0;

  explicit BiquadCascade(CKestView& view) {
    const ResonanceCascade cascade = SoundCascade(view.Points());
    for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
      if (const ResonanceSection* section = cascade.SectionOf(nPoint))
        stages.emplace_back(*section);
    }
  }

  void Fill(short* block, double waveFreq) {
    SineSource source(waveFreq, phase);
    for (int n = 0; n < kBlock; ++n) {
      double v = source.Tick();
      for (Biquad& b : stages) v = b.Tick(v);
      block[n] = TruncateTo<short>(v);
    }
    phase = source.Phase();
  }
};

void SetPerSample(benchmark::State& state) {
  state.counters["per_sample"] = benchmark::Counter(
      kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SynthesizeBlock(benchmark::State& state) {
  auto view = ViewWithSections(static_cast<int>(state.range(0)));
  std::vector<short> block(kBlock);
  for (auto _ : state) {
    view->SynthesizeBlock(block.data());
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
  SetPerSample(state);
}
BENCHMARK(BM_SynthesizeBlock)->Arg(1)->Arg(5);

void BM_BiquadCascade(benchmark::State& state) {
  const int nSections = static_cast<int>(state.range(0));
  auto view = ViewWithSections(nSections);
  BiquadCascade cascade(*view);

  // Both compute the same signal; the biquads differ only by rounding.
  std::vector<short> ours(kBlock), theirs(kBlock);
  view->SynthesizeBlock(ours.data());
  cascade.Fill(theirs.data(), view->m_dWaveFreq);
  int maxDiff = 0;
  for (int n = 0; n < kBlock; ++n) maxDiff = std::max(maxDiff, std::abs(ours[n] - theirs[n]));
  state.counters["max_sample_diff"] = maxDiff;

  for (auto _ : state) {
    cascade.Fill(theirs.data(), view->m_dWaveFreq);
    benchmark::DoNotOptimize(theirs.data());
    benchmark::ClobberMemory();
  }
  SetPerSample(state);
}
BENCHMARK(BM_BiquadCascade)->Arg(1)->Arg(5);

// Includes copying the 2 x 2048 input values back in, which the transform consumes.
void BM_ComputeFft(benchmark::State& state) {
  auto view = ViewWithSections(1);
  std::vector<double> re(CKestView::kFftSize);
  for (int n = 0; n < CKestView::kFftSize; ++n) re[n] = std::sin(0.1 * n) * std::exp(-0.001 * n);
  for (auto _ : state) {
    std::memcpy(view->m_dFftRe, re.data(), sizeof view->m_dFftRe);
    std::memset(view->m_dFftIm, 0, sizeof view->m_dFftIm);
    view->ComputeFft();
    benchmark::DoNotOptimize(view->m_sSpectrumDb);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComputeFft);

}  // namespace

BENCHMARK_MAIN();
