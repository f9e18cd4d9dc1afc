// The grids of the three plots.
#include "plots/PlotGrid.h"

#include <cmath>

#include "engine/Numbers.h"

// Builds the lines under a curve on the same 30-unit rows and offset of 20 that GridToCanvas uses,
// so a curve value on a row lands on its line.
std::vector<CanvasLine> PlotGridLines(PlotKind kind) {
  std::vector<CanvasLine> lines;
  if (kind == PlotKind::Response) {
    for (int i = 0; i <= 19; ++i) lines.push_back({{20, 30 * i + 20}, {500, 30 * i + 20}});
    for (int d = 0; d <= 1; ++d) {
      for (int k = 1; k <= 10; ++k) {
        // For k = 2, 72.2 is cut to 72, so the first decade's line is at x = 92.
        const int t = TruncateTo<int>(std::log10(static_cast<double>(k)) * 240.0);
        const int x = d * 240 + t + 20;
        lines.push_back({{x, 20}, {x, 620}});
      }
    }
    return lines;
  }
  for (int j = 0; j <= 20; ++j) lines.push_back({{20, 30 * j + 20}, {740, 30 * j + 20}});
  for (int j = 0; j <= 20; ++j) {
    const int x = 720 * j / 20 + 20;
    lines.push_back({{x, 20}, {x, 620}});
  }
  return lines;
}

// With kResponseScale, 0 dB lies (50 - 0) / 10 = 5 rows down: 5 * 30 + 20 = 170.
CanvasLine ResponseZeroDbLine() { return {{20, 170}, {500, 170}}; }

CanvasLine CentreLine() { return {{20, 320}, {740, 320}}; }
