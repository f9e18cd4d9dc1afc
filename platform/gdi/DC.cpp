// CDC: the mapping of logical to device coordinates and pen drawing on its target.
#include "platform/gdi/DC.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/WindowSurface.h"

namespace {

// Products of two 64-bit coordinates need 128 bits.
__extension__ typedef __int128 Int128;

// Rounds num / den to the nearest integer, halves away from zero; den > 0.
long long RoundDiv(Int128 num, long long den) {
  // Canvas coordinates stay far inside 62 bits: a 64-bit division gives the same quotient.
  constexpr long long kFits = 1LL << 61;
  if (num > -kFits && num < kFits && den < kFits) {
    const long long twice = static_cast<long long>(num) * 2;
    if (twice >= 0) return (twice + den) / (2 * den);
    return -((-twice + den) / (2 * den));
  }
  const Int128 twice = num * 2;
  if (twice >= 0) return static_cast<long long>((twice + den) / (2 * static_cast<Int128>(den)));
  return -static_cast<long long>((-twice + den) / (2 * static_cast<Int128>(den)));
}

// Clips the segment to a square far larger than any page, keeping its direction, so that a
// painter never gets coordinates beyond its range. False if nothing of it is inside.
bool ClipSegment(long double* x0, long double* y0, long double* x1, long double* y1) {
  constexpr long double kLimit = 1 << 24;
  const long double dx = *x1 - *x0;
  const long double dy = *y1 - *y0;
  long double t0 = 0.0L, t1 = 1.0L;
  // Liang-Barsky: each edge limits the parameter range of the segment.
  const long double p[4] = {-dx, dx, -dy, dy};
  const long double q[4] = {*x0 + kLimit, kLimit - *x0, *y0 + kLimit, kLimit - *y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0L) {
      if (q[i] < 0.0L) return false;
      continue;
    }
    const long double r = q[i] / p[i];
    if (p[i] < 0.0L) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
  }
  if (t0 > t1) return false;
  const long double sx = *x0, sy = *y0;
  *x0 = sx + t0 * dx;
  *y0 = sy + t0 * dy;
  *x1 = sx + t1 * dx;
  *y1 = sy + t1 * dy;
  return true;
}

}  // namespace

void SurfaceTarget::Reset(WindowSurface* pSurface, const QRect& clip) {
  m_pSurface = pSurface;
  m_clipBounds = clip.intersected(QRect(0, 0, pSurface->Width(), pSurface->Height()));
  m_clipRects.clear();
  m_drawn = QRect();
}

void SurfaceTarget::Reset(WindowSurface* pSurface, const QRegion& clip) {
  const QRegion region = clip.intersected(QRect(0, 0, pSurface->Width(), pSurface->Height()));
  Reset(pSurface, region.boundingRect());
  if (region.rectCount() > 1) m_clipRects.assign(region.begin(), region.end());
}

void SurfaceTarget::DrawLine(long long ax, long long ay, long long bx, long long by, COLORREF c) {
  if (m_clipBounds.isEmpty() || (ax == bx && ay == by)) return;
  const QRgb rgb = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
  if (m_clipRects.empty()) {
    DrawLineIn(m_clipBounds, ax, ay, bx, by, rgb);
    return;
  }
  // The rectangles of a region do not overlap: no pixel is set twice.
  for (const QRect& clip : m_clipRects) DrawLineIn(clip, ax, ay, bx, by, rgb);
}

