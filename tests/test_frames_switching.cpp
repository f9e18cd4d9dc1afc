// Going from one document window to another: the system menu behind a window's icon with its
// prompts, the keys that close and switch windows, and the window menu's list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "platform/framework/menus/MenuBar.h"
#include "platform/framework/resources/AfxRes.h"
#include "tests/support/MdiFixture.h"
#include "tests/support/ModalDriver.h"

namespace {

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

TEST_F(MdiTest, WindowListNamesNineWindowsAndTheChooserAllOfThem) {
  ASSERT_TRUE(StartApp());
  for (int i = 1; i < 10; ++i) Command(ID_FILE_NEW);
  ASSERT_EQ(Children().size(), 10u);
  QMenu* menu = nullptr;
  for (QAction* a : MainFrame()->MenuBar()->Bar()->actions()) {
    if (a->text().toStdString() == "ｳｨﾝﾄﾞｳ(&W)") menu = a->menu();
  }
  ASSERT_NE(menu, nullptr);
  // The items after the four commands and the separator, as the menu drops down.
  auto listed = [this, menu] {
    MainFrame()->MenuBar()->UpdatePopup(menu);
    std::vector<std::string> items;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = 5; i < actions.size(); ++i) {
      items.push_back(actions[i]->text().toStdString() + (actions[i]->isChecked() ? " +" : ""));
    }
    return items;
  };
  auto item = [menu](const std::string& text) {
    for (QAction* a : menu->actions()) {
      if (a->text().toStdString() == text) return a;
    }
    return static_cast<QAction*>(nullptr);
  };
  // The active tenth window takes the ninth place; the system's own item follows.
  const std::string more = "その他のウィンドウ(&M)...";
  EXPECT_EQ(listed(),
            (std::vector<std::string>{"&1 Kest1", "&2 Kest2", "&3 Kest3", "&4 Kest4", "&5 Kest5",
                                      "&6 Kest6", "&7 Kest7", "&8 Kest8", "&9 Kest10 +", more}));
  item("&3 Kest3")->trigger();
  ProcessEvents();
  EXPECT_EQ(ActiveTitle(), "Kest3");
  EXPECT_EQ(listed(),
            (std::vector<std::string>{"&1 Kest1", "&2 Kest2", "&3 Kest3 +", "&4 Kest4", "&5 Kest5",
                                      "&6 Kest6", "&7 Kest7", "&8 Kest8", "&9 Kest9", more}));

  QAction* chooser = item(more);
  ASSERT_NE(chooser, nullptr);
  // The chooser lists every window, the active one selected; OK activates the chosen one,
  // Cancel nothing, an icon among them.
  Sub(Children()[9])->showMinimized();
  MainFrame()->MDIActivate(Children()[2]);
  ProcessEvents();
  struct Choice {
    int row;
    QDialogButtonBox::ButtonRole button;
    std::string active;
  };
  const std::vector<Choice> choices = {
      {9, QDialogButtonBox::AcceptRole, "Kest10"},
      {4, QDialogButtonBox::RejectRole, "Kest10"},
      {4, QDialogButtonBox::AcceptRole, "Kest5"},
  };
  std::string selected = "Kest3";
  for (const Choice& c : choices) {
    std::vector<std::string> titles;
    std::string current, caption;
    WhenModalOpens([&](QWidget* modal) {
      caption = modal->windowTitle().toStdString();
      auto* list = modal->findChild<QListWidget*>();
      auto* buttons = modal->findChild<QDialogButtonBox*>();
      ASSERT_NE(list, nullptr);
      ASSERT_NE(buttons, nullptr);
      for (int i = 0; i < list->count(); ++i) titles.push_back(list->item(i)->text().toStdString());
      current = list->currentItem()->text().toStdString();
      list->setCurrentRow(c.row);
      for (QAbstractButton* b : buttons->buttons()) {
        if (buttons->buttonRole(b) == c.button) b->click();
      }
    });
    chooser->trigger();
    ProcessEvents();
    EXPECT_EQ(caption, "ウィンドウの選択");
    EXPECT_EQ(titles, (std::vector<std::string>{"Kest1", "Kest2", "Kest3", "Kest4", "Kest5",
                                                "Kest6", "Kest7", "Kest8", "Kest9", "Kest10"}));
    EXPECT_EQ(current, selected);
    EXPECT_EQ(ActiveTitle(), c.active) << c.row;
    selected = c.active;
  }
  EXPECT_FALSE(Sub(Children()[9])->isMinimized());
  EXPECT_EQ(Children().size(), 10u);
}

}  // namespace
