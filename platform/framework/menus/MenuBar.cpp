// The main frame's menu bar on QMenuBar.
#include "platform/framework/menus/MenuBar.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/files/FileNames.h"
#include "platform/framework/files/RecentFileList.h"
#include "platform/framework/frames/MDIFrameWnd.h"
#include "platform/framework/menus/ActionCmdUI.h"
#include "platform/framework/menus/MenuItemAccessible.h"
#include "platform/framework/menus/MenuKeyboard.h"
#include "platform/framework/menus/MenuPrompts.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/resources/Resources.h"

namespace {

// Builds each menu from its resource the first time it is shown, keeps it in a map and swaps the
// titles on one bar. A command item carries its id in the first of these properties; choosing the
// item reads the id back and sends it to the frame as WM_COMMAND. Just before a popup of the bar
// opens, its recent files and window list are made anew, and then its items get their states from
// the command route. The second property marks the items made this way, so that the next opening
// can find and delete them.
const char* const kIdProperty = "kest.commandId";
const char* const kDynamicProperty = "kest.dynamic";

// An action without the property, such as a separator or the title of a popup, gives 0.
UINT CommandOf(const QAction* action) { return action->property(kIdProperty).toUInt(); }

// A long path shown in a menu keeps its first folder and its file name.
QString AbbreviatePath(const QString& path) {
  // Counts characters, and only decides whether to shorten: a long file name can still leave the
  // result above 48.
  constexpr int kMaxChars = 48;
  if (path.size() <= kMaxChars) return path;
  const QString name = QFileInfo(path).fileName();
  // The search starts at 1 to pass over the leading slash: a long "/home/.../plan.txt" has its
  // next slash at 5, so the head is "/home" and the result "/home/.../plan.txt". With no further
  // slash the head is empty.
  const int firstSlash = path.indexOf('/', 1);
  const QString head = firstSlash > 0 ? path.left(firstSlash) : QString();
  return head + QStringLiteral("/.../") + name;
}

// Doubles each ampersand, as Qt takes a single one for the mnemonic mark: "R&D" becomes "R&&D" and
// shows as "R&D".
QString MenuEscaped(const QString& text) {
  QString out = text;
  return out.replace('&', QStringLiteral("&&"));
}

}  // namespace

// The bar is the QObject parent, so it deletes this object unless that has happened before.
FrameMenuBar::FrameMenuBar(CMDIFrameWnd* pFrame, QMenuBar* pBar)
    : QObject(pBar), m_pFrame(pFrame), m_pBar(pBar) {
  // The keyboard lives with the bar, which may outlast this object and its frame.
  new MenuKeyboard(pBar, [this, alive = QPointer<QObject>(this)] {
    // The callback holds a plain this, so the guarded pointer has to be tested before m_pFrame is
    // read.
    if (alive != nullptr) m_pFrame->SetMessageText(0u);
  });
  connect(m_pBar, &QMenuBar::hovered, this, [this](QAction* a) { ShowPrompt(a); });
}

FrameMenuBar::~FrameMenuBar() {
  // Deleting an owner deletes the commands parented to it, and its destroyed signal also schedules
  // the deletion of the top-level menus built with it.
  for (auto& [id, built] : m_menus) delete built.owner;
}

// The owner decides how long the item lives: the built menu's owner for resource items, the popup
// itself for recent files and windows.
QAction* FrameMenuBar::MakeCommand(const char* text, UINT nID, QObject* owner) {
  auto* action = new QAction(QString::fromUtf8(text), owner);
  AfxMakeMenuItemAccessible(action);
  action->setProperty(kIdProperty, nID);
  connect(action, &QAction::triggered, this, [this, action] {
    const UINT id = CommandOf(action);
    // The prompt is cleared before the command is sent, so that a message the command sets is not
    // wiped afterwards.
    m_pFrame->SetMessageText(0u);
    m_pFrame->SendMessage(WM_COMMAND, id);
  });
  return action;
}

