// The canvas shared by the repaint and the plot commands: a 760 x 640 logical surface mapped
// onto the client width (MM_ANISOTROPIC, viewport W x W*300/640), and the blue linear grid.
#pragma once

#include "plots/PlotGrid.h"

class CDC;
class CWnd;

// Sets the canvas mapping on a DC from the client width of pWnd; keeps the viewport origin.
void ApplyCanvasMapping(CWnd* pWnd, CDC* pDC);
// The grid of a plot kind, with the pen now selected.
void DrawPlotGrid(CDC* pDC, PlotKind kind);
// One line with the pen now selected.
void DrawCanvasLine(CDC* pDC, const CanvasLine& line);
