// CWnd: message dispatch, the bridge from Qt events to window messages, the window surface.
#include "platform/framework/window/Wnd.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include "platform/framework/window/DevicePixels.h"
#include "platform/framework/window/IdleUpdate.h"
#include "platform/framework/window/Uncovering.h"
#include "platform/gdi/WindowSurface.h"
#include "platform/windowing/PostMessage.h"

namespace {

// Binds a window object to a Qt widget and routes its messages through WindowProc: OnWndMsg looks
// for a handler, and DefWindowProc takes what none handled. Drawing goes round in a loop:
// invalidating marks the surface, the surface asks Qt for an update, and the paint event that
// follows sends WM_PAINT and copies the image to the screen. Attach has to come first, since it
// ties widget, event bridge and surface together. Teardown starts in DestroyWindow, in the
// widget's own destruction or in the destructor; m_bDestroying keeps the first two from both
// running it.
const char* const kWndProperty = "kest.CWnd";

}  // namespace

// Turns the Qt events of a window's widget and client widget into its messages.
class WndEventBridge : public QObject {
 public:
  explicit WndEventBridge(CWnd* pWnd) : m_pWnd(pWnd) {}

  // A handler run from here may end the window, and Detach then deletes this bridge, so no member
  // is read once a message has been delivered. A resize returns false so that Qt still processes
  // it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool onClient = watched == m_pWnd->m_pClient.data();
    const bool onWidget = watched == m_pWnd->m_hWnd;
    if (onWidget && event->type() == PostedMessageEvent::EventType()) {
      auto* posted = static_cast<PostedMessageEvent*>(event);
      m_pWnd->WindowProc(posted->m_message, posted->m_wParam, posted->m_lParam);
      return true;
    }
    if (onWidget && event->type() == QEvent::Close) {
      // The window decides itself whether and how it goes (WM_CLOSE); Qt never closes it.
      event->ignore();
      m_pWnd->SendMessage(WM_CLOSE);
      return true;
    }
    if (onClient && m_pWnd->m_pSurface) {
      if (event->type() == QEvent::Paint) {
        m_pWnd->HandlePaintEvent();
        return true;
      }
      if (event->type() == QEvent::Resize) m_pWnd->HandleResize();
    }
    return false;
  }

 private:
  CWnd* m_pWnd;
};

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (m_hWnd != nullptr) {
    QWidget* w = m_hWnd;
    // Detaching first cuts the destroyed connection, so the deferred deletion of the widget does
    // not reach back into this object.
    Detach();
    w->hide();
    w->deleteLater();
  }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  // A widget without the property yields an invalid QVariant, whose value is 0, so plain Qt
  // widgets give null. GetParent and DestroyWindow rely on this to skip them.
  return reinterpret_cast<CWnd*>(hWnd->property(kWndProperty).value<quintptr>());
}

