// MenuKeyboard: the menu bar's keys as the original platform has them. Alt and an underlined
// letter opens that menu or runs that command at once; where several items share the letter,
// it goes to the first, each further press of the letter moves to the next, and Enter chooses.
// F10, or Alt pressed and released alone, enters the menu bar at its first menu. A command on the
// bar reached with the arrows runs on Enter, as any menu item does. Qt's own mnemonic
// shortcuts, which would run the second of two items sharing a letter, are held back while this
// decides.
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QKeyEvent;
class QMenuBar;

class MenuKeyboard : public QObject {
 public:
  explicit MenuKeyboard(QMenuBar* pBar);
  ~MenuKeyboard() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The menu-bar items whose underlined letter is c (upper case), in bar order.
  std::vector<QAction*> ItemsWithMnemonic(QChar c) const;

 private:
  bool OnKey(QKeyEvent* key);
  bool WantsKey(QKeyEvent* key) const;
  // The bar's own command highlighted in menu mode, with no menu dropped down; else null.
  QAction* HighlightedBarCommand() const;
  // The keys that act on such a command: Enter, Escape and the arrows.
  static bool IsBarCommandKey(const QKeyEvent* key);
  // The item next to this one on the bar in that direction (1 right, -1 left), round the end.
  QAction* Neighbour(QAction* action, int direction) const;
  void Select(QAction* action);
  void Choose(QAction* action);
  void EndCycle();
  void EnterMenuBar();
  void LeaveMenuBar();
  bool MenuBarWindowIsActive() const;

  QMenuBar* m_pBar;
  QChar m_cycleLetter;
  std::vector<QPointer<QAction>> m_cycle;
  std::size_t m_cycleIndex = 0;
  bool m_altAlone = false;
  // The bar has been entered (a menu dropped down, or an item chosen by key) and not left:
  // a command it highlights then takes the keys, which a command under the mouse does not.
  bool m_menuMode = false;
};
