// Document windows in the MDI client area: where they open, the arrange commands, the system
// menu behind a window's icon with its prompts, and the keys that close and switch windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "app/MainFrm.h"
#include "platform/framework/resources/AfxRes.h"
#include "tests/support/AppFixture.h"
#include "view/KestView.h"

namespace {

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

TEST_F(MdiTest, NewWindowsCascadeFromTheTopLeftInsideTheClientArea) {
  ASSERT_TRUE(StartApp());
  const int step = TitleBar(Children()[0]);
  ASSERT_GT(step, 10);
  const Cascade cascade = CascadeIn(AreaSize(), step);
  ASSERT_GE(cascade.steps, 2);
  // The window of the start-up, placed before the main window showed, already stands there.
  for (int i = 1; i < cascade.steps + 3; ++i) Command(ID_FILE_NEW);
  const std::vector<CMDIChildWnd*> children = Children();
  ASSERT_EQ(children.size(), static_cast<size_t>(cascade.steps + 3));
  for (size_t i = 0; i < children.size(); ++i) {
    const QRect g = Sub(children[i])->geometry();
    // The last steps start again at the top left.
    EXPECT_EQ(g, cascade.At(static_cast<int>(i))) << "window " << i;
    EXPECT_TRUE(QRect(QPoint(), AreaSize()).contains(g)) << "window " << i;
  }
  // The next window counts the windows open now.
  children[0]->SendMessage(WM_CLOSE);
  children[1]->SendMessage(WM_CLOSE);
  ProcessEvents();
  Command(ID_FILE_NEW);
  EXPECT_EQ(Sub(MainFrame()->MDIGetActive())->geometry(),
            cascade.At(static_cast<int>(children.size()) - 2));
}

TEST_F(MdiTest, CascadeArrangesEveryWindowByItsPlaceInTheStack) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Command(ID_WINDOW_TILE_HORZ);
  MainFrame()->MDIActivate(Children()[1]);
  ProcessEvents();
  const std::vector<std::string> stack = StackFromTop();
  ASSERT_EQ(stack.front(), "Kest2");
  Command(ID_WINDOW_CASCADE);
  const Cascade cascade = CascadeIn(AreaSize(), TitleBar(Children()[0]));
  // The bottom window at the top left, the active one on top and furthest down.
  const auto list = Area()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(list.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i]->geometry(), cascade.At(i)) << Title(list[i]);
  EXPECT_EQ(StackFromTop(), stack);
  EXPECT_EQ(ActiveTitle(), "Kest2");

  // A maximized window is restored first; minimized ones stay below the cascade.
  Sub(Children()[3])->showMinimized();
  MainFrame()->MDIActivate(Children()[2]);
  Sub(Children()[2])->showMaximized();
  ProcessEvents();
  Command(ID_WINDOW_CASCADE);
  EXPECT_FALSE(Sub(Children()[2])->isMaximized());
  EXPECT_TRUE(Sub(Children()[3])->isMinimized());
  const int iconHeight = Sub(Children()[3])->height();
  const Cascade above = CascadeIn(AreaSize() - QSize(0, iconHeight), TitleBar(Children()[0]));
  int place = 0;
  for (QMdiSubWindow* sub : Area()->subWindowList(QMdiArea::StackingOrder)) {
    if (!sub->isMinimized()) {
      EXPECT_EQ(sub->geometry(), above.At(place++)) << Title(sub);
    }
  }
  EXPECT_EQ(place, 3);
  EXPECT_EQ(Sub(Children()[3])->geometry().bottomLeft(), QPoint(0, AreaSize().height() - 1));
}

TEST_F(MdiTest, TileStacksTheWindowsOneAboveAnotherAtFullWidth) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Sub(Children()[0])->showMinimized();
  MainFrame()->MDIActivate(Children()[2]);
  Sub(Children()[2])->showMaximized();
  ProcessEvents();
  Command(ID_WINDOW_TILE_HORZ);
  // The window on top first, down to the row of icons.
  const int bottom = AreaSize().height() - Sub(Children()[0])->height();
  const std::vector<std::string> order = {"Kest3", "Kest4", "Kest2"};
  int top = 0;
  for (const std::string& title : order) {
    QMdiSubWindow* sub = nullptr;
    for (CMDIChildWnd* child : Children()) {
      if (Title(Sub(child)) == title) sub = Sub(child);
    }
    ASSERT_NE(sub, nullptr) << title;
    EXPECT_FALSE(sub->isMaximized()) << title;
    EXPECT_EQ(sub->geometry().left(), 0) << title;
    EXPECT_EQ(sub->geometry().width(), AreaSize().width()) << title;
    EXPECT_EQ(sub->geometry().top(), top) << title;
    EXPECT_NEAR(sub->geometry().height(), bottom / 3, 1) << title;
    top = sub->geometry().bottom() + 1;
  }
  EXPECT_EQ(top, bottom);
  EXPECT_TRUE(Sub(Children()[0])->isMinimized());
}

