// The levels and curve points of the frequency response, and its sweep.
#include "plots/ResponseCurve.h"

#include <cmath>

#include "settings/PeakShape.h"

namespace {

// The level of a section that passes nothing. A point at 0 Hz is silent in the sound, and its
// level would be minus infinity, which as a coordinate would put the curve on the top line.
constexpr double kSilentSectionDb = -1000.0;

// The level in dB of point n's section at f: 1 / (1 - (f/f0)^2 + j (f/f0)/q) in dB, from the
// point's linear gain and peak frequency.
double SectionLevel(const PointArrays& points, int nPoint, double f, double& re, double& im) {
  const int i = P5First(nPoint);
  const PeakShape shape = ShapeForPeak(points.gain[i], points.freq[i]);
  if (!(shape.f0 > 0.0)) return kSilentSectionDb;
  re = 1.0 - (f / shape.f0) * (f / shape.f0);
  im = (1.0 / shape.q) * f / shape.f0;
  const double level = (-10.0) * std::log10(im * im + re * re);
  // A natural frequency so low that f/f0 overflows is silence as well.
  return std::isfinite(level) ? level : kSilentSectionDb;
}

}  // namespace

double ResponseLevel(const PointArrays& points, double f, double& re, double& im) {
  double level = 0.0;
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    if (points.enable[P5First(nPoint)] == 1)
      level = level + SectionLevel(points, nPoint, f, re, im);
  }
  return level;
}

GridPoint ResponseGridPoint(double f, double level, const ResponseScale& scale) {
  return GridPoint{std::log10(f / scale.startFreq), (scale.topDb - level) / scale.dbPerRow};
}

ResponseSweep SweepResponse(const PointArrays& points, const ResponseScale& scale, double re,
                            double im) {
  ResponseSweep sweep{{}, scale.startFreq, re, im};
  double& f = sweep.endFreq;
  do {
    const double level = ResponseLevel(points, f, sweep.re, sweep.im);
    sweep.points.push_back({f, level, ResponseGridPoint(f, level, scale)});
    f = NextResponseFrequency(f);
  } while (f < kResponseEndFreq);
  return sweep;
}
