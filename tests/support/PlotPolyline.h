// Test support: a view's polyline read as curve points, and the frequencies of the response's
// sweep.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/base/Geometry.h"
#include "view/KestView.h"

using Plot = std::vector<CPoint>;

inline Plot PlotOf(const CKestView* view) {
  Plot plot;
  for (INT_PTR i = 0; i < view->m_ptPlot.GetSize(); ++i) plot.push_back(view->m_ptPlot[i]);
  return plot;
}

// The curve point of frequency i of the sweep, of sample n, or of bin k: the end of the segment
// that leads to it (the first is the start of the first segment).
inline CPoint Nth(const Plot& plot, int n) { return n == 0 ? plot[0] : plot[2 * n - 1]; }

// The 181 frequencies of the sweep: 10 Hz apart below 1000 Hz, 100 Hz apart from there on.
inline std::vector<double> SweepFrequencies() {
  std::vector<double> f;
  for (int hz = 100; hz < 1000; hz += 10) f.push_back(hz);
  for (int hz = 1000; hz <= 10000; hz += 100) f.push_back(hz);
  return f;
}

inline int SweepIndex(double freq) {
  const std::vector<double> f = SweepFrequencies();
  return static_cast<int>(std::find(f.begin(), f.end(), freq) - f.begin());
}
