// The 2048-point FFT of the spectrum and its levels in whole dB, on arrays held by the caller.
#pragma once

inline constexpr int kFftSize = 2048;
inline constexpr int kSpectrumBins = 2000;

// Removes the mean of re[0, 2048), then transforms (re, im) in place by radix-2 decimation in
// time: the forward discrete Fourier transform without scaling, in natural order.
void TransformMeanFree(double* re, double* im);

// levels[k] = 20 log10 |X[k]| truncated toward zero for 1 <= k < 2000, a non-finite level
// (a magnitude of 0, a not-a-number input) as 0; levels[0] = 0.
void StoreSpectrumLevels(const double* re, const double* im, short* levels);

// The spectrum's levels from its samples: TransformMeanFree, then StoreSpectrumLevels.
void ComputeSpectrumLevels(double* re, double* im, short* levels);
