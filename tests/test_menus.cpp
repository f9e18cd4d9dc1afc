// The menu bar: its keys (Alt and an underlined letter, Alt released alone and F10 entering menu
// mode, the arrows, Enter and Escape on the bar and in its menus) and the ﾌｧｲﾙ menu's recent
// files in place of their placeholder.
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

using RecentFilesMenuTest = AppFixture;

// Alt pressed and released with no key between, as the X server sends them: the modifier's own
// state is before the event.
void AltAlone(QWidget* to) {
  QTest::simulateEvent(to, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
  QTest::simulateEvent(to, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
}

// A key where the keyboard's go: to the open menu, else to the focus; Key_Alt is Alt alone.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* popup = QApplication::activePopupWidget();
  QWidget* to = popup != nullptr ? popup : QApplication::focusWidget();
  if (key == Qt::Key_Alt) {
    AltAlone(to);
  } else {
    QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
  }
}

// Alt alone enters menu mode at ﾌｧｲﾙ; Escape leaves it again.
void ExpectAltAloneToEnterAtTheFirstMenu(QMenuBar* bar) {
  AltAlone(QApplication::focusWidget());
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "ﾌｧｲﾙ(&F)");
  QTest::keyClick(bar, Qt::Key_Escape);
  ProcessEvents();
}

}  // namespace

using MenuKeysTest = AppFixture;

TEST_F(MenuKeysTest, AltAndALetterSharedByTwoItemsGoesToTheFirstThenTheNext) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "ﾌｧｲﾙ(&F)");
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_F);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "f特(&F)");
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  QTest::keyClick(window, Qt::Key_F);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "ﾌｧｲﾙ(&F)");
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  ProcessEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MenuKeysTest, ReleasingAltAfterAKeyWithAltOpensNoMenu) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  // As the X server sends them: Alt down, the key down and up, Alt up (the state of a
  // modifier's own event is before it, which Qt turns around for the modifier).
  for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Q, Qt::Key_F2}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::simulateEvent(focus, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
    QTest::simulateEvent(focus, true, key, Qt::AltModifier, QString(), false);
    QTest::simulateEvent(focus, false, key, Qt::AltModifier, QString(), false);
    QTest::simulateEvent(focus, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
    ProcessEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << key;
    EXPECT_EQ(bar->activeAction(), nullptr) << key;
    EXPECT_EQ(Children().size(), 1u) << key;
  }
  // Alt alone still enters the menu bar at its first menu.
  ExpectAltAloneToEnterAtTheFirstMenu(bar);
}

TEST_F(MenuKeysTest, MenuModeHighlightsATitleUntilDownOrEnterDropsItsMenu) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  QWidget* view = QApplication::focusWidget();
  ASSERT_EQ(view, ActiveView()->m_hWnd);
  // Keys go where the keyboard's go: to the open menu, else to the focus; each is handled as
  // it arrives, with no events in between, as the offscreen platform gives the activation to
  // every menu that drops down, which a desktop does not.
  auto state = [bar] {
    QAction* item = bar->activeAction();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return (item != nullptr ? item->text().toStdString() : std::string("-")) + " / " +
           (popup != nullptr ? popup->title().toStdString() : std::string("-"));
  };
  struct Step {
    int key;
    std::string after;  // the highlighted title / the dropped menu
  };
  const std::vector<Step> steps = {
      {Qt::Key_F10, "ﾌｧｲﾙ(&F) / -"},         {Qt::Key_Right, "編集(&E) / -"},
      {Qt::Key_Right, "表示(&V) / -"},       {Qt::Key_Left, "編集(&E) / -"},
      {Qt::Key_Down, "編集(&E) / 編集(&E)"}, {Qt::Key_Escape, "編集(&E) / -"},
      {Qt::Key_Left, "ﾌｧｲﾙ(&F) / -"},        {Qt::Key_Return, "ﾌｧｲﾙ(&F) / ﾌｧｲﾙ(&F)"},
      {Qt::Key_Escape, "ﾌｧｲﾙ(&F) / -"},      {Qt::Key_Escape, "- / -"},
      {Qt::Key_Alt, "ﾌｧｲﾙ(&F) / -"},         {Qt::Key_Down, "ﾌｧｲﾙ(&F) / ﾌｧｲﾙ(&F)"},
      {Qt::Key_Escape, "ﾌｧｲﾙ(&F) / -"},      {Qt::Key_Alt, "- / -"},
      {Qt::Key_F10, "ﾌｧｲﾙ(&F) / -"},         {Qt::Key_F10, "- / -"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    Press(steps[i].key);
    EXPECT_EQ(state(), steps[i].after)
        << i << ": " << QKeySequence(steps[i].key).toString().toStdString();
  }
  // Out of menu mode the keys are the view's again.
  EXPECT_EQ(QApplication::focusWidget(), view);
  Press(Qt::Key_Right);
  EXPECT_EQ(state(), "- / -");
}

