// Posting a message to a window's queue: the one way into a window from another thread. The
// window's own event filter (CWnd) turns the posted event back into the message.
#pragma once

#include <QEvent>

#include "platform/windowing/WindowTypes.h"

// Posts a message to a window's queue from any thread; every event loop delivers it,
// including a dialog's modal loop. FALSE if the window is gone.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The Qt event that carries a posted message to the window's widget.
class PostedMessageEvent : public QEvent {
 public:
  static QEvent::Type EventType();
  PostedMessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
      : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
  UINT m_message;
  WPARAM m_wParam;
  LPARAM m_lParam;
};
