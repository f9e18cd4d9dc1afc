// CPaintDC and CClientDC: device contexts on a window's client surface. A paint DC takes the
// window's pending repaint (erasing it first if asked) and draws only inside it; a client DC
// draws anywhere in the client area, at any moment.
#pragma once

#include "platform/gdi/DC.h"

class CWnd;

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  RECT m_rcPaint{};  // the bounds of the area being repainted, device units
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* pWnd);
};