TEST_F(MdiTest, TileMakesAGridOfColumnsFromFourWindowsOn) {
  ASSERT_TRUE(StartApp());
  // An icon put somewhere along the bottom stays there; the tiles end above its row.
  QMdiSubWindow* icon = Sub(Children()[0]);
  icon->showMinimized();
  ProcessEvents();
  const QPoint place(icon->width() + 40, AreaSize().height() - icon->height());
  icon->move(place);
  const QRect area(0, 0, AreaSize().width(), AreaSize().height() - icon->height());
  // Windows per column, from the left.
  const std::vector<std::pair<int, std::vector<int>>> grids = {
      {2, {2}},    {3, {3}},    {4, {2, 2}}, {5, {2, 3}},
      {6, {3, 3}}, {7, {3, 4}}, {8, {4, 4}}, {9, {3, 3, 3}},
  };
  for (const auto& [n, columns] : grids) {
    while (static_cast<int>(Children().size()) < n + 1) Command(ID_FILE_NEW);
    Command(ID_WINDOW_TILE_HORZ);
    // The window on top first, down each column in turn.
    std::vector<QMdiSubWindow*> tiles;
    const auto list = Area()->subWindowList(QMdiArea::StackingOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (!(*it)->isMinimized()) tiles.push_back(*it);
    }
    ASSERT_EQ(static_cast<int>(tiles.size()), n);
    size_t next = 0;
    int left = area.left();
    for (size_t c = 0; c < columns.size(); ++c) {
      const int width = tiles[next]->width();
      EXPECT_NEAR(width, area.width() / static_cast<int>(columns.size()), 1) << n << " col " << c;
      int top = area.top();
      for (int r = 0; r < columns[c]; ++r, ++next) {
        const QRect g = tiles[next]->geometry();
        EXPECT_EQ(g.left(), left) << n << " window " << next;
        EXPECT_EQ(g.width(), width) << n << " window " << next;
        EXPECT_EQ(g.top(), top) << n << " window " << next;
        EXPECT_NEAR(g.height(), area.height() / columns[c], 1) << n << " window " << next;
        top = g.bottom() + 1;
      }
      // Each column as tall as the area, the columns side by side across it.
      EXPECT_EQ(top, area.bottom() + 1) << n << " col " << c;
      left += width;
    }
    EXPECT_EQ(left, area.right() + 1) << n;
    EXPECT_EQ(icon->pos(), place) << n;
    EXPECT_TRUE(icon->isMinimized()) << n;
  }
}

TEST_F(MdiTest, ArrangeIconsLinesUpMinimizedWindowsAlongTheBottom) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  for (CMDIChildWnd* child : Children()) {
    Sub(child)->showMinimized();
    Sub(child)->move(200, 100);
  }
  Command(ID_FILE_NEW);
  ProcessEvents();
  Command(ID_WINDOW_ARRANGE);
  // From the left, the window on top first; the open window stays where it is.
  const QSize icon = Sub(Children()[0])->size();
  const int y = AreaSize().height() - icon.height();
  std::vector<QPoint> positions;
  const auto list = Area()->subWindowList(QMdiArea::StackingOrder);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->isMinimized()) positions.push_back((*it)->pos());
  }
  EXPECT_EQ(positions, (std::vector<QPoint>{{0, y}, {icon.width(), y}, {2 * icon.width(), y}}));
  EXPECT_EQ(Sub(Children()[3])->geometry(), CascadeIn(AreaSize(), TitleBar(Children()[3])).At(3));
}

