// The menu bar family: the menu mode that Alt alone enters, and the ﾌｧｲﾙ menu's recent files
// in place of their placeholder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "app/KestApp.h"
#include "app/MainFrm.h"
#include "platform/framework/menus/MenuBar.h"
#include "tests/support/AppFixture.h"
#include "view/KestView.h"

namespace {

QMenu* BarMenu(CMainFrame* frame, const std::string& text) {
  for (QAction* a : frame->MenuBar()->Bar()->actions()) {
    if (a->text().toStdString() == text) return a->menu();
  }
  return nullptr;
}

// The items of a menu as the user sees it dropped down: visible ones only, in order.
std::vector<std::string> VisibleItems(CMainFrame* frame, QMenu* menu) {
  frame->MenuBar()->UpdatePopup(menu);
  std::vector<std::string> items;
  for (QAction* a : menu->actions()) {
    if (a->isVisible() && !a->isSeparator()) items.push_back(a->text().toStdString());
  }
  return items;
}

bool Lists(const std::vector<std::string>& items, const std::string& text) {
  return std::find(items.begin(), items.end(), text) != items.end();
}

using MenuTest = AppFixture;

}  // namespace

// Alt pressed and released with no key between puts the menu bar in menu mode at its first
// menu: the arrows go along the bar and Enter runs the command reached, as after F10. Once out,
// Alt alone enters again.
TEST_F(MenuTest, AltReleasedAloneEntersMenuModeAtTheFirstMenu) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  CKestView* view = ActiveView();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  auto altAlone = [focus] {
    // As the X server sends them: the modifier's own state is before the event.
    QTest::simulateEvent(focus, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(focus, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
  };
  auto key = [](Qt::Key k) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup != nullptr ? popup : QApplication::focusWidget(), k);
  };

  ASSERT_EQ(bar->activeAction(), nullptr);
  altAlone();
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "ﾌｧｲﾙ(&F)");
  // Right from the four menus to the commands, past 設定 to 波形.
  for (int i = 0; i < 8; ++i) key(Qt::Key_Right);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "波形(&W)");
  EXPECT_EQ(view->m_bWavePlot, 0);
  key(Qt::Key_Return);
  EXPECT_EQ(view->m_bWavePlot, 1);
  EXPECT_EQ(bar->activeAction(), nullptr);
  ProcessEvents();

  // The offscreen platform leaves the dropped-down menu's window active.
  QApplication::setActiveWindow(window);
  altAlone();
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "ﾌｧｲﾙ(&F)");
  // Escape closes what dropped down, then leaves the bar.
  for (int i = 0; i < 3 && bar->activeAction() != nullptr; ++i) {
    key(Qt::Key_Escape);
    ProcessEvents();
  }
  EXPECT_EQ(bar->activeAction(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// "最新のﾌｧｲﾙ" stands grayed in the ﾌｧｲﾙ menu while no file is listed and gives way to the
// files once there is one.
TEST_F(MenuTest, RecentFilePlaceholderIsHiddenOnceAFileIsListed) {
  ASSERT_TRUE(StartApp());
  QMenu* file = BarMenu(MainFrame(), "ﾌｧｲﾙ(&F)");
  ASSERT_NE(file, nullptr);
  std::vector<std::string> items = VisibleItems(MainFrame(), file);
  EXPECT_TRUE(Lists(items, "最新のﾌｧｲﾙ"));
  for (const std::string& item : items) EXPECT_NE(item.rfind("&1 ", 0), 0u) << item;

  QTemporaryDir dir;
  const QString path = dir.filePath("one.kst");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  theApp.OpenDocumentFile(path.toUtf8().constData());
  ProcessEvents();
  // The window that opened shows its own menu: its ﾌｧｲﾙ menu lists the file.
  file = BarMenu(MainFrame(), "ﾌｧｲﾙ(&F)");
  ASSERT_NE(file, nullptr);
  items = VisibleItems(MainFrame(), file);
  EXPECT_FALSE(Lists(items, "最新のﾌｧｲﾙ"));
  EXPECT_EQ(std::count_if(items.begin(), items.end(),
                          [](const std::string& s) { return s.rfind("&1 ", 0) == 0; }),
            1);
}
