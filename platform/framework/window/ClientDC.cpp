// Paint and client device contexts on a window's surface.
#include "platform/framework/window/ClientDC.h"

#include "platform/framework/window/Wnd.h"
#include "platform/gdi/WindowSurface.h"

// Both constructors attach to the window's surface, or stay unattached when it has none.
CPaintDC::CPaintDC(CWnd* pWnd) {
  WindowSurface* surface = pWnd->Surface();
  if (surface == nullptr) return;
  const QRegion region = surface->BeginPaint();
  const QRect r = region.boundingRect();
  // QRect's right and bottom are the last pixels inside, RECT's lie one past them.
  m_rcPaint = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  AttachSurface(surface, region);
}

CClientDC::CClientDC(CWnd* pWnd) {
  WindowSurface* surface = pWnd->Surface();
  if (surface == nullptr) return;
  AttachSurface(surface, QRect(0, 0, surface->Width(), surface->Height()));
}