TEST_F(MdiTest, IconsStayWhereTheyArePutUntilArrangeIconsLinesThemUp) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  QMdiSubWindow* k2 = Sub(Children()[1]);
  QMdiSubWindow* k3 = Sub(Children()[2]);
  QMdiSubWindow* k4 = Sub(Children()[3]);
  auto bottom = [this](QMdiSubWindow* icon) { return AreaSize().height() - icon->y(); };
  // A newly minimized window takes the first free place along the bottom; the others stay.
  k4->showMinimized();
  ProcessEvents();
  const QSize icon = k4->size();
  const int y = AreaSize().height() - icon.height();
  EXPECT_EQ(k4->pos(), QPoint(0, y));
  k3->showMinimized();
  ProcessEvents();
  EXPECT_EQ(k4->pos(), QPoint(0, y));
  EXPECT_EQ(k3->pos(), QPoint(icon.width(), y));

  // Dragged by its caption, anywhere in the area and no further.
  // The pointer's path in the area, which does not move with the icon; the events go to the
  // icon, which has the mouse from the press on.
  auto drag = [this](QMdiSubWindow* sub, QPoint by) {
    const QPoint grip(sub->width() / 2, sub->height() / 2);
    const QPoint from = sub->mapTo(Area()->viewport(), grip);
    QWidget* viewport = Area()->viewport();
    QTest::mousePress(sub, Qt::LeftButton, {}, grip);
    QTest::mouseMove(sub, sub->mapFrom(viewport, from + by / 2));
    QTest::mouseMove(sub, sub->mapFrom(viewport, from + by));
    QTest::mouseRelease(sub, Qt::LeftButton, {}, sub->mapFrom(viewport, from + by));
    ProcessEvents();
  };
  drag(k4, QPoint(300, -200));
  EXPECT_EQ(k4->pos(), QPoint(300, y - 200));
  EXPECT_TRUE(k4->isMinimized());
  drag(k4, QPoint(-1000, -5000));
  EXPECT_EQ(k4->pos(), QPoint(0, 0));
  drag(k4, QPoint(5000, 5000));
  EXPECT_EQ(k4->geometry().bottomRight(), QPoint(AreaSize().width() - 1, AreaSize().height() - 1));
  const QPoint dragged(300, y - 200);
  drag(k4, dragged - k4->pos());
  ASSERT_EQ(k4->pos(), dragged);

  // The place left at the bottom is free again; a restored window leaves the others alone.
  k2->showMinimized();
  ProcessEvents();
  EXPECT_EQ(k2->pos(), QPoint(0, y));
  EXPECT_EQ(k3->pos(), QPoint(icon.width(), y));
  EXPECT_EQ(k4->pos(), dragged);
  k3->showNormal();
  ProcessEvents();
  EXPECT_EQ(k2->pos(), QPoint(0, y));
  EXPECT_EQ(k4->pos(), dragged);
  // A taller area keeps each icon as far from its bottom.
  const int k4Bottom = bottom(k4);
  MainFrame()->m_hWnd->resize(MainFrame()->m_hWnd->size() + QSize(0, 60));
  ProcessEvents();
  EXPECT_EQ(bottom(k2), icon.height());
  EXPECT_EQ(bottom(k4), k4Bottom);
  EXPECT_EQ(k4->x(), dragged.x());

  // Arrange icons lines them up again.
  Command(ID_WINDOW_ARRANGE);
  const int row = AreaSize().height() - icon.height();
  std::vector<QPoint> icons;
  for (QMdiSubWindow* sub : {k2, k4}) icons.push_back(sub->pos());
  std::sort(icons.begin(), icons.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
  EXPECT_EQ(icons, (std::vector<QPoint>{{0, row}, {icon.width(), row}}));
}

