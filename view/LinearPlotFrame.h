// LinearPlotFrame: what the waveform and spectrum commands draw under their curve, in a client
// DC with the scrolled canvas mapping: the blue linear grid once more and the red centre line
// at y = 320, which only the command draws, never a repaint. The DC and its pens stay open
// while the command draws its segments, and the DC gets its own pen back at the end.
#pragma once

#include "platform/framework/window/ClientDC.h"
#include "platform/gdi/Pen.h"

class CKestView;

class LinearPlotFrame {
 public:
  explicit LinearPlotFrame(CKestView* pView);
  ~LinearPlotFrame();
  LinearPlotFrame(const LinearPlotFrame&) = delete;
  LinearPlotFrame& operator=(const LinearPlotFrame&) = delete;

 private:
  CClientDC m_dc;
  CPen m_redPen{PS_SOLID, 1, RGB(255, 0, 0)};
  CPen m_bluePen{PS_SOLID, 1, RGB(0, 0, 255)};
  CPen* m_pOldPen = nullptr;
};
