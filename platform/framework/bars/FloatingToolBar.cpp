// Floating toolbars on QToolBar, which Qt leaves frameless and docks only by the grip.
#include "platform/framework/bars/FloatingToolBar.h"

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>

namespace {

constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus;

class FloatingToolBarFilter : public QObject {
 public:
  explicit FloatingToolBarFilter(QToolBar* pBar) : QObject(pBar), m_pBar(pBar) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ParentChange:
      case QEvent::Show:
        // Qt makes the bar a frameless window when it floats, and once more when a drag of the
        // floating bar ends; while it is dragged it bypasses the window manager, and stays so.
        QTimer::singleShot(0, this, [this] { Decorate(); });
        if (!m_pBar->isFloating()) Unfix();
        break;
      case QEvent::Move:
        if (!m_placing && IsDecorated()) DockAtEdge();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  bool IsDecorated() const {
    const Qt::WindowFlags flags = m_pBar->windowFlags();
    return m_pBar->isFloating() && !(flags & Qt::FramelessWindowHint) &&
           !(flags & Qt::X11BypassWindowManagerHint);
  }

  void Decorate() {
    if (m_pBar == nullptr || !m_pBar->isFloating() || !m_pBar->isVisible()) return;
    const Qt::WindowFlags flags = m_pBar->windowFlags();
    if (flags & Qt::X11BypassWindowManagerHint || !(flags & Qt::FramelessWindowHint)) return;
    const QRect geometry = m_pBar->geometry();
    m_placing = true;
    m_pBar->setAttribute(Qt::WA_ShowWithoutActivating);
    m_pBar->setWindowFlags(kToolWindow);
    m_pBar->setGeometry(geometry);
    m_pBar->setFixedSize(geometry.size());
    m_pBar->show();
    m_placing = false;
  }

  // Docked, the dock area lays the bar out again.
  void Unfix() {
    m_pBar->setMinimumSize(0, 0);
    m_pBar->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }

  // The first edge of the client area, top, bottom, left, right, that the moved window
  // reaches within the depth of the docked bar, and where the bar may dock.
  void DockAtEdge() {
    auto* frame = qobject_cast<QMainWindow*>(m_pBar->parentWidget());
    QWidget* client = frame != nullptr ? frame->centralWidget() : nullptr;
    if (client == nullptr) return;
    const QRect area(client->mapToGlobal(QPoint(0, 0)), client->size());
    const QRect window = m_pBar->frameGeometry();
    const int depth = std::min(m_pBar->width(), m_pBar->height());
    const std::pair<Qt::ToolBarArea, QRect> edges[] = {
        {Qt::TopToolBarArea, QRect(area.left(), area.top(), area.width(), depth)},
        {Qt::BottomToolBarArea, QRect(area.left(), area.bottom() - depth + 1, area.width(), depth)},
        {Qt::LeftToolBarArea, QRect(area.left(), area.top(), depth, area.height())},
        {Qt::RightToolBarArea, QRect(area.right() - depth + 1, area.top(), depth, area.height())},
    };
    for (const auto& [side, edge] : edges) {
      if (!m_pBar->isAreaAllowed(side) || !window.intersects(edge)) continue;
      // Later, out of the window manager's move of the window, once for the moves it makes.
      if (!m_docking) {
        m_docking = true;
        QTimer::singleShot(0, this, [this, side = side] {
          m_docking = false;
          auto* mainWindow = qobject_cast<QMainWindow*>(m_pBar->parentWidget());
          if (m_pBar == nullptr || mainWindow == nullptr || !m_pBar->isFloating()) return;
          Unfix();
          mainWindow->addToolBar(side, m_pBar);
          m_pBar->show();
        });
      }
      return;
    }
  }

  QPointer<QToolBar> m_pBar;
  // The bar is being given its caption, where it stands.
  bool m_placing = false;
  bool m_docking = false;
};

}  // namespace

void AfxFloatAsToolWindow(QToolBar* pBar) {
  pBar->installEventFilter(new FloatingToolBarFilter(pBar));
}