TEST_F(MenuKeysTest, EnterRunsABarCommandReachedWithTheArrows) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  CKestView* view = ActiveView();
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus, Qt::Key_F10);
  ASSERT_NE(bar->activeAction(), nullptr);
  // Right from the four menus to the commands, past 設定 to 波形.
  auto key = [](Qt::Key k) {
    QWidget* popup = QApplication::activePopupWidget();
    QTest::keyClick(popup != nullptr ? popup : QApplication::focusWidget(), k);
  };
  for (int i = 0; i < 8; ++i) key(Qt::Key_Right);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "波形(&W)");
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // Down does nothing on a command, as on the platform; Enter chooses it.
  key(Qt::Key_Down);
  EXPECT_EQ(view->m_bWavePlot, 0);
  key(Qt::Key_Return);
  EXPECT_EQ(view->m_bWavePlot, 1);
  // The menu bar is left: the arrows no longer move along it.
  EXPECT_EQ(bar->activeAction(), nullptr);
  QTest::keyClick(focus, Qt::Key_Right);
  EXPECT_EQ(bar->activeAction(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  ProcessEvents();
}

// Alt pressed and released with no key between puts the menu bar in menu mode at its first
// menu: the arrows go along the bar and Enter runs the command reached, as after F10. Once out,
// Alt alone enters again.
TEST_F(MenuKeysTest, AltReleasedAloneEntersMenuModeAtTheFirstMenu) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  CKestView* view = ActiveView();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  auto altAlone = [focus] { AltAlone(focus); };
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

// Alt pressed and released with Shift held, in either order, switches the keyboard layout on
// many desktops: the menu bar stays as it is. Alt alone after it still enters menu mode.
TEST_F(MenuKeysTest, AltReleasedWithShiftHeldLeavesTheMenuBarAlone) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  struct Event {
    bool press;
    Qt::Key key;
    Qt::KeyboardModifiers state;  // as the X server sends it: before the event
  };
  const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::AltModifier;
  const std::vector<std::vector<Event>> sequences = {
      {{true, Qt::Key_Shift, {}},
       {true, Qt::Key_Alt, Qt::ShiftModifier},
       {false, Qt::Key_Alt, both},
       {false, Qt::Key_Shift, Qt::ShiftModifier}},
      {{true, Qt::Key_Alt, {}},
       {true, Qt::Key_Shift, Qt::AltModifier},
       {false, Qt::Key_Shift, both},
       {false, Qt::Key_Alt, Qt::AltModifier}},
      {{true, Qt::Key_Alt, {}},
       {true, Qt::Key_Shift, Qt::AltModifier},
       {false, Qt::Key_Alt, both},
       {false, Qt::Key_Shift, Qt::ShiftModifier}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    for (const Event& e : sequences[i]) {
      QTest::simulateEvent(focus, e.press, e.key, e.state, QString(), false);
    }
    ProcessEvents();
    EXPECT_EQ(bar->activeAction(), nullptr) << "sequence " << i;
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "sequence " << i;
    EXPECT_EQ(QApplication::focusWidget(), focus) << "sequence " << i;
  }
  ExpectAltAloneToEnterAtTheFirstMenu(bar);
}

// Shift+F10 asks the focus for its context menu, which the view has not: no menu mode, and
// F10 after it enters as ever.
TEST_F(MenuKeysTest, ShiftF10LeavesTheMenuBarAlone) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_EQ(focus, ActiveView()->m_hWnd);
  QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
  ProcessEvents();
  EXPECT_EQ(bar->activeAction(), nullptr);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), focus);
  // The arrows are still the view's, not the bar's.
  QTest::keyClick(focus, Qt::Key_Right);
  EXPECT_EQ(bar->activeAction(), nullptr);
  QTest::keyClick(focus, Qt::Key_F10);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().toStdString(), "ﾌｧｲﾙ(&F)");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  EXPECT_EQ(bar->activeAction(), nullptr);
  ProcessEvents();
}