void FrameMenuBar::AddItems(QMenu* pMenu, const std::vector<MenuItemResource>& items,
                            QObject* owner) {
  for (const MenuItemResource& item : items) {
    if (item.flags & MF_SEPARATOR) {
      pMenu->addSeparator();
    } else if (item.flags & MF_POPUP) {
      auto* sub = new QMenu(QString::fromUtf8(item.text), pMenu);
      AfxMakeMenuItemAccessible(sub->menuAction());
      pMenu->addMenu(sub);
      // A submenu belongs to its parent menu, but the commands in it, at any depth, belong to the
      // one owner of the whole built menu.
      AddItems(sub, item.items, owner);
    } else {
      QAction* action = MakeCommand(item.text, item.id, owner);
      if (item.flags & MF_GRAYED) {
        // Remembers that the resource grayed the item, because the enabled state alone would not
        // tell it from one that the command route disabled.
        action->setProperty("kest.grayed", true);
        action->setEnabled(false);
      }
      pMenu->addAction(action);
    }
  }
}

FrameMenuBar::BuiltMenu FrameMenuBar::Build(UINT nIDResource) {
  BuiltMenu built;
  built.owner = new QObject();
  const MenuResource* res = AfxFindMenu(nIDResource);
  // An unknown resource id gives an owner and no bar items; ShowMenu then keeps that result and
  // shows an empty bar.
  if (res == nullptr) return built;
  for (const MenuItemResource& item : res->items) {
    if (item.flags & MF_POPUP) {
      auto* menu = new QMenu(QString::fromUtf8(item.text), m_pBar);
      AfxMakeMenuItemAccessible(menu->menuAction());
      menu->setParent(m_pBar, menu->windowFlags());
      // The menu is a child of the bar, not of the owner, so this connection is what lets it go
      // together with the commands in it.
      connect(built.owner, &QObject::destroyed, menu, &QObject::deleteLater);
      AddItems(menu, item.items, built.owner);
      // aboutToShow comes before the popup appears, so the refilled lists and the new states are
      // there when it is drawn.
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdatePopup(menu); });
      connect(menu, &QMenu::hovered, this, [this](QAction* a) { ShowPrompt(a); });
      AfxIdleWhenMenuHighlightLeaves(menu, m_pFrame);
      connect(menu, &QMenu::aboutToHide, this, [this] { m_pFrame->SetMessageText(0u); });
      built.barActions.push_back(menu->menuAction());
    } else {
      built.barActions.push_back(MakeCommand(item.text, item.id, built.owner));
    }
  }
  return built;
}

void FrameMenuBar::ShowMenu(UINT nIDResource) {
  // m_current starts at 0, so asking for id 0 before any other menu does nothing.
  if (nIDResource == m_current) return;
  auto it = m_menus.find(nIDResource);
  if (it == m_menus.end()) it = m_menus.emplace(nIDResource, Build(nIDResource)).first;
  // Clearing the bar only takes the actions off it; the built menu still owns them and can be
  // shown again later.
  m_pBar->clear();
  for (QAction* action : it->second.barActions) m_pBar->addAction(action);
  m_current = nIDResource;
  // A menu kept from an earlier switch has the states of that time, so they are brought up to date
  // at once.
  UpdateBarItems();
}

void FrameMenuBar::UpdateBarItems() {
  for (QAction* action : m_pBar->actions()) {
    if (QMenu* menu = action->menu()) {
      // Only states are updated here; the recent files and the window list wait until the popup
      // opens.
      UpdateItemStates(menu);
      continue;
    }
    ActionCmdUI ui(action, CommandOf(action));
    ui.DoUpdate(m_pFrame, TRUE);
  }
}

// The lists are filled first, so that the items just made get their states in the last step too.
void FrameMenuBar::UpdatePopup(QMenu* pMenu) {
  FillRecentFiles(pMenu);
  FillWindowList(pMenu);
  UpdateItemStates(pMenu);
}

void FrameMenuBar::UpdateItemStates(QMenu* pMenu) {
  for (QAction* action : pMenu->actions()) {
    // A grayed item stays as its resource made it.
    if (action->isSeparator() || action->menu() != nullptr) continue;
    if (action->property("kest.grayed").toBool()) continue;
    ActionCmdUI ui(action, CommandOf(action));
    ui.DoUpdate(m_pFrame, TRUE);
  }
}

