// CKestView::ComputeFft: the 2048-point radix-2 decimation-in-time transform of the work arrays
// in place, after removing the mean of the real parts, and the levels of bins 1 to 1999 in dB.
#include <cmath>
#include <utility>

#include "engine/Numbers.h"
#include "plots/BitReversal.h"
#include "view/KestView.h"

void CKestView::ComputeFft() {
  double* re = m_dFftRe;
  double* im = m_dFftIm;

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

  // Twiddles come from cos and sin for every stage and k, not from a table or a recurrence,
  // so each one is as exact as the library makes it.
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

  // A magnitude of 0 gives minus infinity, stored as 0 like every non-finite level.
  m_sSpectrumDb[0] = 0;
  for (int k = 1; k < kSpectrumBins; ++k) {
    const double magnitude = std::sqrt(im[k] * im[k] + re[k] * re[k]);
    const double level = std::log10(magnitude) * 20.0;
    m_sSpectrumDb[k] = TruncateTo<short>(level);
  }
}
