// Lock-key panes, and what assistive technology reads of them.
#include "platform/framework/bars/IndicatorPane.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// A pane keeps its text and its on state apart from what the label shows. The accessible interface
// reads these two, so the pane still has its name while the label is empty. SetOn brings the label
// up to date, then the state, and then announces the change.
class IndicatorAccessible : public QAccessibleWidget {
 public:
  explicit IndicatorAccessible(IndicatorPane* pane)
      : QAccessibleWidget(pane, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? Pane()->IndicatorText() : QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.disabled = !Pane()->IsOn();
    return s;
  }

 private:
  IndicatorPane* Pane() const { return static_cast<IndicatorPane*>(widget()); }
};

}  // namespace

IndicatorPane::IndicatorPane(const QString& text, QWidget* parent) : QLabel(parent), m_text(text) {
  // Qt takes the interface registered for an object before making one of its own.
  QAccessible::registerAccessibleInterface(new IndicatorAccessible(this));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
  setMinimumWidth(fontMetrics().horizontalAdvance(text) + 8);
}

void IndicatorPane::SetOn(bool on) {
  setText(on ? m_text : QString());
  if (on == m_on) return;
  m_on = on;
  // The event says which flag changed, not its new value. A listener gets that from state(), which
  // reads m_on, so m_on must be set before this.
  QAccessible::State changed;
  changed.disabled = true;
  QAccessibleStateChangeEvent event(this, changed);
  QAccessible::updateAccessibility(&event);
}
