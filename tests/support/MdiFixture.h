// Test support: the fixture of the MDI tests, the application with its client area, document
// windows reached by title, the platform's cascade and the keys of the main window.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <string>
#include <vector>

#include "app/MainFrm.h"
#include "tests/support/AppFixture.h"
#include "view/KestView.h"

class MdiTest : public AppFixture {
 protected:
  QMdiArea* Area() const { return MainFrame()->MdiArea(); }
  QSize AreaSize() const { return Area()->viewport()->size(); }
  static QMdiSubWindow* Sub(CMDIChildWnd* child) { return child->SubWindow(); }
  static std::string Title(QMdiSubWindow* sub) { return sub->windowTitle().toStdString(); }
  std::string ActiveTitle() const { return Title(Sub(MainFrame()->MDIGetActive())); }

  // Where a document window's client area begins inside it: its title bar.
  static int TitleBar(CMDIChildWnd* child) { return child->GetActiveView()->m_hWnd->y(); }

  // The cascade of the platform in an area of this size: each window one title bar further
  // right and down, as many steps as fit a third of the height, every window as large as the
  // area less the last offset.
  struct Cascade {
    int step, steps;
    QSize size;
    QRect At(int i) const {
      const int k = i % (steps + 1);
      return {QPoint(k * step, k * step), size};
    }
  };
  static Cascade CascadeIn(QSize area, int step) {
    const int steps = area.height() / (3 * step);
    return {step, steps, area - QSize(steps * step, steps * step)};
  }

  // Titles from the top of the stack down.
  std::vector<std::string> StackFromTop() const {
    std::vector<std::string> titles;
    const auto list = Area()->subWindowList(QMdiArea::StackingOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it) titles.push_back(Title(*it));
    return titles;
  }

  void Key(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* window = MainFrame()->m_hWnd;
    QApplication::setActiveWindow(window);
    QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    ProcessEvents();
  }
};
