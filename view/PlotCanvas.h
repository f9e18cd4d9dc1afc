// What the three plot commands share on the canvas: making a plot kind current with an empty
// curve on screen, and the drawing of one curve segment.
#pragma once

#include "plots/PlotKind.h"

class CKestView;

// Whether a segment's DC takes the view's scroll position first, as a repaint does.
enum class SegmentOrigin { Scrolled, Unscrolled };

// Makes kind the current plot, empties the polyline and repaints at once: the grid of that
// kind with no curve.
void ShowEmptyPlot(CKestView* pView, PlotKind kind);

// Draws the segment between two points in grid units in red, through a client DC and pen of
// its own, and appends both end points to the polyline.
void DrawPlotSegment(CKestView* pView, SegmentOrigin origin, double x0, double y0, double x1,
                     double y1);
