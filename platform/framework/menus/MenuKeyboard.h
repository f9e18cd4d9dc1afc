// MenuKeyboard: the menu bar's keys as the original platform has them. Alt and an underlined
// letter opens that menu or runs that command at once; where several items share the letter,
// it goes to the first, each further press of the letter moves to the next, and Enter chooses.
// F10, or Alt pressed and released alone, enters menu mode: the first menu highlighted,
// nothing dropped down; Down or Enter drops the highlighted menu (or runs the command), a
// letter alone does what Alt and the letter do, Left and Right move along the bar, Escape in a
// dropped menu closes it and leaves its title highlighted, Escape on the bar, F10 or Alt again
// leave menu mode. A menu dropped down from the keyboard highlights its first item. Qt's own
// mnemonic shortcuts, which would run the second of two items sharing a letter, are held back
// while this decides.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

class MenuKeyboard : public QObject {
 public:
  // onMenuModeEnd runs whenever the bar is left: the status bar goes back to its idle text.
  MenuKeyboard(QMenuBar* pBar, std::function<void()> onMenuModeEnd);
  ~MenuKeyboard() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The menu-bar items whose underlined letter is c (upper case), in bar order.
  std::vector<QAction*> ItemsWithMnemonic(QChar c) const;

 private:
  bool OnKey(QKeyEvent* key);
  bool WantsKey(QKeyEvent* key) const;
  // The bar's item highlighted in menu mode, with no menu dropped down; else null.
  QAction* HighlightedBarItem() const;
  // The keys that act on such an item: Enter, Escape and the arrows.
  static bool IsBarKey(const QKeyEvent* key);
  // Sends the bar or one of its menus a key press of our own.
  void Tell(QWidget* pTo, int key);
  // Goes to the bar's items with this underlined letter; false if there are none.
  bool GoToMnemonic(QChar letter);
  void Select(QAction* action);
  // A menu dropped down from the keyboard has its first item highlighted, prompt and all.
  void HighlightFirstItem(QMenu* pMenu);
  void Choose(QAction* action);
  void EndCycle();
  // Enters menu mode, or leaves it when it is on.
  void ToggleMenuMode();
  void EndMenuMode();
  void LeaveMenuBar();
  bool MenuBarWindowIsActive() const;

  QMenuBar* m_pBar;
  std::function<void()> m_onMenuModeEnd;
  QChar m_cycleLetter;
  std::vector<QPointer<QAction>> m_cycle;
  std::size_t m_cycleIndex = 0;
  bool m_altAlone = false;
  // The bar has been entered (a menu dropped down, or an item chosen by key) and not left:
  // a command it highlights then takes the keys, which a command under the mouse does not.
  bool m_menuMode = false;
  // A key event of our own is on its way to the bar.
  bool m_telling = false;
};
