// Menu-bar mnemonics and F10, handled ahead of Qt's shortcuts.
#include "platform/framework/menus/MenuKeyboard.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// The underlined letter of a menu text ("ﾌｧｲﾙ(&F)" gives F), upper case; null if none.
QChar MnemonicOf(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return text[i + 1].toUpper();
  }
  return {};
}

QChar LetterOf(const QKeyEvent* key) {
  const int k = key->key();
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
    return QChar(k);
  }
  return {};
}

bool OnlyAlt(const QKeyEvent* key) {
  return (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

bool IsModifier(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
      return true;
    default:
      return false;
  }
}

bool NoModifier(const QKeyEvent* key) {
  return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

MenuKeyboard::MenuKeyboard(QMenuBar* pBar, std::function<void()> onMenuModeEnd)
    : QObject(pBar), m_pBar(pBar), m_onMenuModeEnd(std::move(onMenuModeEnd)) {
  qApp->installEventFilter(this);
}

MenuKeyboard::~MenuKeyboard() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

std::vector<QAction*> MenuKeyboard::ItemsWithMnemonic(QChar c) const {
  std::vector<QAction*> items;
  for (QAction* action : m_pBar->actions()) {
    if (action->isVisible() && !action->isSeparator() && MnemonicOf(action->text()) == c) {
      items.push_back(action);
    }
  }
  return items;
}

bool MenuKeyboard::MenuBarWindowIsActive() const {
  // A hidden bar (print preview) takes no keys.
  if (QApplication::activeModalWidget() != nullptr || m_pBar->isHidden()) return false;
  QWidget* active = QApplication::activeWindow();
  QWidget* popup = QApplication::activePopupWidget();
  return active == m_pBar->window() || (popup != nullptr && !m_cycle.empty());
}

QAction* MenuKeyboard::HighlightedBarItem() const {
  if (!m_menuMode || QApplication::activePopupWidget() != nullptr) return nullptr;
  return m_pBar->activeAction();
}

bool MenuKeyboard::IsBarKey(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return NoModifier(key);
    default:
      return false;
  }
}

bool MenuKeyboard::WantsKey(QKeyEvent* key) const {
  const QChar letter = LetterOf(key);
  if (!m_cycle.empty() && letter == m_cycleLetter && (NoModifier(key) || OnlyAlt(key))) {
    return true;
  }
  if (HighlightedBarItem() != nullptr && (IsBarKey(key) || (!letter.isNull() && NoModifier(key)))) {
    return true;
  }
  if (!m_cycle.empty()) return false;
  if (key->key() == Qt::Key_F10 && NoModifier(key)) return !m_pBar->actions().isEmpty();
  return !letter.isNull() && OnlyAlt(key) && !ItemsWithMnemonic(letter).empty();
}

bool MenuKeyboard::eventFilter(QObject* watched, QEvent* event) {
  if (m_telling) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Qt's bar enters its keyboard mode on Alt released where the desktop's theme asks for
      // it, whatever came between: this decides instead, for every desktop.
      if (key->key() == Qt::Key_Alt) return true;
      // A key that a shortcut takes never arrives as a key press: Alt was not alone.
      m_altAlone = false;
      if (MenuBarWindowIsActive() && WantsKey(key)) {
        // Keeps Qt's shortcuts (its own mnemonics among them) from taking the key.
        key->accept();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Alt pressed alone may be the start of Alt pressed and released alone.
      m_altAlone = key->key() == Qt::Key_Alt && OnlyAlt(key) && !key->isAutoRepeat();
      return MenuBarWindowIsActive() && OnKey(key);
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() != Qt::Key_Alt || !m_altAlone) return false;
      m_altAlone = false;
      if (!MenuBarWindowIsActive() || QApplication::activePopupWidget() != nullptr) return false;
      ToggleMenuMode();
      return true;
    }
    case QEvent::Show:
    case QEvent::Hide:
      // A menu of the bar that drops down, by key or by mouse, puts the bar in menu mode; one
      // that closes with nothing left highlighted (an item chosen, a click elsewhere) ends it.
      if (auto* menu = qobject_cast<QMenu*>(watched);
          menu != nullptr && m_pBar->actions().contains(menu->menuAction())) {
        if (event->type() == QEvent::Show) {
          m_menuMode = true;
        } else {
          // The menu itself brought the idle text back as it closed, before a command it ran.
          QTimer::singleShot(0, this, [this] {
            if (m_pBar->activeAction() == nullptr) m_menuMode = false;
          });
        }
      }
      return false;
    case QEvent::MouseButtonPress:
      m_altAlone = false;
      // A click elsewhere than on the bar and its menus leaves the bar.
      if (watched != m_pBar && qobject_cast<QMenu*>(watched) == nullptr) {
        if (HighlightedBarItem() != nullptr) LeaveMenuBar();
        m_menuMode = false;
      }
      EndCycle();
      return false;
    default:
      return false;
  }
}

