// The transform and its levels. Twiddles come from cos and sin for every stage and k, not from
// a table or a recurrence, so each one is as exact as the library makes it.
#include "plots/Fft2048.h"

#include <cmath>
#include <utility>

#include "engine/Numbers.h"
#include "plots/BitReversal.h"

void TransformMeanFree(double* re, double* im) {
  double sum = 0.0;
  for (int n = 0; n < kFftSize; ++n) sum = re[n] + sum;
  const double mean = sum / 2048.0;
  for (int n = 0; n < kFftSize; ++n) re[n] = re[n] - mean;

  for (int i = 0; i < kFftSize; ++i) {
    const int j = BitReversed11(i);
    if (j > i) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
  }

  for (int half = 1; half < kFftSize; half = half * 2) {
    const int span = half * 2;
    for (int k = 0; k < half; ++k) {
      const double angle = std::atan(1.0) * k * (-4.0) / half;
      const double wr = std::cos(angle);
      const double wi = std::sin(angle);
      for (int n = k; n < kFftSize; n += span) {
        const int l = n + half;
        const double tr = re[l] * wr - im[l] * wi;
        const double ti = re[l] * wi + im[l] * wr;
        re[l] = re[n] - tr;
        im[l] = im[n] - ti;
        re[n] = re[n] + tr;
        im[n] = im[n] + ti;
      }
    }
  }
}

void StoreSpectrumLevels(const double* re, const double* im, short* levels) {
  levels[0] = 0;
  for (int k = 1; k < kSpectrumBins; ++k) {
    const double magnitude = std::sqrt(im[k] * im[k] + re[k] * re[k]);
    const double level = std::log10(magnitude) * 20.0;
    levels[k] = TruncateTo<short>(level);
  }
}

void ComputeSpectrumLevels(double* re, double* im, short* levels) {
  TransformMeanFree(re, im);
  StoreSpectrumLevels(re, im, levels);
}
