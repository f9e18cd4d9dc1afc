// Document windows in the MDI client area: where they open, the arrange commands, icons the
// user places.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/resources/AfxRes.h"
#include "tests/support/MdiFixture.h"

namespace {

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

// Icons stand above the restored windows: one dragged over a window stays in sight whatever is
// clicked or opened after it, while the windows keep the platform's stack among themselves
// (the one activated on top). A maximized window covers the icons as it covers everything.
TEST_F(MdiTest, IconsStayAboveTheRestoredWindowsWhateverIsClicked) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  QMdiSubWindow* k1 = Sub(Children()[0]);
  QMdiSubWindow* k2 = Sub(Children()[1]);
  QMdiSubWindow* k3 = Sub(Children()[2]);
  k2->showMinimized();
  k3->showMinimized();
  ProcessEvents();
  auto press = [](QMdiSubWindow* sub) {
    const QPoint caption(sub->width() / 2, sub->height() / 2);
    QTest::mousePress(sub, Qt::LeftButton, {}, caption);
    QTest::mouseRelease(sub, Qt::LeftButton, {}, caption);
    ProcessEvents();
  };
  // K2's icon dragged into the middle of K1.
  const QPoint grip(k2->width() / 2, k2->height() / 2);
  const QPoint by = k1->geometry().center() - grip - k2->pos();
  QTest::mousePress(k2, Qt::LeftButton, {}, grip);
  QTest::mouseMove(k2, grip + by / 2);
  QTest::mouseMove(k2, grip + by);
  QTest::mouseRelease(k2, Qt::LeftButton, {}, grip + by);
  ProcessEvents();
  ASSERT_TRUE(k1->geometry().contains(k2->geometry())) << "the drag did not land on K1";
  // The window the user sees at the icon's centre.
  auto seen = [this, k2] {
    QWidget* at = Area()->viewport()->childAt(k2->geometry().center());
    while (at != nullptr && qobject_cast<QMdiSubWindow*>(at) == nullptr) at = at->parentWidget();
    return at != nullptr ? Title(static_cast<QMdiSubWindow*>(at)) : std::string("-");
  };
  ASSERT_EQ(seen(), "Kest2");
  const std::vector<std::pair<std::string, std::function<void()>>> clicks = {
      {"K3's icon", [&] { press(k3); }},
      {"K1", [&] { QTest::mouseClick(k1->widget(), Qt::LeftButton); }},
      {"K3's icon again", [&] { press(k3); }},
      {"K1 in the window list", [&] { MainFrame()->MDIActivate(Children()[0]); }},
      {"a new window", [&] { Command(ID_FILE_NEW); }},
      {"K1 in the window list again", [&] { MainFrame()->MDIActivate(Children()[0]); }},
  };
  for (const auto& [what, click] : clicks) {
    click();
    ProcessEvents();
    EXPECT_EQ(seen(), "Kest2") << "after " << what;
  }
  EXPECT_EQ(ActiveTitle(), "Kest1");
  // Among the windows the last activated is on top, the icons in their own order above them.
  EXPECT_EQ(StackFromTop(), (std::vector<std::string>{"Kest3", "Kest2", "Kest1", "Kest4"}));
  k1->showMaximized();
  ProcessEvents();
  EXPECT_EQ(seen(), "Kest1");
  k1->showNormal();
  ProcessEvents();
  EXPECT_EQ(seen(), "Kest2");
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

}  // namespace