TEST_F(MdiTest, WindowMovedPastTheEdgeIsReachedWithTheScrollBars) {
  ASSERT_TRUE(StartApp());
  EXPECT_FALSE(Area()->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(Area()->verticalScrollBar()->isVisible());
  QMdiSubWindow* sub = Sub(Children()[0]);
  sub->move(AreaSize().width() - 100, AreaSize().height() - 50);
  ProcessEvents();
  ASSERT_TRUE(Area()->horizontalScrollBar()->isVisible());
  ASSERT_TRUE(Area()->verticalScrollBar()->isVisible());
  // Scrolled to the end, the whole window shows.
  Area()->horizontalScrollBar()->setValue(Area()->horizontalScrollBar()->maximum());
  Area()->verticalScrollBar()->setValue(Area()->verticalScrollBar()->maximum());
  ProcessEvents();
  EXPECT_TRUE(Area()->viewport()->rect().contains(sub->geometry())) << sub->geometry().x();
}

TEST_F(MdiTest, SystemMenuHoldsThePlatformsItemsWithTheirPrompts) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  QMenu* menu = Sub(MainFrame()->MDIGetActive())->systemMenu();
  ASSERT_NE(menu, nullptr);
  struct Item {
    std::string text;
    std::string prompt;
  };
  const std::vector<Item> expected = {
      {"元のサイズに戻す(&R)", "ｳｨﾝﾄﾞｳを通常のｻｲｽﾞに戻す"},
      {"移動(&M)", "ｳｨﾝﾄﾞｳの位置を変更"},
      {"サイズ変更(&S)", "ｳｨﾝﾄﾞｳのｻｲｽﾞを変更"},
      {"最小化(&N)", "ｳｨﾝﾄﾞｳをｱｲｺﾝ化する"},
      {"最大化(&X)", "ｳｨﾝﾄﾞｳを最大表示にする"},
      {"", ""},
      {"閉じる(&C)\tCtrl+F4", "作業中のｳｨﾝﾄﾞｳを閉じ、変更したﾌｧｲﾙの保存を指示"},
      {"", ""},
      {"次のウィンドウ(&T)\tCtrl+F6", "次のｳｨﾝﾄﾞｳに切り替える"},
  };
  std::vector<QAction*> shown;
  for (QAction* a : menu->actions()) {
    if (a->isVisible()) shown.push_back(a);
  }
  ASSERT_EQ(shown.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i]->text().toStdString(), expected[i].text) << i;
    EXPECT_EQ(shown[i]->isSeparator(), expected[i].text.empty()) << i;
    // The keys are the frame's: an item carries none of its own.
    EXPECT_TRUE(shown[i]->shortcuts().isEmpty()) << expected[i].text;
    if (shown[i]->isSeparator()) continue;
    shown[i]->hover();
    EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), expected[i].prompt) << expected[i].text;
  }
  emit menu->aboutToHide();
  EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), "ﾚﾃﾞｨ");

  // Its next window goes where Ctrl+F6 goes.
  shown.back()->trigger();
  ProcessEvents();
  EXPECT_EQ(ActiveTitle(), "Kest1");
  shown[6]->trigger();
  ProcessEvents();
  EXPECT_EQ(Children().size(), 1u);
}

TEST_F(MdiTest, ControlF4ClosesAndControlF6GoesThroughTheWindows) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  ASSERT_EQ(StackFromTop(), (std::vector<std::string>{"Kest4", "Kest3", "Kest2", "Kest1"}));
  // Next: the window below the active one, which goes to the bottom, so that each press
  // reaches another window; previous: the bottom one.
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::string active;
  };
  const std::vector<Step> steps = {
      {Qt::Key_F6, Qt::ControlModifier, "Kest3"},
      {Qt::Key_F6, Qt::ControlModifier, "Kest2"},
      {Qt::Key_F6, Qt::ControlModifier, "Kest1"},
      {Qt::Key_F6, Qt::ControlModifier, "Kest4"},
      {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "Kest1"},
      {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "Kest2"},
      {Qt::Key_Tab, Qt::ControlModifier, "Kest1"},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Kest2"},
  };
  for (const Step& s : steps) {
    Key(s.key, s.modifiers);
    EXPECT_EQ(ActiveTitle(), s.active)
        << QKeySequence(s.key | s.modifiers).toString().toStdString();
  }
  // Ctrl+F4 closes the active window; the one below it in the stack becomes active, not the
  // one active before it (Kest2).
  Key(Qt::Key_F6, Qt::ControlModifier);
  ASSERT_EQ(StackFromTop(), (std::vector<std::string>{"Kest1", "Kest4", "Kest3", "Kest2"}));
  Key(Qt::Key_F4, Qt::ControlModifier);
  ASSERT_EQ(Children().size(), 3u);
  for (CMDIChildWnd* child : Children()) EXPECT_NE(Title(Sub(child)), "Kest1");
  EXPECT_EQ(ActiveTitle(), "Kest4");
  // Alt+- drops down the active window's system menu.
  Key(Qt::Key_Minus, Qt::AltModifier);
  QMenu* menu = Sub(MainFrame()->MDIGetActive())->systemMenu();
  EXPECT_EQ(QApplication::activePopupWidget(), menu);
  menu->close();
}

