// Polls for the application's modal widget from a timer that its modal loop runs.
#include "tests/support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

// Polls every 20 ms for a visible modal widget and hands it to act, or fails the test once the
// timeout has passed. The caller's modal loop drives the timer, so the lambda owns copies of what
// it needs.
void WhenModalOpens(std::function<void(QWidget* modal)> act, int timeoutMs) {
  auto* timer = new QTimer();
  auto elapsed = std::make_shared<QElapsedTimer>();
  elapsed->start();
  QObject::connect(timer, &QTimer::timeout, [timer, elapsed, act, timeoutMs] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      // Stopped before act, whose own event processing could otherwise fire the timer and run act
      // again.
      timer->stop();
      timer->deleteLater();
      act(modal);
      return;
    }
    if (elapsed->elapsed() > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window opened";
    }
  });
  timer->start(20);
}
