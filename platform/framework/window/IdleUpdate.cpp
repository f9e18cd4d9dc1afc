// Idle updates: one zero-time timer at a time, started by requests and by an application-wide
// filter that watches input and activation.
#include "platform/framework/window/IdleUpdate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/frames/MDIFrameWnd.h"

namespace {

bool g_bUpdatePending = false;

class InputWatcher : public QObject {
 public:
  explicit InputWatcher(QObject* pOwner) : QObject(pOwner) {
    QCoreApplication::instance()->installEventFilter(this);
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
};

}  // namespace

void AfxRequestIdleUpdate() {
  QCoreApplication* app = QCoreApplication::instance();
  if (g_bUpdatePending || app == nullptr) return;
  g_bUpdatePending = true;
  QTimer::singleShot(0, app, [] {
    g_bUpdatePending = false;
    if (auto* pFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd())) pFrame->OnIdleUpdateCmdUI();
  });
}

void AfxUpdateAfterInput(QObject* pOwner) { new InputWatcher(pOwner); }
