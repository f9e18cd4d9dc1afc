// Menu items for assistive technology, on QAccessibleInterface.
#include "platform/framework/menus/MenuItemAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "platform/framework/resources/SpokenText.h"

namespace {

// Presents one menu action to assistive technology. It stores nothing but the action: names,
// states and positions are read from it at each call, together with the menu or bar that Owner()
// finds holding it at that moment. The same item can therefore leave the bar and come back with
// its menu without being registered again. A press is put off to the event loop, while showing or
// hiding a menu happens within the call.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit MenuItemAccessible(QAction* action) : m_action(action) {}

  // Turns false when the action is deleted or while no menu or bar holds it. Most other methods
  // use m_action without a test, so the action must still exist when they are called.
  bool isValid() const override { return m_action != nullptr && Owner() != nullptr; }
  QObject* object() const override { return m_action; }
  QWindow* window() const override {
    QWidget* owner = Owner();
    // The handle is null until the top-level widget has a native window.
    return owner != nullptr ? owner->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(Owner());
  }
  // An item that opens a menu has that menu as its single child, at index 0; a plain command has
  // none.
  QAccessibleInterface* child(int index) const override {
    QMenu* menu = m_action->menu();
    return index == 0 && menu != nullptr ? QAccessible::queryAccessibleInterface(menu) : nullptr;
  }
  int childCount() const override { return m_action->menu() != nullptr ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == m_action->menu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return AfxSpokenText(m_action->text()).words;
    if (t == QAccessible::Accelerator) return Keys();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QWidget* owner = Owner();
    QRect r;
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) r = bar->actionGeometry(m_action);
    if (auto* menu = qobject_cast<QMenu*>(owner)) r = menu->actionGeometry(m_action);
    // actionGeometry() is relative to the menu or bar, so it is moved by the owner's place on the
    // screen: an item at (0, 22) in a menu at (100, 50) is reported at (100, 72). Without an owner
    // the rectangle is empty.
    return owner != nullptr ? r.translated(owner->mapToGlobal(QPoint(0, 0))) : r;
  }
  QAccessible::Role role() const override {
    return m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    QWidget* owner = Owner();
    // An item in a closed menu counts as invisible even when the action itself is set visible.
    s.invisible = owner == nullptr || !owner->isVisible() || !m_action->isVisible();
    s.disabled = m_action->isSeparator() || !m_action->isEnabled();
    s.checkable = m_action->isCheckable();
    s.checked = m_action->isChecked();
    s.hasPopup = m_action->menu() != nullptr;
    // Focused means highlighted in the bar or menu, not holding the keyboard focus of a widget.
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) s.focused = bar->activeAction() == m_action;
    if (auto* menu = qobject_cast<QMenu*>(owner)) s.focused = menu->activeAction() == m_action;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // Qt finds the action methods below only through this cast; any other interface type is
    // answered with null.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override {
    if (m_action->isSeparator()) return {};
    return {m_action->menu() != nullptr ? showMenuAction() : pressAction()};
  }
  void doAction(const QString& actionName) override {
    // A disabled item ignores the request, as it would a click.
    if (!m_action->isEnabled()) return;
    QWidget* owner = Owner();
    if (actionName == pressAction()) {
      if (auto* menu = qobject_cast<QMenu*>(owner)) menu->hide();
      // The zero timer runs the command after this call has returned. With the action as its
      // context, the timer is dropped if the action is deleted first.
      QTimer::singleShot(0, m_action, [action = m_action] { action->trigger(); });
    } else if (actionName == showMenuAction()) {
      QMenu* menu = m_action->menu();
      // Asking for a menu that is already open closes it; otherwise the bar activates the title,
      // which drops the menu down.
      if (menu != nullptr && menu->isVisible()) {
        menu->hide();
      } else if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
        bar->setActiveAction(m_action);
      }
    }
  }
  // The keys are the same whichever action name is asked for.
  QStringList keyBindingsForAction(const QString&) const override {
    const QString keys = Keys();
    return keys.isEmpty() ? QStringList() : QStringList{keys};
  }

 private:
  // The menu or menu bar that holds the item now; none while its menu is not on the bar.
  QWidget* Owner() const {
    if (m_action == nullptr) return nullptr;
    // An action can be associated with other objects too, such as a toolbar; only a menu or menu
    // bar whose own list contains it counts, and the first one found is taken.
    for (QObject* object : m_action->associatedObjects()) {
      auto* widget = qobject_cast<QWidget*>(object);
      if ((qobject_cast<QMenu*>(object) || qobject_cast<QMenuBar*>(object)) &&
          widget->actions().contains(m_action.data())) {
        return widget;
      }
    }
    return nullptr;
  }
  // The key text after the tab comes first, so "新規作成(&N)\tCtrl+N" gives "Ctrl+N". Without one, the
  // mnemonic is used: "ﾌｧｲﾙ(&F)" gives "Alt+F" on the bar, while in a popup the letter stands
  // alone.
  QString Keys() const {
    const SpokenText spoken = AfxSpokenText(m_action->text());
    if (!spoken.keys.isEmpty()) return spoken.keys;
    if (spoken.mnemonic.isNull()) return {};
    if (qobject_cast<QMenuBar*>(Owner()) != nullptr)
      return QStringLiteral("Alt+") + spoken.mnemonic;
    return spoken.mnemonic;
  }

  // Becomes null by itself when the action is deleted, which isValid() and Owner() rely on.
  QPointer<QAction> m_action;
};

}  // namespace

// Must run before anything asks Qt for the action's interface. Registering hands the new object to
// Qt, which then manages its lifetime, so it is not deleted here.
void AfxMakeMenuItemAccessible(QAction* pAction) {
  // Qt takes the interface registered for an object before making one of its own.
  QAccessible::registerAccessibleInterface(new MenuItemAccessible(pAction));
}
