// The points of a new window.
#include "settings/NewWindow.h"

#include "settings/PointDerivation.h"

void EnterNewWindowPoints(const PointArrays& points) {
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    const bool first = nPoint == 1;
    points.enable[P5First(nPoint)] = first ? 1 : 0;
    points.freq[P5First(nPoint)] = first ? 1000.0 : 0.0;
    points.gainDb[P5First(nPoint)] = first ? 10.0 : 0.0;
    points.stateX[P1First(nPoint)] = 0.0;
    points.stateY[P1First(nPoint)] = 0.0;
    // The derived values exist before the first settings dialog: run, the plots and the
    // spectrum read them, so every point gets those of its default entry.
    DeriveCoefficients(points, nPoint);
  }
}
