// The MDI client area on QMdiArea, with icons that stay where they are put.
#include "platform/framework/frames/MDIClientArea.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <algorithm>

#include "platform/framework/frames/MDIArrange.h"
#include "platform/framework/frames/MDISystemMenu.h"

namespace {

// An icon's place: its left edge and its top's distance from the bottom of the area.
const char* const kIconPlaceProperty = "kest.iconPlace";

}  // namespace

MDIClientArea::MDIClientArea(QWidget* parent) : QMdiArea(parent) {
  connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    if (sub == nullptr) return;
    std::erase(m_stack, sub);
    m_stack.emplace_back(sub);
    ShowStack();
  });
}

std::vector<QMdiSubWindow*> MDIClientArea::Stack() const {
  std::vector<QMdiSubWindow*> windows;
  for (const QPointer<QMdiSubWindow>& sub : m_stack) {
    if (sub != nullptr) windows.push_back(sub);
  }
  return windows;
}

void MDIClientArea::SetStack(const std::vector<QMdiSubWindow*>& windows) {
  m_stack.assign(windows.begin(), windows.end());
  ShowStack();
}

void MDIClientArea::ShowStack() {
  if (m_showingStack) return;
  std::vector<QMdiSubWindow*> order = Stack();
  const bool maximized = std::any_of(order.begin(), order.end(), [](const QMdiSubWindow* sub) {
    return sub->isVisible() && sub->isMaximized();
  });
  if (!maximized) {
    std::stable_partition(order.begin(), order.end(),
                          [](const QMdiSubWindow* sub) { return !sub->isMinimized(); });
  }
  // Raised only when the screen shows another order: a raise repaints what it uncovers.
  std::vector<QMdiSubWindow*> shown;
  for (QMdiSubWindow* sub : subWindowList(QMdiArea::StackingOrder)) {
    if (std::find(order.begin(), order.end(), sub) != order.end()) shown.push_back(sub);
  }
  if (shown == order) return;
  m_showingStack = true;
  for (QMdiSubWindow* sub : order) sub->raise();
  m_showingStack = false;
}

QRect MDIClientArea::IconArea() const { return QRect(QPoint(), contentsRect().size()); }

void MDIClientArea::AddDocumentWindow(QMdiSubWindow* sub) {
  // Qt lines the icons up in its own handler of a window's new state: the handlers connected
  // before and after it tell its moves from the others.
  connect(sub, &QMdiSubWindow::windowStateChanged, this, [this] { ++m_qtArranging; });
  addSubWindow(sub);
  m_stack.emplace_back(sub);
  connect(sub, &QMdiSubWindow::windowStateChanged, this,
          [this, sub](Qt::WindowStates oldState, Qt::WindowStates newState) {
            --m_qtArranging;
            OnStateChanged(sub, oldState, newState);
          });
  sub->installEventFilter(this);
}

template <typename Handler>
void MDIClientArea::KeepingIconPlaces(Handler handler) {
  ++m_qtArranging;
  handler();
  --m_qtArranging;
  RestoreIconPlaces();
}

void MDIClientArea::resizeEvent(QResizeEvent* event) {
  KeepingIconPlaces([this, event] { QMdiArea::resizeEvent(event); });
}

void MDIClientArea::showEvent(QShowEvent* event) {
  KeepingIconPlaces([this, event] { QMdiArea::showEvent(event); });
}

void MDIClientArea::timerEvent(QTimerEvent* event) {
  KeepingIconPlaces([this, event] { QMdiArea::timerEvent(event); });
}

void MDIClientArea::OnStateChanged(QMdiSubWindow* sub, Qt::WindowStates oldState,
                                   Qt::WindowStates newState) {
  const bool wasMinimized = (oldState & Qt::WindowMinimized) != 0;
  const bool isMinimized = (newState & Qt::WindowMinimized) != 0;
  if (isMinimized && !wasMinimized) {
    ++m_qtArranging;
    sub->move(FirstFreeIconPlace(sub));
    --m_qtArranging;
    RememberPlace(sub);
  } else if (wasMinimized && !isMinimized) {
    sub->setProperty(kIconPlaceProperty, QVariant());
  }
  RestoreIconPlaces();
  ShowStack();
}

