// The waveform command: the next 4000 samples of the live signal across the linear grid, with
// 1 / 0.00005 sample units on the top grid line and 0 on the centre line.
#include "plots/WaveformCurve.h"
#include "view/KestView.h"
#include "view/LinearPlotFrame.h"
#include "view/PlotCanvas.h"

void CKestView::OnWaveform() {
  ShowEmptyPlot(this, PlotKind::Wave);
  LinearPlotFrame frame(this);
  // A block of the command's own: the two playback blocks may be queued on the device.
  short block[kBlockSamples];
  SynthesizeBlock(block);
  GridPoint prev{};
  for (int n = 0; n < kBlockSamples; ++n) {
    const GridPoint p = WaveformGridPoint(n, block[n]);
    if (n != 0) DrawWaveSegment(prev.x, prev.y, p.x, p.y);
    prev = p;
  }
}

void CKestView::DrawWaveSegment(double x0, double y0, double x1, double y1) {
  DrawPlotSegment(this, SegmentOrigin::Unscrolled, x0, y0, x1, y1);
}
