// The canvas shared by the repaint and the plot commands: a 760 x 640 logical surface mapped
// onto the client width (MM_ANISOTROPIC, viewport W x W*300/640), and the blue linear grid.
#pragma once

class CDC;
class CWnd;

inline constexpr int kCanvasWidth = 760;
inline constexpr int kCanvasHeight = 640;

// Sets the canvas mapping on a DC from the client width of pWnd; keeps the viewport origin.
void ApplyCanvasMapping(CWnd* pWnd, CDC* pDC);
// The grid of the waveform and spectrum plots, with the pen now selected: 21 + 21 lines.
void DrawLinearGrid(CDC* pDC);