bool MenuKeyboard::OnKey(QKeyEvent* key) {
  const QChar letter = LetterOf(key);
  if (!m_cycle.empty() && letter == m_cycleLetter && (NoModifier(key) || OnlyAlt(key))) {
    // An open menu with an item of that letter takes the letter itself.
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* item : popup->actions()) {
        if (item->isEnabled() && MnemonicOf(item->text()) == letter) {
          EndCycle();
          return false;
        }
      }
    }
    m_cycleIndex = (m_cycleIndex + 1) % m_cycle.size();
    Select(m_cycle[m_cycleIndex]);
    return true;
  }
  if (QAction* item = HighlightedBarItem()) {
    if (IsBarKey(key)) {
      // An item highlighted with nothing dropped down: Enter or Down drops a menu down and
      // runs a command, Left and Right move along the bar, Escape leaves it. Qt's bar does
      // so, also when the highlight came from a menu's arrows and the bar has not the focus.
      EndCycle();
      const int k = key->key();
      if ((k == Qt::Key_Return || k == Qt::Key_Enter) && item->menu() == nullptr) {
        Choose(item);
      } else {
        Tell(m_pBar, k);
        if (m_pBar->activeAction() == nullptr) EndMenuMode();
        HighlightFirstItem(item->menu());
      }
      return true;
    }
    // Alt may be the start of Alt alone, which leaves the bar on its release.
    if (IsModifier(key)) return false;
    // A letter alone goes to the items it underlines, as with Alt; one that none has is lost.
    if (!letter.isNull() && NoModifier(key)) {
      EndCycle();
      GoToMnemonic(letter);
      return true;
    }
    // Any other key leaves the bar and counts as it would without it; F10 only leaves it.
    EndCycle();
    LeaveMenuBar();
    if (key->key() == Qt::Key_F10 && NoModifier(key)) return true;
  }
  if (!m_cycle.empty()) {
    const bool escape = key->key() == Qt::Key_Escape;
    EndCycle();
    return escape && QApplication::activePopupWidget() == nullptr;
  }
  if (key->key() == Qt::Key_F10 && NoModifier(key) && !m_pBar->actions().isEmpty()) {
    ToggleMenuMode();
    return true;
  }
  if (letter.isNull() || !OnlyAlt(key)) return false;
  return GoToMnemonic(letter);
}

bool MenuKeyboard::GoToMnemonic(QChar letter) {
  const std::vector<QAction*> items = ItemsWithMnemonic(letter);
  if (items.empty()) return false;
  if (items.size() == 1) {
    Choose(items.front());
    return true;
  }
  m_cycleLetter = letter;
  m_cycle.assign(items.begin(), items.end());
  m_cycleIndex = 0;
  Select(items.front());
  return true;
}

void MenuKeyboard::Tell(QWidget* pTo, int key) {
  m_telling = true;
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(pTo, &event);
  m_telling = false;
}

void MenuKeyboard::EndMenuMode() {
  m_menuMode = false;
  m_onMenuModeEnd();
}

void MenuKeyboard::LeaveMenuBar() {
  EndMenuMode();
  // Escape also gives the focus back to where it was before the bar took it.
  if (m_pBar->activeAction() != nullptr) Tell(m_pBar, Qt::Key_Escape);
}

void MenuKeyboard::ToggleMenuMode() {
  if (HighlightedBarItem() != nullptr) {
    LeaveMenuBar();
    return;
  }
  if (m_pBar->actions().isEmpty()) return;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  QAction* first = m_pBar->actions().front();
  m_pBar->setActiveAction(first);
  // Qt's bar is in the platform's menu mode (the title highlighted, nothing dropped down, the
  // keys its own) once Escape has closed one of its menus: the first menu drops down and
  // closes so at once, before it is ever painted.
  if (first->menu() != nullptr && QApplication::activePopupWidget() == first->menu()) {
    Tell(first->menu(), Qt::Key_Escape);
  }
  m_menuMode = m_pBar->activeAction() != nullptr;
}

void MenuKeyboard::Select(QAction* action) {
  if (action == nullptr) return;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  // A menu drops down; a command on the bar is only highlighted until Enter.
  m_menuMode = true;
  m_pBar->setActiveAction(action);
  HighlightFirstItem(action->menu());
}

void MenuKeyboard::HighlightFirstItem(QMenu* pMenu) {
  // Only a menu that dropped down, not one that a key closed or passed by.
  if (pMenu == nullptr || QApplication::activePopupWidget() != pMenu) return;
  for (QAction* item : pMenu->actions()) {
    if (item->isVisible() && !item->isSeparator()) {
      pMenu->setActiveAction(item);
      return;
    }
  }
}

void MenuKeyboard::Choose(QAction* action) {
  if (action == nullptr) return;
  if (action->menu() != nullptr) {
    Select(action);
  } else {
    LeaveMenuBar();
    if (action->isEnabled()) action->trigger();
  }
}

void MenuKeyboard::EndCycle() {
  if (m_cycle.empty()) return;
  QAction* current = m_cycle[m_cycleIndex];
  m_cycle.clear();
  m_cycleIndex = 0;
  m_cycleLetter = QChar();
  if (current != nullptr && current->menu() == nullptr && m_pBar->activeAction() == current) {
    m_pBar->setActiveAction(nullptr);
  }
}
