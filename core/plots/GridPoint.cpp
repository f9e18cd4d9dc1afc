// The grid-unit to canvas conversion of every plot.
#include "plots/GridPoint.h"

#include "engine/Numbers.h"

CPoint GridToCanvas(double x, double y) {
  return CPoint(TruncateTo<int>(x * 240.0 + 20.0), TruncateTo<int>(y * 30.0 + 20.0));
}
