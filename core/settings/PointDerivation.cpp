// The derivation of a point, each step in the order the derivation gives it, and the storing of
// an accepted one.
#include "settings/PointDerivation.h"

#include <cmath>

#include "settings/PeakShape.h"

void DeriveCoefficients(const PointArrays& points, int nPoint) {
  const double dB = points.gainDb[P5First(nPoint)];
  const double fp = points.freq[P5First(nPoint)];
  const double G = std::pow(10.0, dB / 20.0);
  points.gain[P5First(nPoint)] = G;
  const PeakShape shape = ShapeForPeak(G, fp);
  points.invQ[P1First(nPoint)] = 1.0 / shape.q;
  points.omega[P1First(nPoint)] = std::atan(1.0) * shape.f0 * 8.0 / 44100.0;
  points.omegaFft[P1First(nPoint)] = std::atan(1.0) * shape.f0 * 8.0 / 40960.0;
}

void AcceptPoint(const PointArrays& points, int nPoint, int enable, double freq, double gainDb) {
  points.enable[P5First(nPoint)] = enable;
  if (enable != 1) return;
  points.freq[P5First(nPoint)] = freq;
  points.gainDb[P5First(nPoint)] = gainDb;
  DeriveCoefficients(points, nPoint);
}
