// Client areas, their surfaces and the sizes in window messages are measured in device pixels,
// so that drawing stays one device pixel sharp at any scale factor; Qt lays widgets out in
// logical pixels. The conversions between the two for a widget's screen.
#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

class QWidget;

// A length or size of the widget in device pixels, rounded as Qt sizes its backing store.
int AfxDevicePixels(const QWidget* pWidget, int logical);
QSize AfxDevicePixels(const QWidget* pWidget, QSize logical);
// The smallest logical rectangle of the widget that covers a rectangle of device pixels.
QRect AfxLogicalRect(const QWidget* pWidget, const QRect& device);
// The device pixels that a logical region of the widget covers.
QRegion AfxDeviceRegion(const QWidget* pWidget, const QRegion& logical);
