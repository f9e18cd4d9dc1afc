// Uncovering: the shown part of each painting window, kept from the program's window events
// and the window system's exposures.
#include "platform/framework/window/Uncovering.h"

#include <QApplication>
#include <QExposeEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "platform/framework/window/DevicePixels.h"
#include "platform/framework/window/Wnd.h"
#include "platform/gdi/WindowSurface.h"

namespace {

// How long after a menu or tooltip closes the exposure it causes is awaited.
constexpr qint64 kSavedBitsMs = 2000;

qint64 NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool KeepsSavedBits(const QWidget* window) {
  return window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip;
}

// The part of a client widget that shows: inside each of its parents, under no sibling stacked
// above it on the way up, nor under another window of the program. The program's other
// windows (dialogs, message boxes, print preview) stand above the one it is in.
QRegion ShownPart(QWidget* client) {
  if (!client->isVisible()) return {};
  QRegion shown(client->rect());
  QPoint offset;  // the client's top left in the coordinates of w's parent
  for (QWidget* w = client; !w->isWindow(); w = w->parentWidget()) {
    QWidget* parent = w->parentWidget();
    offset += w->pos();
    shown &= parent->rect().translated(-offset);
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
      auto* sibling = qobject_cast<QWidget*>(siblings[i]);
      if (sibling != nullptr && !sibling->isWindow() && sibling->isVisible()) {
        shown -= sibling->geometry().translated(-offset);
      }
    }
  }
  const QPoint global = client->mapToGlobal(QPoint());
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == client->window() || !top->isVisible() || KeepsSavedBits(top)) continue;
    shown -= top->frameGeometry().translated(-global);
  }
  return shown;
}

}  // namespace

Uncovering& Uncovering::Instance() {
  static QPointer<Uncovering> instance;
  if (instance == nullptr) instance = new Uncovering();
  return *instance;
}

Uncovering::Uncovering() : QObject(qApp) { qApp->installEventFilter(this); }

void Uncovering::Add(CWnd* pWnd) {
  m_windows.push_back({pWnd, QRegion()});
  Schedule();
}

void Uncovering::Remove(CWnd* pWnd) {
  std::erase_if(m_windows, [pWnd](const Tracked& t) { return t.wnd == pWnd; });
}

void Uncovering::Schedule() {
  m_dirty = true;
  if (m_scheduled) return;
  m_scheduled = true;
  // Also without a repaint to come, what was uncovered gets painted.
  QTimer::singleShot(0, this, [this] {
    m_scheduled = false;
    Update();
  });
}

void Uncovering::Update() {
  if (!m_dirty) return;
  m_dirty = false;
  for (Tracked& t : m_windows) {
    QWidget* client = t.wnd->ClientWidget();
    WindowSurface* surface = t.wnd->Surface();
    if (client == nullptr || surface == nullptr) continue;
    const QRegion shown = ShownPart(client);
    const QRegion uncovered = shown - t.shown;
    t.shown = shown;
    if (!uncovered.isEmpty()) surface->Invalidate(AfxDeviceRegion(client, uncovered), true);
  }
}

bool Uncovering::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
      if (auto* widget = qobject_cast<QWidget*>(watched)) {
        if (event->type() == QEvent::Hide && widget->isWindow() && KeepsSavedBits(widget)) {
          m_savedBits.push_back({widget->frameGeometry(), NowMs() + kSavedBitsMs});
        }
        if (!m_windows.empty()) Schedule();
      }
      break;
    case QEvent::Expose:
      if (auto* window = qobject_cast<QWindow*>(watched)) {
        // The region is deprecated for drawing, which goes through paint events here; what
        // the window system exposed is known only from it.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        Exposed(window, static_cast<QExposeEvent*>(event)->region());
        QT_WARNING_POP
      }
      break;
    default:
      break;
  }
  return false;
}

void Uncovering::Exposed(QObject* window, const QRegion& region) {
  if (region.isEmpty() || m_windows.empty()) return;
  Update();
  const qint64 now = NowMs();
  std::erase_if(m_savedBits, [now](const SavedBits& s) { return s.until < now; });
  QRegion consumed;
  for (Tracked& t : m_windows) {
    QWidget* client = t.wnd->ClientWidget();
    WindowSurface* surface = t.wnd->Surface();
    if (client == nullptr || surface == nullptr || client->window()->windowHandle() != window) {
      continue;
    }
    const QPoint global = client->mapToGlobal(QPoint());
    QRegion exposed = region.translated(-client->mapTo(client->window(), QPoint())) & t.shown;
    for (const SavedBits& s : m_savedBits) {
      const QRect saved = s.global.translated(-global);
      if (exposed.intersects(saved)) consumed += s.global;
      exposed -= saved;
    }
    if (!exposed.isEmpty()) surface->Invalidate(AfxDeviceRegion(client, exposed), true);
  }
  // A menu's pixels come back once; a later exposure there is another window's.
  std::erase_if(m_savedBits,
                [&consumed](const SavedBits& s) { return consumed.intersects(s.global); });
}