void MDIClientArea::RestoreIconPlaces() {
  const int height = IconArea().height();
  ++m_qtArranging;
  for (QMdiSubWindow* sub : subWindowList()) {
    const QVariant place = sub->property(kIconPlaceProperty);
    if (!sub->isMinimized() || !place.isValid()) continue;
    const QPoint p = place.toPoint();
    sub->move(p.x(), std::max(height - p.y(), 0));
  }
  --m_qtArranging;
}

QPoint MDIClientArea::FirstFreeIconPlace(const QMdiSubWindow* sub) const {
  const int height = IconArea().height();
  std::vector<QRect> taken;
  for (QMdiSubWindow* other : subWindowList()) {
    const QVariant place = other->property(kIconPlaceProperty);
    if (other == sub || !other->isMinimized() || !place.isValid()) continue;
    const QPoint p = place.toPoint();
    taken.emplace_back(QPoint(p.x(), height - p.y()), other->size());
  }
  // With n icons taken, one of the first n + 1 places is free.
  const std::vector<QPoint> places =
      MDIIconPositions(IconArea(), sub->size(), static_cast<int>(taken.size()) + 1);
  for (const QPoint& place : places) {
    const QRect rect(place, sub->size());
    if (std::none_of(taken.begin(), taken.end(),
                     [&rect](const QRect& t) { return t.intersects(rect); })) {
      return place;
    }
  }
  return places.front();
}

void MDIClientArea::RememberPlace(QMdiSubWindow* sub) {
  sub->setProperty(kIconPlaceProperty, QPoint(sub->x(), IconArea().height() - sub->y()));
}

bool MDIClientArea::eventFilter(QObject* watched, QEvent* event) {
  auto* sub = qobject_cast<QMdiSubWindow*>(watched);
  // Qt raises more than it activates (the window that was active before an icon); the stack
  // is shown again.
  if (sub != nullptr && event->type() == QEvent::ZOrderChange) ShowStack();
  if (sub == nullptr || !sub->isMinimized()) return QMdiArea::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Move:
      // A move that is not Qt's lining up gives the icon its place: a drag, a command.
      if (m_qtArranging == 0) RememberPlace(sub);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      if (OnIconMouse(sub, event)) return true;
      break;
    default:
      break;
  }
  return QMdiArea::eventFilter(watched, event);
}

bool MDIClientArea::OnIconMouse(QMdiSubWindow* sub, QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // Qt activates the window as for any click; the drag is this area's.
      if (mouse->button() == Qt::LeftButton &&
          AfxTitleBarControlAt(sub, mouse->position().toPoint()) == QStyle::SC_TitleBarLabel) {
        m_pDragged = sub;
        m_dragStart = global;
        m_dragOrigin = sub->pos();
        m_dragging = false;
      }
      return false;
    case QEvent::MouseMove: {
      if (m_pDragged != sub || !(mouse->buttons() & Qt::LeftButton)) return false;
      const QPoint delta = global - m_dragStart;
      if (!m_dragging && delta.manhattanLength() < QApplication::startDragDistance()) return true;
      m_dragging = true;
      // Anywhere in the area, the whole icon inside it.
      const QRect area = IconArea();
      const QPoint to = m_dragOrigin + delta;
      sub->move(std::clamp(to.x(), 0, std::max(area.width() - sub->width(), 0)),
                std::clamp(to.y(), 0, std::max(area.height() - sub->height(), 0)));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (m_pDragged != sub) return false;
      const bool dragged = m_dragging;
      m_pDragged = nullptr;
      m_dragging = false;
      return dragged;
    }
    default:
      return false;
  }
}
