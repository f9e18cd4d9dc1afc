// Test support for the plot commands: setting a view's points, reading the polyline a plot
// stored (its curve points, where they land on the window surface), and the sweep of the
// frequency response.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <vector>

#include "platform/base/Geometry.h"

class CKestView;

using Plot = std::vector<CPoint>;

// Enables point n at this peak and derives its coefficients, as an accepted dialog would.
void SetPoint(CKestView* view, int nPoint, double freq, double gainDb);
void DisablePoint(CKestView* view, int nPoint);

Plot PlotOf(const CKestView* view);
// The spectrum levels of bins 0 to 1000.
std::vector<short> LevelsOf(const CKestView* view);

// The curve point of frequency i of the sweep, of sample n, or of bin k: the end of the segment
// that leads to it (the first is the start of the first segment).
CPoint Nth(const Plot& plot, int n);
// Every segment starts where the one before it ended.
void ExpectConnected(const Plot& plot);

// The device pixel of a canvas point in a view, with the DC's origin at minus scroll.
QPoint DevicePixel(CKestView* view, CPoint p, CPoint scroll = CPoint(0, 0));
// Whether any segment of the plot comes within margin logical units of (x, y).
bool NearCurve(const Plot& plot, int x, int y, int margin);
// The first pixel of every segment that has one on the image is red: the curve of the plot,
// drawn with the DC origin at minus scroll. Returns how many pixels were checked.
int ExpectCurveIsRed(CKestView* view, const QImage& image, const Plot& plot, CPoint scroll);

// The 181 frequencies of the sweep: 10 Hz apart below 1000 Hz, 100 Hz apart from there on.
std::vector<double> SweepFrequencies();
// The index of a frequency in the sweep.
int SweepIndex(double freq);
