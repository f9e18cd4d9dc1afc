// The lines of the canvas under a curve, in logical canvas units and drawing order: the blue
// grid of each plot kind, and the red lines drawn with it, the frequency response's 0 dB line
// (part of every repaint) and the centre line that only the waveform and spectrum commands draw.
#pragma once

#include <vector>

#include "platform/base/Geometry.h"
#include "plots/PlotKind.h"

// The logical surface that the canvas maps onto the client width.
inline constexpr int kCanvasWidth = 760;
inline constexpr int kCanvasHeight = 640;

struct CanvasLine {
  CPoint from;
  CPoint to;
};

// The response's 20 rows (y = 20 to 590) and its decade lines at trunc(log10(k) * 240) for
// k = 1 to 10 in each of two decades (x = 260 twice); the linear grid of the waveform and the
// spectrum, 21 rows and 21 columns 30 and 36 units apart.
std::vector<CanvasLine> PlotGridLines(PlotKind kind);

// The red 0 dB line over the response grid.
CanvasLine ResponseZeroDbLine();
// The red centre line that the waveform and spectrum commands draw over their grid.
CanvasLine CentreLine();