// "最新のﾌｧｲﾙ" stands grayed in the ﾌｧｲﾙ menu while no file is listed and gives way to the
// files once there is one.
TEST_F(RecentFilesMenuTest, RecentFilePlaceholderIsHiddenOnceAFileIsListed) {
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

// In menu mode a letter alone does what Alt and the letter do: a menu of its own drops down,
// letters shared by two items go to the first and then the next, and Enter runs a command
// reached so. A menu dropped down from the keyboard highlights its first item, whose prompt
// the status bar shows; one dropped under the mouse highlights nothing.
TEST_F(MenuKeysTest, LettersInMenuModeDropTheirMenuWithItsFirstItemHighlighted) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QMenuBar* bar = MainFrame()->MenuBar()->Bar();
  CKestView* view = ActiveView();
  // The main window stays active while its menus drop down, as on a desktop (the offscreen
  // platform activates each menu's window).
  auto press = [window](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(window);
    Press(key, modifiers);
  };
  // The highlighted title / the dropped menu / its highlighted item / the status bar's text.
  auto state = [this, bar] {
    QAction* title = bar->activeAction();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* item = popup != nullptr ? popup->activeAction() : nullptr;
    auto text = [](QAction* a) { return a != nullptr ? a->text().toStdString() : "-"; };
    return text(title) + " / " + (popup != nullptr ? popup->title().toStdString() : "-") + " / " +
           text(item) + " / " + MainFrame()->m_wndStatusBar.GetPaneText(0);
  };
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::string after;
  };
  const std::string ready = "ﾚﾃﾞｨ";
  const std::string toolbar = "ﾂｰﾙ ﾊﾞｰ(&T) / ﾂｰﾙ ﾊﾞｰの表示/非表示";
  const std::string newFile = "新規作成(&N)\tCtrl+N / 新規にﾌｧｲﾙを作成";
  const std::string newWindow = "新しいｳｨﾝﾄﾞｳを開く(&N) / 作業中のｳｨﾝﾄﾞｳを複写して表示";
  const std::vector<Step> steps = {
      {Qt::Key_Alt, {}, "ﾌｧｲﾙ(&F) / - / - / " + ready},
      {Qt::Key_V, {}, "表示(&V) / 表示(&V) / " + toolbar},
      {Qt::Key_Escape, {}, "表示(&V) / - / - / " + ready},
      {Qt::Key_Down, {}, "表示(&V) / 表示(&V) / " + toolbar},
      {Qt::Key_Escape, {}, "表示(&V) / - / - / " + ready},
      {Qt::Key_Left, {}, "編集(&E) / - / - / " + ready},
      {Qt::Key_Left, {}, "ﾌｧｲﾙ(&F) / - / - / " + ready},
      {Qt::Key_Return, {}, "ﾌｧｲﾙ(&F) / ﾌｧｲﾙ(&F) / " + newFile},
      {Qt::Key_Escape, {}, "ﾌｧｲﾙ(&F) / - / - / " + ready},
      // A letter that no item has leaves menu mode as it is.
      {Qt::Key_Q, {}, "ﾌｧｲﾙ(&F) / - / - / " + ready},
      // ｳｨﾝﾄﾞｳ and 波形 share W.
      {Qt::Key_W, {}, "ｳｨﾝﾄﾞｳ(&W) / ｳｨﾝﾄﾞｳ(&W) / " + newWindow},
      {Qt::Key_W, {}, "波形(&W) / - / - / "},
      {Qt::Key_Escape, {}, "- / - / - / " + ready},
      {Qt::Key_V, Qt::AltModifier, "表示(&V) / 表示(&V) / " + toolbar},
      {Qt::Key_Escape, {}, "表示(&V) / - / - / " + ready},
      {Qt::Key_Escape, {}, "- / - / - / " + ready},
  };
  QApplication::setActiveWindow(window);
  for (size_t i = 0; i < steps.size(); ++i) {
    press(steps[i].key, steps[i].modifiers);
    EXPECT_EQ(state(), steps[i].after)
        << i << ": " << QKeySequence(steps[i].key | steps[i].modifiers).toString().toStdString();
  }
  // Alt, W, W and Enter run 波形, as the manual page says.
  QApplication::setActiveWindow(window);
  for (int key : {Qt::Key_Alt, Qt::Key_W, Qt::Key_W}) press(key);
  EXPECT_EQ(view->m_bWavePlot, 0);
  press(Qt::Key_Return);
  EXPECT_EQ(view->m_bWavePlot, 1);
  EXPECT_EQ(state(), "- / - / - / " + ready);

  // Under the mouse nothing is highlighted.
  QApplication::setActiveWindow(window);
  QAction* file = bar->actions().front();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
  ProcessEvents(1);
  EXPECT_EQ(state(), "ﾌｧｲﾙ(&F) / ﾌｧｲﾙ(&F) / - / " + ready);
  press(Qt::Key_Escape);
  press(Qt::Key_Escape);
  ProcessEvents();
}