void SurfaceTarget::DrawLineIn(const QRect& clip, long long ax, long long ay, long long bx,
                               long long by, QRgb rgb) {
  QImage& image = m_pSurface->Image();
  const long long dx = bx - ax;
  const long long dy = by - ay;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Walk the major axis from the start up to, not including, the end; clip the walk to the
  // clip rectangle along that axis so that far-away coordinates cost nothing.
  const long long a0 = xMajor ? ax : ay;
  const long long a1 = xMajor ? bx : by;
  const long long b0 = xMajor ? ay : ax;
  const long long da = a1 - a0;
  const long long db = xMajor ? dy : dx;
  const long long lo = xMajor ? clip.left() : clip.top();
  const long long hi = xMajor ? clip.right() : clip.bottom();
  const long long minorLo = xMajor ? clip.top() : clip.left();
  const long long minorHi = xMajor ? clip.bottom() : clip.right();
  const long long step = da > 0 ? 1 : -1;
  long long first = a0;
  long long last = a1 - step;
  if (step > 0) {
    first = std::max(first, lo);
    last = std::min(last, hi);
    if (first > last) return;
  } else {
    first = std::min(first, hi);
    last = std::max(last, lo);
    if (first < last) return;
  }
  // The minor coordinate at k steps from the start is b0 + round(k * db / |da|), halves away
  // from zero; it is walked incrementally (the quotient and remainder of 2*k*|db| + |da| by
  // 2*|da|), exactly as the division would give it, from the first step inside the clip.
  // Far-away end points make 2 * |da| exceed 64 bits; the walk's sums stay in 128.
  const Int128 twoDen = 2 * static_cast<Int128>(std::llabs(da));
  const Int128 twoDb = 2 * static_cast<Int128>(std::llabs(db));
  const long long minorSign = db < 0 ? -1 : 1;
  const long long k0 = (first - a0) * step;
  const Int128 start = static_cast<Int128>(k0) * twoDb + twoDen / 2;
  long long quotient = static_cast<long long>(start / twoDen);
  Int128 remainder = start % twoDen;
  uchar* const bits = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  QPoint firstDrawn, lastDrawn;
  bool any = false;
  for (long long t = first;; t += step) {
    const long long m = b0 + minorSign * quotient;
    if (m >= minorLo && m <= minorHi) {
      const int x = static_cast<int>(xMajor ? t : m);
      const int y = static_cast<int>(xMajor ? m : t);
      reinterpret_cast<QRgb*>(bits + y * bytesPerLine)[x] = rgb;
      lastDrawn = QPoint(x, y);
      if (!any) firstDrawn = lastDrawn;
      any = true;
    }
    if (t == last) break;
    remainder += twoDb;
    if (remainder >= twoDen) {
      remainder -= twoDen;
      ++quotient;
    }
  }
  // Both coordinates move one way along a line: its first and last pixels bound it.
  if (any) m_drawn = m_drawn.united(QRect(firstDrawn, lastDrawn).normalized());
}

void SurfaceTarget::Flush() {
  if (m_pSurface != nullptr && !m_drawn.isEmpty()) m_pSurface->MarkDrawn(m_drawn);
  m_drawn = QRect();
}

