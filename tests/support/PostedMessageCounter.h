// PostedMessageCounter: counts the messages posted to a window (MM_WOM_DONE among them) as they
// are delivered.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

class PostedMessageCounter : public QObject {
 public:
  explicit PostedMessageCounter(QWidget* pWidget) { pWidget->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() >= QEvent::User && event->type() <= QEvent::MaxUser) ++count;
    return false;
  }
  int count = 0;
};
