// The frequency response's arithmetic: the sweep of 181 frequencies from 100 Hz to 10 kHz, the
// summed level in dB of the enabled points' sections, and the curve point on the logarithmic
// grid.
#pragma once

#include <vector>

#include "engine/Points.h"
#include "plots/GridPoint.h"

// Where the grid puts frequencies and levels: the start frequency on the left edge, 240 units a
// decade; topDb on the top line, dbPerRow per row of 30 units.
struct ResponseScale {
  double startFreq;
  double topDb;
  double dbPerRow;
};
inline constexpr ResponseScale kResponseScale{100.0, 50.0, 10.0};

// The sweep starts at kResponseScale.startFreq and goes on while the frequency is below this.
inline constexpr double kResponseEndFreq = 10100.0;

// The sweep's next frequency: 10 Hz steps up to 990 Hz, then 100 Hz steps from 1000 Hz, which
// gives 90 points per decade.
inline double NextResponseFrequency(double f) { return f < 1000.0 ? f + 10.0 : f + 100.0; }

// The sum of the levels in dB of the enabled points' sections at f Hz, point 1 first. re and im
// get the parts of 1 - (f/f0)^2 + j (f/f0)/q of the last section evaluated, unless it is at
// 0 Hz and has none. A section that passes nothing counts as -1000 dB.
double ResponseLevel(const PointArrays& points, double f, double& re, double& im);

// The curve point of level dB at f Hz: decades right of the start, rows below the top line.
GridPoint ResponseGridPoint(double f, double level, const ResponseScale& scale);

// One frequency of the sweep: the summed level there and its curve point.
struct ResponsePoint {
  double freq;
  double level;
  GridPoint grid;
};

// The sweep from kResponseScale.startFreq, and what it leaves: endFreq the frequency after the
// last point, re and im as ResponseLevel leaves them (as given when no section is evaluated).
struct ResponseSweep {
  std::vector<ResponsePoint> points;
  double endFreq;
  double re;
  double im;
};
ResponseSweep SweepResponse(const PointArrays& points, const ResponseScale& scale, double re,
                            double im);