void PainterTarget::DrawLine(long long ax, long long ay, long long bx, long long by, COLORREF c) {
  if (m_pPainter == nullptr || (ax == bx && ay == by)) return;
  // The pixels the surface sets, as a stroke one unit wide along the line through the pixel
  // centres, from where the first pixel begins to where the end pixel would begin, so that a
  // vector device keeps a line and a raster one sets those pixels. Both ends sit a hair
  // inside those pixel edges, so that no rasteriser's rule for an end on an edge adds a pixel.
  const long double dx = static_cast<long double>(bx - ax);
  const long double dy = static_cast<long double>(by - ay);
  const long double steps = std::max(std::fabs(dx), std::fabs(dy));
  const long double ux = dx / steps, uy = dy / steps;
  constexpr long double kHair = 1.0L / 128;
  long double x0 = ax + 0.5L - (0.5L - kHair) * ux, y0 = ay + 0.5L - (0.5L - kHair) * uy;
  long double x1 = bx + 0.5L - (0.5L + kHair) * ux, y1 = by + 0.5L - (0.5L + kHair) * uy;
  if (!ClipSegment(&x0, &y0, &x1, &y1)) return;
  QPen pen(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
  pen.setCosmetic(true);
  pen.setWidth(1);
  pen.setCapStyle(Qt::FlatCap);
  m_pPainter->setPen(pen);
  m_pPainter->drawLine(QPointF(static_cast<qreal>(x0), static_cast<qreal>(y0)),
                       QPointF(static_cast<qreal>(x1), static_cast<qreal>(y1)));
}

CDC::CDC() = default;

CDC::~CDC() { m_surfaceTarget.Flush(); }

void CDC::AttachSurface(WindowSurface* pSurface, const QRect& clip) {
  m_surfaceTarget.Reset(pSurface, clip);
  UseSurface();
}

void CDC::AttachSurface(WindowSurface* pSurface, const QRegion& clip) {
  m_surfaceTarget.Reset(pSurface, clip);
  UseSurface();
}

void CDC::UseSurface() {
  m_pTarget = &m_surfaceTarget;
  m_bPrinting = FALSE;
}

void CDC::AttachPainter(QPainter* pPainter, BOOL bPrinting, int logPixelsX, int logPixelsY) {
  m_painterTarget.Reset(pPainter);
  m_pTarget = &m_painterTarget;
  m_bPrinting = bPrinting;
  m_logPixelsX = logPixelsX;
  m_logPixelsY = logPixelsY;
}

int CDC::SetMapMode(int nMapMode) {
  const int previous = m_nMapMode;
  if (nMapMode != MM_TEXT && nMapMode != MM_ANISOTROPIC) return 0;
  m_nMapMode = nMapMode;
  if (nMapMode == MM_TEXT) {
    m_windowExt = CSize(1, 1);
    m_viewportExt = CSize(1, 1);
  }
  return previous;
}

CSize CDC::SetWindowExt(int cx, int cy) {
  const CSize previous = m_windowExt;
  // The extents are fixed in MM_TEXT, and a zero extent is refused as the platform does.
  if (m_nMapMode == MM_ANISOTROPIC && cx != 0 && cy != 0) m_windowExt = CSize(cx, cy);
  return previous;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  const CSize previous = m_viewportExt;
  if (m_nMapMode == MM_ANISOTROPIC && cx != 0 && cy != 0) m_viewportExt = CSize(cx, cy);
  return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  const CPoint previous = m_windowOrg;
  m_windowOrg = CPoint(x, y);
  return previous;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  const CPoint previous = m_viewportOrg;
  m_viewportOrg = CPoint(x, y);
  return previous;
}

void CDC::LPtoDP(long long lx, long long ly, long long* dx, long long* dy) const {
  auto map = [](long long l, long long wOrg, long long wExt, long long vOrg, long long vExt) {
    Int128 num = static_cast<Int128>(l - wOrg) * vExt;
    if (wExt < 0) {
      num = -num;
      wExt = -wExt;
    }
    return vOrg + RoundDiv(num, wExt);
  };
  *dx = map(lx, m_windowOrg.x, m_windowExt.cx, m_viewportOrg.x, m_viewportExt.cx);
  *dy = map(ly, m_windowOrg.y, m_windowExt.cy, m_viewportOrg.y, m_viewportExt.cy);
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const {
  for (int i = 0; i < nCount; ++i) {
    long long dx = 0, dy = 0;
    LPtoDP(lpPoints[i].x, lpPoints[i].y, &dx, &dy);
    lpPoints[i].x = static_cast<LONG>(dx);
    lpPoints[i].y = static_cast<LONG>(dy);
  }
}

CPen* CDC::SelectObject(CPen* pPen) {
  CPen* previous = m_pPen;
  m_pPen = pPen != nullptr ? pPen : &m_defaultPen;
  return previous;
}

CPoint CDC::MoveTo(int x, int y) {
  const CPoint previous = m_current;
  m_current = CPoint(x, y);
  return previous;
}

BOOL CDC::LineTo(int x, int y) {
  if (m_pTarget != nullptr) {
    long long ax = 0, ay = 0, bx = 0, by = 0;
    LPtoDP(m_current.x, m_current.y, &ax, &ay);
    LPtoDP(x, y, &bx, &by);
    m_pTarget->DrawLine(ax, ay, bx, by, m_pPen->Color());
  }
  m_current = CPoint(x, y);
  return TRUE;
}

int CDC::GetDeviceCaps(int nIndex) const {
  switch (nIndex) {
    case LOGPIXELSX:
      return m_logPixelsX;
    case LOGPIXELSY:
      return m_logPixelsY;
    default:
      return 0;
  }
}
