// CDC, the device context: a mapping from logical to device coordinates (MM_TEXT,
// MM_ANISOTROPIC), a selected pen and a current position, drawing on a DrawTarget: the window
// surface of a client area, or a QPainter for the printer and print preview.
#pragma once

#include <QRect>
#include <QRegion>
#include <QRgb>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/gdi/Pen.h"

class QPainter;
class WindowSurface;

inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ANISOTROPIC = 8;

inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// What a device context draws on, in device coordinates.
class DrawTarget {
 public:
  virtual ~DrawTarget() = default;
  // A one-pixel line from a to b without the end pixel b, as the platform draws a LineTo.
  virtual void DrawLine(long long ax, long long ay, long long bx, long long by, COLORREF c) = 0;
};

// Rasterises lines straight into a window surface's pixels, clipped to a region.
class SurfaceTarget : public DrawTarget {
 public:
  // A client DC's clip is one rectangle; a paint DC's the region being repainted.
  void Reset(WindowSurface* pSurface, const QRect& clip);
  void Reset(WindowSurface* pSurface, const QRegion& clip);
  void DrawLine(long long ax, long long ay, long long bx, long long by, COLORREF c) override;
  // Reports the drawn area to the surface, so that it reaches the screen.
  void Flush();

 private:
  // The pixels of the line that lie in one rectangle of the clip.
  void DrawLineIn(const QRect& clip, long long ax, long long ay, long long bx, long long by,
                  QRgb rgb);

  WindowSurface* m_pSurface = nullptr;
  QRect m_clipBounds;
  // The rectangles of a clip of more than one; empty for one (a client DC's, the fast case).
  std::vector<QRect> m_clipRects;
  QRect m_drawn;
};

// Draws through a QPainter: the printer and print preview.
class PainterTarget : public DrawTarget {
 public:
  void Reset(QPainter* pPainter) { m_pPainter = pPainter; }
  void DrawLine(long long ax, long long ay, long long bx, long long by, COLORREF c) override;

 private:
  QPainter* m_pPainter = nullptr;
};

class CDC : public CObject {
 public:
  CDC();
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Draws on a surface, clipped to clip (surface coordinates), or on a painter.
  void AttachSurface(WindowSurface* pSurface, const QRect& clip);
  void AttachSurface(WindowSurface* pSurface, const QRegion& clip);
  void AttachPainter(QPainter* pPainter, BOOL bPrinting, int logPixelsX, int logPixelsY);
  BOOL IsPrinting() const { return m_bPrinting; }

  int SetMapMode(int nMapMode);
  int GetMapMode() const { return m_nMapMode; }
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  CSize GetWindowExt() const { return m_windowExt; }
  CSize GetViewportExt() const { return m_viewportExt; }
  CPoint GetViewportOrg() const { return m_viewportOrg; }

  // Logical to device for one point, rounded to the nearest device unit, in 64 bits.
  void LPtoDP(long long lx, long long ly, long long* dx, long long* dy) const;
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;

  CPen* SelectObject(CPen* pPen);
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  CPoint GetCurrentPosition() const { return m_current; }

  int GetDeviceCaps(int nIndex) const;

 private:
  void UseSurface();

  DrawTarget* m_pTarget = nullptr;
  SurfaceTarget m_surfaceTarget;
  PainterTarget m_painterTarget;
  BOOL m_bPrinting = FALSE;
  int m_logPixelsX = 96;
  int m_logPixelsY = 96;
  int m_nMapMode = MM_TEXT;
  CSize m_windowExt{1, 1};
  CSize m_viewportExt{1, 1};
  CPoint m_windowOrg;
  CPoint m_viewportOrg;
  CPen m_defaultPen{PS_SOLID, 1, RGB(0, 0, 0)};
  CPen* m_pPen = &m_defaultPen;
  CPoint m_current;
};
