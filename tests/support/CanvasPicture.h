// Test support for the view's canvas: the picture a repaint must leave, built from the canvas
// mapping independently of the view (760 x 640 logical units onto W x W*300/640 pixels,
// rounded to the nearest pixel, lines without their end pixel), the waveform's centre line
// drawn outside a repaint, and an exact image compare.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRegion>

class CKestView;

inline constexpr QRgb kCanvasBlue = 0xff0000ff;
inline constexpr QRgb kCanvasRed = 0xffff0000;
inline constexpr QRgb kCanvasWhite = 0xffffffff;

class CanvasPicture {
 public:
  // A white image of the client size; the canvas is mapped from the client width, its
  // top left at origin (the negated scroll position).
  CanvasPicture(int clientWidth, int clientHeight, QPoint origin = {});
  // A white image of any size with the canvas of a window clientWidth wide placed at origin:
  // a printed page.
  static CanvasPicture Page(int pageWidth, int pageHeight, int clientWidth, QPoint origin);

  // The device pixel of a logical canvas point.
  QPoint Map(int x, int y) const;
  // An axis-parallel line of the canvas, without its end pixel.
  void Line(int x0, int y0, int x1, int y1, QRgb colour);
  // What the repaint draws for the frequency response (with its red 0 dB line) and for the
  // waveform and the spectrum.
  void ResponseGrid();
  void LinearGrid();

  const QImage& Image() const { return m_image; }

 private:
  CanvasPicture(int width, int height, int clientWidth, QPoint origin);
  QImage m_image;
  int m_clientWidth;
  QPoint m_origin;
};

// Shows the waveform's empty grid in the view, then draws the red centre line that the
// waveform command draws outside a repaint, which a repaint turns back to the blue grid line.
void ShowWaveformCentreLine(CKestView* view);
// That picture on a client area of this size, repainted inside the region (device pixels):
// the centre line is red only outside it.
QImage CentreLinePicture(int clientWidth, int clientHeight, const QRegion& repainted);

// Pixel-exact comparison; on failure tells how many pixels differ and where the first are.
::testing::AssertionResult SameImage(const QImage& actual, const QImage& expected);
