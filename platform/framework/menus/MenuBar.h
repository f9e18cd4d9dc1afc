// FrameMenuBar: the menu bar of the main frame, built from menu resources. It switches menus
// (the frame's own while no document window is active, the document type's while one is),
// brings items' enabled and checked states up to date along the command route when a menu
// opens, fills in the recent files and the list of open windows (nine at most, then the item
// that chooses among all of them), shows each item's prompt in the status bar while it is
// highlighted, and sends the chosen command to the frame.
#pragma once

#include <QObject>
#include <map>
#include <vector>

#include "platform/base/AfxTypes.h"

class QAction;
class QMenu;
class QMenuBar;
class CMDIFrameWnd;
struct MenuItemResource;

class FrameMenuBar : public QObject {
 public:
  FrameMenuBar(CMDIFrameWnd* pFrame, QMenuBar* pBar);
  ~FrameMenuBar() override;

  // Shows the menu of this resource id (built once, kept for later switches).
  void ShowMenu(UINT nIDResource);
  // Updates the states of the items on the menu bar and in its popups, closed ones too, so
  // that a screen reader finds them as they will show.
  void UpdateBarItems();
  // Updates every item of one popup, refilling recent files and the window list.
  void UpdatePopup(QMenu* pMenu);
  QMenuBar* Bar() const { return m_pBar; }

 private:
  struct BuiltMenu {
    QObject* owner = nullptr;
    std::vector<QAction*> barActions;
  };
  BuiltMenu Build(UINT nIDResource);
  void AddItems(QMenu* pMenu, const std::vector<MenuItemResource>& items, QObject* owner);
  QAction* MakeCommand(const char* text, UINT nID, QObject* owner);
  void UpdateItemStates(QMenu* pMenu);
  void FillRecentFiles(QMenu* pMenu);
  void FillWindowList(QMenu* pMenu);
  void ShowPrompt(QAction* pAction);

  CMDIFrameWnd* m_pFrame;
  QMenuBar* m_pBar;
  std::map<UINT, BuiltMenu> m_menus;
  UINT m_current = 0;
};
