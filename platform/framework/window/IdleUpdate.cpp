// Idle updates: one zero-time timer at a time, started by requests and by an application-wide
// filter that watches input and activation; the filter's owner gives the update to run.
#include "platform/framework/window/IdleUpdate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace {

bool g_bUpdatePending = false;

class InputWatcher : public QObject {
 public:
  InputWatcher(QObject* pOwner, std::function<void()> update)
      : QObject(pOwner), m_update(std::move(update)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  void Update() const {
    if (m_update) m_update();
  }
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
        AfxRequestIdleUpdate();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  std::function<void()> m_update;
};

// The watcher of the latest owner; it goes with its owner.
QPointer<InputWatcher> g_pWatcher;

}  // namespace

void AfxRequestIdleUpdate() {
  QCoreApplication* app = QCoreApplication::instance();
  if (g_bUpdatePending || app == nullptr) return;
  g_bUpdatePending = true;
  QTimer::singleShot(0, app, [] {
    g_bUpdatePending = false;
    if (g_pWatcher) g_pWatcher->Update();
  });
}

void AfxUpdateAfterInput(QObject* pOwner, std::function<void()> update) {
  g_pWatcher = new InputWatcher(pOwner, std::move(update));
}
