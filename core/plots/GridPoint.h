// Curve points in grid units, as the plots compute them, and the logical canvas point that
// each one is drawn at: 240 units across and 30 per row, from (20, 20), truncated toward zero.
#pragma once

#include "platform/base/Geometry.h"

struct GridPoint {
  double x;
  double y;
};

CPoint GridToCanvas(double x, double y);