void CWnd::Attach(QWidget* pWidget, QWidget* pClient, BOOL bPaints) {
  m_hWnd = pWidget;
  m_pClient = pClient ? pClient : pWidget;
  m_pBridge = std::make_unique<WndEventBridge>(this);
  pWidget->setProperty(kWndProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
  pWidget->installEventFilter(m_pBridge.get());
  if (m_pClient != pWidget) m_pClient->installEventFilter(m_pBridge.get());
  if (bPaints) {
    // The surface outlives Detach, so its callback holds a guarded pointer and does nothing once
    // the client widget is gone.
    QPointer<QWidget> client = m_pClient;
    m_pSurface = std::make_unique<WindowSurface>([client](const QRect&) {
      if (client) client->update();
    });
    // Qt need not clear the background first, because HandlePaintEvent covers the whole client
    // area with the image.
    m_pClient->setAttribute(Qt::WA_OpaquePaintEvent);
    m_pSurface->Resize(ClientSize().width(), ClientSize().height());
    Uncovering::Instance().Add(this);
  }
  QObject::connect(pWidget, &QObject::destroyed, m_pBridge.get(), [this] {
    // The widget went with its parent: the window ends here too.
    if (m_pSurface) Uncovering::Instance().Remove(this);
    // Cleared before WM_DESTROY is dispatched, so that handlers find no widget instead of one half
    // destroyed.
    m_hWnd = nullptr;
    m_pClient = nullptr;
    if (!m_bDestroying) {
      m_bDestroying = true;
      OnWndMsg(WM_DESTROY, 0, 0, nullptr);
      // This lambda runs with the bridge as its context, and PostNcDestroy may delete the window.
      // Giving up ownership keeps the bridge alive until control is back in the event loop.
      m_pBridge.release()->deleteLater();
      PostNcDestroy();
    }
  });
}

void CWnd::Detach() {
  if (m_hWnd == nullptr) return;
  if (m_pSurface) Uncovering::Instance().Remove(this);
  m_hWnd->removeEventFilter(m_pBridge.get());
  if (m_pClient) m_pClient->removeEventFilter(m_pBridge.get());
  m_hWnd->setProperty(kWndProperty, QVariant());
  // Without this the later deletion of the widget would count as an unexpected end of the window.
  QObject::disconnect(m_hWnd, nullptr, m_pBridge.get(), nullptr);
  m_hWnd = nullptr;
  m_pClient = nullptr;
  m_pBridge.reset();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// Returns FALSE without a widget or when called again during teardown, for example from a
// WM_DESTROY handler. WM_DESTROY goes out while the widget and its children still exist.
BOOL CWnd::DestroyWindow() {
  if (m_hWnd == nullptr || m_bDestroying) return FALSE;
  m_bDestroying = true;
  SendMessage(WM_DESTROY);
  // Child windows go before their parent's widget does.
  const auto descendants = m_hWnd->findChildren<QWidget*>();
  for (QWidget* w : descendants) {
    CWnd* child = FromHandle(w);
    if (child == nullptr || child == this) continue;
    QWidget* p = w->parentWidget();
    while (p != nullptr && FromHandle(p) == nullptr) p = p->parentWidget();
    // Only windows whose nearest window ancestor is this one are destroyed here; deeper ones go
    // with their own parent. With a frame holding a view that holds a button, the frame destroys
    // the view and the view destroys the button. Widgets are deleted later, so the pointers in the
    // list stay valid during the loop.
    if (p == m_hWnd) child->DestroyWindow();
  }
  QWidget* w = m_hWnd;
  Detach();
  w->hide();
  w->deleteLater();
  // Has to be last: the object may delete itself in this call, so no member is touched afterwards.
  PostNcDestroy();
  return TRUE;
}

void CWnd::PostNcDestroy() {}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) {
  // Takes the pending region even if no handler painted, so that the same repaint does not stay
  // due.
  if (message == WM_PAINT && m_pSurface) m_pSurface->BeginPaint();
  if (message == WM_CLOSE) DestroyWindow();
  return 0;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  BOOL handled = TRUE;
  if (message == WM_COMMAND) {
    handled = OnCommand(wParam, lParam);
  } else {
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message);
    if (e == nullptr) return FALSE;
    // The signature tells which member of pfn holds the handler and how wParam and lParam are
    // unpacked for it. An unknown signature counts as not handled.
    switch (e->nSig) {
      case AfxSig_vv:
        (this->*(e->pfn.vv))();
        break;
      case AfxSig_wvv:
        (this->*(e->pfn.wvv))();
        break;
      case AfxSig_lwl:
        result = (this->*(e->pfn.lwl))(wParam, lParam);
        break;
      case AfxSig_is:
        result = (this->*(e->pfn.is))(reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
      case AfxSig_vwii:
        (this->*(e->pfn.vwii))(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
      default:
        return FALSE;
    }
  }
  // The handler may have deleted this window, so only locals and the caller's result are used from
  // here on.
  if (pResult != nullptr) *pResult = result;
  return handled;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  const BOOL bHandled = OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
  // Requested even if no handler took the command.
  AfxRequestIdleUpdate();
  return bHandled;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Null before Attach and after the window has left its widget.
QObject* CWnd::Context() const { return m_pBridge.get(); }

QWidget* CWnd::ClientWidget() const { return m_pClient.data(); }

void CWnd::GetClientRect(LPRECT lpRect) const {
  const QSize size = ClientSize();
  *lpRect = RECT{0, 0, size.width(), size.height()};
}

QSize CWnd::ClientSize() const {
  const QWidget* c = ClientWidget();
  return c ? AfxDevicePixels(c, c->size()) : QSize(0, 0);
}

void CWnd::Invalidate(BOOL bErase) {
  if (m_pSurface) {
    m_pSurface->InvalidateAll(bErase != FALSE);
  } else if (QWidget* c = ClientWidget()) {
    c->update();
  }
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
  if (lpRect == nullptr) {
    Invalidate(bErase);
  } else if (m_pSurface) {
    // RECT excludes its right and bottom edges while a QRect built from two corners includes them,
    // hence the - 1: left 10 and right 20 cover the columns 10 to 19. An empty RECT becomes an
    // empty QRect and marks nothing.
    m_pSurface->Invalidate(
        QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)),
        bErase != FALSE);
  } else if (QWidget* c = ClientWidget()) {
    c->update(AfxLogicalRect(c, QRect(QPoint(lpRect->left, lpRect->top),
                                      QPoint(lpRect->right - 1, lpRect->bottom - 1))));
  }
}

void CWnd::UpdateWindow() {
  // What a window closed just now uncovered is part of this repaint.
  if (m_pSurface) Uncovering::Instance().Update();
  if (m_pSurface && m_pSurface->NeedsPaint()) {
    SendMessage(WM_PAINT);
    // A handler that never began a paint leaves the region pending; clearing it here keeps the
    // next call from sending WM_PAINT for it again.
    if (m_pSurface && m_pSurface->NeedsPaint()) m_pSurface->BeginPaint();
  }
}

void CWnd::HandlePaintEvent() {
  // A window moved to a screen of another scale factor keeps its logical size and gets no
  // resize event; its first paint there finds the surface the wrong size.
  if (m_pSurface->Image().size() != ClientSize()) HandleResize();
  UpdateWindow();
  // The WM_PAINT handler may have destroyed the window, which leaves no client to draw on.
  if (!m_pSurface || !m_pClient) return;
  // The area itself is not needed, as the whole image is copied. Taking it matters because the
  // surface asks for an update only when its dirty area was empty; left in place, it would stop
  // later drawing from reaching the screen.
  m_pSurface->TakeScreenDirty();
  // One surface pixel on one device pixel: the logical target is the surface's size divided
  // by the scale factor, and nothing is resampled.
  const QImage& image = m_pSurface->Image();
  QPainter painter(m_pClient);
  painter.drawImage(QRectF(QPointF(0, 0), QSizeF(image.size()) / m_pClient->devicePixelRatio()),
                    image);
}

void CWnd::HandleResize() {
  const QSize size = ClientSize();
  m_pSurface->Resize(size.width(), size.height());
  // The surface already has its new size when handlers run. Width and height share one LPARAM, 16
  // bits each: 800 by 600 travels as 600 * 65536 + 800, and OnWndMsg splits it again.
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.width(), size.height()));
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  if (m_hWnd == nullptr) return FALSE;
  const BOOL wasVisible = m_hWnd->isVisible();
  m_hWnd->setVisible(nCmdShow != SW_HIDE);
  return wasVisible;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
  if (m_hWnd == nullptr) return FALSE;
  // TRUE means the window was disabled before, also when only a parent widget was.
  const BOOL wasDisabled = !m_hWnd->isEnabled();
  m_hWnd->setEnabled(bEnable != FALSE);
  return wasDisabled;
}

