// The platform's system menu on Qt's own, and the window keys as shortcuts of the frame.
#include "platform/framework/frames/MDISystemMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyleOptionTitleBar>
#include <functional>

#include "platform/framework/frames/MDIFrameWnd.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/Resources.h"

namespace {

const char* const kPromptProperty = "kest.prompt";

// An item of Qt's menu, found by its untranslated text, as the platform names it.
struct SystemItem {
  const char* qtText;
  FrameworkString text;
  UINT prompt;
};

// clang-format off
const SystemItem kItems[] = {
    {"&Restore",  kIdsSysRestore,  AFX_IDS_SCRESTORE},
    {"&Move",     kIdsSysMove,     AFX_IDS_SCMOVE},
    {"&Size",     kIdsSysSize,     AFX_IDS_SCSIZE},
    {"Mi&nimize", kIdsSysMinimize, AFX_IDS_SCMINIMIZE},
    {"Ma&ximize", kIdsSysMaximize, AFX_IDS_SCMAXIMIZE},
    {"&Close",    kIdsSysClose,    AFX_IDS_SCCLOSE},
};
// clang-format on

QString Text(FrameworkString id) { return QString::fromStdString(FormatFrameworkString(id)); }

// Qt opens the menu on a press on the icon only once the pointer has moved over it, and a
// click soon after the last one, the menu closed with Escape in between, comes as a double
// click: either did nothing. Every press on the icon opens the menu here. (A double click
// proper never reaches the icon: its second press closes the menu that the first opened.)
class SystemMenuClick : public QObject {
 public:
  explicit SystemMenuClick(QMdiSubWindow* sub) : QObject(sub), m_pSub(sub) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
      return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton ||
        AfxTitleBarControlAt(m_pSub, mouse->position().toPoint()) != QStyle::SC_TitleBarSysMenu) {
      return false;
    }
    m_pSub->showSystemMenu();
    return true;
  }

 private:
  QMdiSubWindow* m_pSub;
};

}  // namespace

QStyle::SubControl AfxTitleBarControlAt(const QMdiSubWindow* pSub, const QPoint& pos) {
  QStyleOptionTitleBar option;
  option.initFrom(pSub);
  option.text = pSub->windowTitle();
  option.icon = pSub->windowIcon();
  option.titleBarFlags = pSub->windowFlags();
  option.titleBarState = pSub->windowState();
  option.subControls = QStyle::SC_All;
  // Where Qt draws the title bar: 4 pixels inside the frame's edges, down to where the client
  // area begins, less the border again below a minimized window's.
  constexpr int kBorder = 4;
  const int height = pSub->contentsMargins().top() - (pSub->isMinimized() ? 2 : 1) * kBorder;
  option.rect = QRect(kBorder, kBorder, pSub->width() - 2 * kBorder, height);
  if (!option.rect.contains(pos)) return QStyle::SC_None;
  return pSub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &option, pos, pSub);
}

void AfxSetUpSystemMenu(CMDIFrameWnd* pFrame, QMdiSubWindow* pSub) {
  QMenu* menu = pSub->systemMenu();
  if (menu == nullptr) return;
  for (QAction* action : menu->actions()) {
    const QString text = action->text();
    if (text == QMdiSubWindow::tr("Stay on &Top")) menu->removeAction(action);
    for (const SystemItem& item : kItems) {
      if (text != QMdiSubWindow::tr(item.qtText)) continue;
      action->setText(Text(item.text));
      // The key shown is the frame's; Qt's own (Ctrl+W) must not close the window.
      action->setShortcuts({});
      action->setProperty(kPromptProperty, item.prompt);
    }
  }
  pSub->installEventFilter(new SystemMenuClick(pSub));
  menu->addSeparator();
  QAction* next = menu->addAction(Text(kIdsSysNextWindow));
  next->setProperty(kPromptProperty, AFX_IDS_SCNEXTWINDOW);
  QObject::connect(next, &QAction::triggered, pFrame->Context(), [pFrame] { pFrame->MDINext(); });
  QObject::connect(menu, &QMenu::hovered, pFrame->Context(), [pFrame](QAction* action) {
    pFrame->SetMessageText(AfxLoadStringLine(action->property(kPromptProperty).toUInt(), 0));
  });
  QObject::connect(menu, &QMenu::aboutToHide, pFrame->Context(),
                   [pFrame] { pFrame->SetMessageText(0u); });
}

void AfxInstallMDIKeys(CMDIFrameWnd* pFrame) {
  const std::function<void()> close = [pFrame] {
    if (CMDIChildWnd* child = pFrame->MDIGetActive()) child->SendMessage(WM_CLOSE);
  };
  const std::function<void()> next = [pFrame] { pFrame->MDINext(); };
  const std::function<void()> prev = [pFrame] { pFrame->MDIPrev(); };
  const std::function<void()> menu = [pFrame] {
    if (CMDIChildWnd* child = pFrame->MDIGetActive()) child->SubWindow()->showSystemMenu();
  };
  const std::pair<QKeySequence, std::function<void()>> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_F4), close},
      {QKeySequence(Qt::CTRL | Qt::Key_F6), next},
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), next},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), prev},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), prev},
      {QKeySequence(Qt::ALT | Qt::Key_Minus), menu},
  };
  for (const auto& [sequence, act] : keys) {
    auto* shortcut = new QShortcut(sequence, pFrame->m_hWnd);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, pFrame->Context(), act);
  }
}