TEST_F(MdiTest, KeysOutsideTheTablesLeaveTheWindowsAlone) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  const std::vector<std::string> stack = StackFromTop();
  const std::vector<std::pair<int, Qt::KeyboardModifiers>> keys = {
      {Qt::Key_W, Qt::ControlModifier},        {Qt::Key_F4, Qt::NoModifier},
      {Qt::Key_F4, Qt::ShiftModifier},         {Qt::Key_Q, Qt::ControlModifier},
      {Qt::Key_PageDown, Qt::ControlModifier}, {Qt::Key_M, Qt::ControlModifier},
      {Qt::Key_Minus, Qt::ControlModifier},
  };
  for (auto [key, modifiers] : keys) {
    Key(key, modifiers);
    EXPECT_EQ(StackFromTop(), stack) << QKeySequence(key | modifiers).toString().toStdString();
    for (CMDIChildWnd* child : Children()) {
      EXPECT_FALSE(Sub(child)->isMinimized() || Sub(child)->isMaximized()) << Title(Sub(child));
    }
  }
}

TEST_F(MdiTest, ClosingTheMaximizedWindowLeavesTheNextOneMaximized) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Sub(Children()[1])->showMinimized();
  MainFrame()->MDIActivate(Children()[3]);
  Sub(Children()[3])->showMaximized();
  ProcessEvents();
  ASSERT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - [Kest4]");
  // Each way of closing the window; the one below it in the stack takes its place, maximized,
  // the icon among them.
  struct Close {
    const char* how;
    std::function<void()> close;
  };
  const std::vector<Close> closes = {
      {"Ctrl+F4", [this] { Key(Qt::Key_F4, Qt::ControlModifier); }},
      {"close command", [this] { Command(ID_FILE_CLOSE); }},
      {"WM_CLOSE", [this] { MainFrame()->MDIGetActive()->SendMessage(WM_CLOSE); }},
  };
  bool iconMaximized = false;
  for (const Close& c : closes) {
    const std::string next = StackFromTop()[1];
    iconMaximized |= Sub(Children()[1])->isMinimized() && Title(Sub(Children()[1])) == next;
    c.close();
    ProcessEvents();
    ASSERT_NE(MainFrame()->MDIGetActive(), nullptr) << c.how;
    EXPECT_EQ(ActiveTitle(), next) << c.how;
    EXPECT_TRUE(Sub(MainFrame()->MDIGetActive())->isMaximized()) << c.how;
    EXPECT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - [" + next + "]") << c.how;
  }
  EXPECT_TRUE(iconMaximized);
  // A window closed while it is restored leaves the next one as it was.
  Sub(MainFrame()->MDIGetActive())->showNormal();
  Command(ID_FILE_NEW);
  const std::string next = StackFromTop()[1];
  Command(ID_FILE_CLOSE);
  EXPECT_FALSE(Sub(MainFrame()->MDIGetActive())->isMaximized());
  EXPECT_EQ(MainFrame()->m_hWnd->windowTitle().toStdString(), "Kest - " + next);
}

TEST_F(MdiTest, ControlF6GoesThroughEveryWindowIconsIncludedInOneOrder) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  Sub(Children()[3])->showMinimized();
  ProcessEvents();
  // Forward goes down the stack, backward up it, whichever window is an icon.
  struct Run {
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> order;
  };
  const std::vector<Run> runs = {
      {Qt::ControlModifier,
       {"Kest3", "Kest2", "Kest1", "Kest4", "Kest3", "Kest2", "Kest1", "Kest4"}},
      {Qt::ControlModifier | Qt::ShiftModifier,
       {"Kest1", "Kest2", "Kest3", "Kest4", "Kest1", "Kest2", "Kest3", "Kest4"}},
  };
  ASSERT_EQ(StackFromTop(), (std::vector<std::string>{"Kest4", "Kest3", "Kest2", "Kest1"}));
  for (const Run& run : runs) {
    ASSERT_EQ(ActiveTitle(), "Kest4");
    std::vector<std::string> seen;
    for (size_t i = 0; i < run.order.size(); ++i) {
      Key(Qt::Key_F6, run.modifiers);
      seen.push_back(ActiveTitle());
    }
    EXPECT_EQ(seen, run.order) << QKeySequence(Qt::Key_F6 | run.modifiers).toString().toStdString();
    // Round the stack and back to where it was.
    EXPECT_EQ(StackFromTop(), (std::vector<std::string>{"Kest4", "Kest3", "Kest2", "Kest1"}));
    // The icon is reached as an icon, and the others keep their state.
    EXPECT_TRUE(Sub(Children()[3])->isMinimized());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Sub(Children()[i])->isMinimized()) << i;
  }
}

}  // namespace
