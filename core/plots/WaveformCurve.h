// The waveform's curve point of sample n of a block: X = n * 3 / 4000 across the grid, the
// sample s at Y = (1 - s * 0.00005) * 10, 0 on the centre line.
#pragma once

#include "plots/GridPoint.h"

inline GridPoint WaveformGridPoint(int n, short sample) {
  const double s = sample;
  return GridPoint{n * 3.0 / 4000.0, (1.0 - s * 0.00005) * 10.0};
}
