// Window surface: image, pending repaint and the area to copy to the screen.
#include "platform/gdi/WindowSurface.h"

#include <QPainter>
#include <utility>

// Keeps two records beside the image: the region waiting for a repaint and the rectangle waiting
// to be copied to the screen. Invalidating adds to both, drawing only to the second. BeginPaint
// empties the first and TakeScreenDirty the second.
WindowSurface::WindowSurface(std::function<void(const QRect&)> requestScreenUpdate)
    : m_requestScreenUpdate(std::move(requestScreenUpdate)) {}

void WindowSurface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height() && !m_image.isNull()) return;
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(Qt::white);
  if (!m_image.isNull() && width > 0 && height > 0) {
    QPainter p(&next);
    p.drawImage(0, 0, m_image);
  }
  m_image = std::move(next);
  InvalidateAll(true);
}

void WindowSurface::Invalidate(const QRegion& region, bool erase) {
  const QRegion r = region.intersected(QRect(0, 0, Width(), Height()));
  if (r.isEmpty()) return;
  m_invalid += r;
  // One erasing request makes the whole pending region erase, including parts invalidated without
  // it.
  m_erase = m_erase || erase;
  MarkDrawn(r.boundingRect());
}

QRegion WindowSurface::BeginPaint() {
  const QRegion r = std::exchange(m_invalid, QRegion());
  if (m_erase && !r.isEmpty()) {
    QPainter p(&m_image);
    for (const QRect& rect : r) p.fillRect(rect, Qt::white);
  }
  m_erase = false;
  return r;
}

void WindowSurface::MarkDrawn(const QRect& rect) {
  QRect r = rect.intersected(QRect(0, 0, Width(), Height()));
  if (r.isEmpty()) return;
  bool wasClean = m_screenDirty.isEmpty();
  m_screenDirty = m_screenDirty.united(r);
  // Asks only when the area goes from empty to dirty, so many lines drawn in a row cause one
  // request until TakeScreenDirty empties it.
  if (wasClean && m_requestScreenUpdate) m_requestScreenUpdate(m_screenDirty);
}

QRect WindowSurface::TakeScreenDirty() { return std::exchange(m_screenDirty, QRect()); }
