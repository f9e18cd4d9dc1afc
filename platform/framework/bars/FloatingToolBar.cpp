// Floating toolbars on QToolBar, which Qt leaves frameless.
#include "platform/framework/bars/FloatingToolBar.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus;

class FloatingToolBarFilter : public QObject {
 public:
  explicit FloatingToolBarFilter(QToolBar* pBar) : QObject(pBar), m_pBar(pBar) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // Qt makes the bar a frameless window when it floats, and once more when a drag of the
    // floating bar ends; while it is dragged it bypasses the window manager, and stays so.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
      QTimer::singleShot(0, this, [this] { Decorate(); });
    }
    return false;
  }

 private:
  void Decorate() {
    if (m_pBar == nullptr || !m_pBar->isFloating() || !m_pBar->isVisible()) return;
    const Qt::WindowFlags flags = m_pBar->windowFlags();
    if (flags & Qt::X11BypassWindowManagerHint || !(flags & Qt::FramelessWindowHint)) return;
    const QRect geometry = m_pBar->geometry();
    m_pBar->setAttribute(Qt::WA_ShowWithoutActivating);
    m_pBar->setWindowFlags(kToolWindow);
    m_pBar->setGeometry(geometry);
    m_pBar->show();
  }

  QPointer<QToolBar> m_pBar;
};

}  // namespace

void AfxFloatAsToolWindow(QToolBar* pBar) {
  pBar->installEventFilter(new FloatingToolBarFilter(pBar));
}
