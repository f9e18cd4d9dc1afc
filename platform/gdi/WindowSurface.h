// WindowSurface: the image behind a window's client area. Device contexts draw on it at any
// moment; the widget's paint event only copies it to the screen. It also keeps the window's
// pending repaint (the invalid region and whether to erase it first).
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>

class WindowSurface {
 public:
  // requestScreenUpdate is called when a drawn area first needs copying to the screen.
  explicit WindowSurface(std::function<void(const QRect&)> requestScreenUpdate);

  QImage& Image() { return m_image; }
  const QImage& Image() const { return m_image; }
  int Width() const { return m_image.width(); }
  int Height() const { return m_image.height(); }

  // New client size: the contents are kept where they fit, new area is white, all invalid.
  void Resize(int width, int height);

  // Marks an area (surface coordinates) for repainting; the erase flag sticks until painted.
  void Invalidate(const QRegion& region, bool erase);
  void InvalidateAll(bool erase) { Invalidate(QRect(0, 0, Width(), Height()), erase); }
  bool NeedsPaint() const { return !m_invalid.isEmpty(); }
  // Starts a repaint: erases the invalid region if asked, returns it and clears it.
  QRegion BeginPaint();

  // Called by a device context that drew into rect.
  void MarkDrawn(const QRect& rect);
  // The area drawn since the last copy to the screen, cleared by this call.
  QRect TakeScreenDirty();

 private:
  QImage m_image;
  QRegion m_invalid;
  bool m_erase = false;
  QRect m_screenDirty;
  std::function<void(const QRect&)> m_requestScreenUpdate;
};
