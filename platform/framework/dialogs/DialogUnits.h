// Dialog units: positions and sizes in a dialog template are in quarters of the dialog font's
// average character width across and eighths of its height down.
#pragma once

#include <QFont>
#include <QRect>

struct DialogResource;

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  // The font's average character width (of "A" to "Z" and "a" to "z") and height, in pixels.
  int BaseX() const { return m_baseX; }
  int BaseY() const { return m_baseY; }

  int ToPixelsX(int x) const;
  int ToPixelsY(int y) const;
  QRect ToPixels(int x, int y, int cx, int cy) const;

 private:
  int m_baseX;
  int m_baseY;
};

// The font a template names, at its size. The platform's own Japanese dialog font, which this
// system does not have, stands on IPA P Gothic.
QFont DialogFont(const DialogResource& res);