// Searches descendants at every depth, not just direct children; if several share an ID, the first
// one found is returned.
CWnd* CWnd::GetDlgItem(int nID) const {
  if (m_hWnd == nullptr) return nullptr;
  for (QWidget* w : m_hWnd->findChildren<QWidget*>()) {
    CWnd* child = FromHandle(w);
    if (child != nullptr && child->m_nID == nID) return child;
  }
  return nullptr;
}

CWnd* CWnd::GetParent() const {
  if (m_hWnd == nullptr) return nullptr;
  for (QWidget* p = m_hWnd->parentWidget(); p != nullptr; p = p->parentWidget()) {
    if (CWnd* w = FromHandle(p)) return w;
  }
  return nullptr;
}

void CWnd::SetWindowText(LPCTSTR lpszString) {
  if (m_hWnd != nullptr) m_hWnd->setWindowTitle(QString::fromUtf8(lpszString));
}

void CWnd::SetFocus() {
  if (m_hWnd != nullptr) m_hWnd->setFocus();
}

// The message map of this class has no entries, so these defaults run only through a derived
// class's map or handler.
int CWnd::OnCreate(CREATESTRUCT*) { return 0; }
void CWnd::OnPaint() {
  if (m_pSurface) m_pSurface->BeginPaint();
}
void CWnd::OnDestroy() {}
void CWnd::OnClose() { DestroyWindow(); }
void CWnd::OnSize(UINT, int, int) {}