void FrameMenuBar::FillRecentFiles(QMenu* pMenu) {
  // The placeholder item stands where the recent files go; it shows only with none.
  QAction* placeholder = nullptr;
  // actions() returns a copy of the list, so items can be removed and deleted inside the loop.
  for (QAction* action : pMenu->actions()) {
    // The first recent file has the same command id as the placeholder; the grayed property tells
    // them apart.
    if (action->property("kest.grayed").toBool() && CommandOf(action) == ID_FILE_MRU_FILE1) {
      placeholder = action;
    }
    if (action->property(kDynamicProperty).toString() == QLatin1String("mru")) {
      pMenu->removeAction(action);
      delete action;
    }
  }
  // A menu without the placeholder is not the one that lists recent files.
  if (placeholder == nullptr) return;
  CWinApp* app = AfxGetApp();
  CRecentFileList* list = app != nullptr ? app->RecentFileList() : nullptr;
  const int count = list != nullptr ? list->GetCount() : 0;
  placeholder->setVisible(count == 0);
  for (int i = 0; i < count; ++i) {
    // The path is shortened before it is escaped, so doubled ampersands do not count toward its
    // length. The first file gets "&1 " and so the key 1.
    const QString text =
        QStringLiteral("&%1 ").arg(i + 1) + MenuEscaped(AbbreviatePath(AfxPathText((*list)[i])));
    QAction* action = MakeCommand(text.toUtf8().constData(), ID_FILE_MRU_FILE1 + i, pMenu);
    action->setProperty(kDynamicProperty, QStringLiteral("mru"));
    // Each item goes directly before the placeholder and so after the one inserted last, which
    // keeps the order of the list.
    pMenu->insertAction(placeholder, action);
  }
}

void FrameMenuBar::FillWindowList(QMenu* pMenu) {
  bool isWindowMenu = false;
  for (QAction* action : pMenu->actions()) {
    const UINT id = CommandOf(action);
    // A popup counts as the window menu when it holds a command in this id range, whatever its
    // title says.
    if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_SPLIT) isWindowMenu = true;
    if (action->property(kDynamicProperty).toString() == QLatin1String("window")) {
      pMenu->removeAction(action);
      delete action;
    }
  }
  if (!isWindowMenu) return;
  const std::vector<CMDIChildWnd*> children = m_pFrame->WindowListChildren();
  if (children.empty()) return;
  // The separator is marked as well, or each opening would leave one more behind.
  QAction* separator = pMenu->addSeparator();
  separator->setProperty(kDynamicProperty, QStringLiteral("window"));
  CMDIChildWnd* active = m_pFrame->MDIGetActive();
  auto add = [this, pMenu](const QString& text, std::size_t i) {
    QAction* action = MakeCommand(text.toUtf8().constData(),
                                  AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(i), pMenu);
    action->setProperty(kDynamicProperty, QStringLiteral("window"));
    pMenu->addAction(action);
    return action;
  };
  for (std::size_t i = 0; i < children.size(); ++i) {
    const QString title = MenuEscaped(children[i]->m_hWnd->windowTitle());
    // The title is put in last, because a "%1" inside it would otherwise be replaced by the next
    // arg().
    QAction* action = add(QStringLiteral("&%1 %2").arg(i + 1).arg(title), i);
    // Only the active window has a check mark; the others show no box.
    action->setCheckable(children[i] == active);
    action->setChecked(children[i] == active);
  }
  // The count is of all child frames, not of the listed ones. The extra item takes the id at
  // offset kWindowListLength, and its text is not escaped, so its mnemonic works.
  if (m_pFrame->ChildFrames().size() > CMDIFrameWnd::kWindowListLength) {
    add(QString::fromStdString(FormatFrameworkString(kIdsSysMoreWindows)),
        CMDIFrameWnd::kWindowListLength);
  }
}

void FrameMenuBar::ShowPrompt(QAction* pAction) {
  if (pAction == nullptr || pAction->menu() != nullptr || pAction->isSeparator()) {
    m_pFrame->SetMessageText(0u);
    return;
  }
  UINT id = CommandOf(pAction);
  // Recent files share the prompt of the first: ID_FILE_MRU_FILE1 + 2 is looked up as
  // ID_FILE_MRU_FILE1. Window items share one prompt in the same way.
  if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16) id = ID_FILE_MRU_FILE1;
  if (id >= AFX_IDM_FIRST_MDICHILD) id = AFX_IDS_MDICHILD;
  // A command without a prompt leaves the message pane empty.
  m_pFrame->SetMessageText(AfxLoadStringLine(id, 0));
}
