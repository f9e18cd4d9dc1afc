// The idle prompt of a dropped menu with nothing highlighted.
#include "platform/framework/menus/MenuPrompts.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "platform/framework/frames/FrameWnd.h"

namespace {

// An event filter returns the frame's status text to its idle prompt when the pointer leaves a
// dropped menu or moves over a separator or empty space. The function at the end attaches one to a
// menu, which owns it as its parent. Every event still reaches the menu.
class MenuHighlightFilter : public QObject {
 public:
  MenuHighlightFilter(QMenu* pMenu, CFrameWnd* pFrame)
      : QObject(pMenu), m_pMenu(pMenu), m_pFrame(pFrame), m_frameAlive(pFrame->Context()) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // The guard comes before any use of m_pFrame, a plain pointer that cannot tell when its frame
    // has gone.
    if (m_frameAlive == nullptr) return false;
    if (event->type() == QEvent::Leave) {
      m_pFrame->SetMessageText(0u);
    } else if (event->type() == QEvent::MouseMove) {
      const QAction* at = m_pMenu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (at == nullptr || at->isSeparator()) m_pFrame->SetMessageText(0u);
    }
    return false;
  }

 private:
  QMenu* m_pMenu;
  CFrameWnd* m_pFrame;
  QPointer<QObject> m_frameAlive;
};

}  // namespace

void AfxIdleWhenMenuHighlightLeaves(QMenu* pMenu, CFrameWnd* pFrame) {
  pMenu->installEventFilter(new MenuHighlightFilter(pMenu, pFrame));
}
