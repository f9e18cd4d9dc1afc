// Posting a message: a Qt event of its own type, queued to the window's widget.
#include "platform/windowing/PostMessage.h"

#include <QCoreApplication>
#include <QWidget>

QEvent::Type PostedMessageEvent::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hWnd == nullptr) return FALSE;
  QCoreApplication::postEvent(hWnd, new PostedMessageEvent(message, wParam, lParam));
  return TRUE;
}
