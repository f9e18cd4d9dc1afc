// Views for assistive technology, on QAccessibleWidget.
#include "platform/framework/docview/ViewAccessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QWidgetList>

#include "platform/framework/docview/View.h"

namespace {

// Answers assistive technology for a view's widget by asking the CView behind it on each call. Its
// children are the visible scroll bars alone; count, lookup and index share one list, so they
// agree with each other. After a repaint, NotifyChanges compares the current name and description
// with the last ones it saw and raises an event for each that differs.
class ViewAccessible : public QAccessibleWidget {
 public:
  explicit ViewAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

  QAccessible::Role role() const override {
    const CView* view = View();
    // Roles other than graphic, and a widget with no view behind it, are reported as a client
    // area.
    return view != nullptr && view->GetAccessibleRole() == ROLE_SYSTEM_GRAPHIC
               ? QAccessible::Graphic
               : QAccessible::Client;
  }
  QString text(QAccessible::Text t) const override {
    const CView* view = View();
    if (view == nullptr) return {};
    if (t == QAccessible::Name) return QString::fromStdString(view->GetAccessibleName());
    if (t == QAccessible::Description) {
      return QString::fromStdString(view->GetAccessibleDescription());
    }
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return static_cast<int>(ScrollBars().size()); }
  QAccessibleInterface* child(int index) const override {
    const QWidgetList bars = ScrollBars();
    return index >= 0 && index < bars.size() ? QAccessible::queryAccessibleInterface(bars[index])
                                             : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr ? static_cast<int>(ScrollBars().indexOf(child->object())) : -1;
  }

  // Reports what changed since the last call.
  void NotifyChanges() {
    const QString name = text(QAccessible::Name);
    const QString description = text(QAccessible::Description);
    // Both stored texts start empty, so the first call reports a name or description the view
    // already has.
    if (name != m_name) {
      QAccessibleEvent event(widget(), QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
    if (description != m_description) {
      QAccessibleEvent event(widget(), QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&event);
    }
    m_name = name;
    m_description = description;
  }

 private:
  // Null when the widget belongs to no CView; role and text both check for it.
  const CView* View() const { return dynamic_cast<const CView*>(CWnd::FromHandle(widget())); }
  QWidgetList ScrollBars() const {
    QWidgetList bars;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget())) {
      // Indexes shift with visibility: with both bars showing the vertical one is child 1, and
      // alone it is child 0.
      for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
        if (bar->isVisible()) bars << bar;
      }
    }
    return bars;
  }

  QString m_name;
  QString m_description;
};

}  // namespace

void AfxMakeViewAccessible(QWidget* pViewWidget) {
  // Qt takes the interface registered for an object before making one of its own.
  QAccessible::registerAccessibleInterface(new ViewAccessible(pViewWidget));
}

void AfxNotifyViewAccessibleChanges(QWidget* pViewWidget) {
  // The stored texts stay as they are meanwhile, so a change made while nothing listens is
  // reported by the first repaint after something does.
  if (!QAccessible::isActive()) return;
  if (auto* iface =
          dynamic_cast<ViewAccessible*>(QAccessible::queryAccessibleInterface(pViewWidget))) {
    iface->NotifyChanges();
  }
}
