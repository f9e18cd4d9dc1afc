// Logical and device pixels of a widget.
#include "platform/framework/window/DevicePixels.h"

#include <QWidget>
#include <QtMath>

// Converts by the widget's device pixel ratio: lengths and sizes are rounded, while rectangles
// grow outward to whole pixels so that no partly covered pixel is lost.
int AfxDevicePixels(const QWidget* pWidget, int logical) {
  return qRound(logical * pWidget->devicePixelRatio());
}

QSize AfxDevicePixels(const QWidget* pWidget, QSize logical) {
  return logical * pWidget->devicePixelRatio();
}

QRect AfxLogicalRect(const QWidget* pWidget, const QRect& device) {
  const qreal ratio = pWidget->devicePixelRatio();
  const int left = qFloor(device.left() / ratio);
  const int top = qFloor(device.top() / ratio);
  // The far edge is right() + 1. At ratio 1.5, device columns 3 to 6 run from 2 to 7 / 1.5,
  // rounded up to 5: logical columns 2 to 4.
  const int right = qCeil((device.right() + 1) / ratio);
  const int bottom = qCeil((device.bottom() + 1) / ratio);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRegion AfxDeviceRegion(const QWidget* pWidget, const QRegion& logical) {
  const qreal ratio = pWidget->devicePixelRatio();
  QRegion device;
  for (const QRect& r : logical) {
    const int left = qFloor(r.left() * ratio);
    const int top = qFloor(r.top() * ratio);
    const int right = qCeil((r.right() + 1) * ratio);
    const int bottom = qCeil((r.bottom() + 1) * ratio);
    device += QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  }
  return device;
}
