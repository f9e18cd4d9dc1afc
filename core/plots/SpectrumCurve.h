// The spectrum's arithmetic: the impulse response of the cascade at 40960 samples per second,
// and the curve point of a bin's level (bins 0 to 1000, 0 to 20 kHz, 0 dB on the centre line).
#pragma once

#include <vector>

#include "engine/Points.h"
#include "plots/GridPoint.h"

// The last bin that the curve shows.
inline constexpr int kSpectrumLastBin = 1000;
// Samples per second of the impulse response that the spectrum transforms.
inline constexpr int kSpectrumSampleRate = 40960;
// The width of a bin: 40960 samples per second over 2048 points.
inline constexpr int kSpectrumBinHz = 20;

// Clears every section state of points, then runs a unit impulse through the spectrum's
// cascade: re[0, 2048) gets the response, im[0, 2048) zeros. The states stay as the last
// step left them.
void SimulateImpulseResponse(const PointArrays& points, double* re, double* im);

// Bin k at X = k * 12 / 4000, its level L in dB at Y = (1 - L / 100) * 10.
GridPoint SpectrumGridPoint(int k, short level);

// One bin of the curve: its frequency, its level in whole dB and its curve point.
struct SpectrumPoint {
  int bin;
  int freqHz;
  short level;
  GridPoint grid;
};

// Bins 0 to kSpectrumLastBin of levels, as the curve shows them.
std::vector<SpectrumPoint> SpectrumCurve(const short* levels);
