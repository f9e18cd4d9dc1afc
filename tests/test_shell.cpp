// The application shell: start-up, frames and titles, menus, toolbar, status bar, message
// boxes, command routing and keys, windows on one document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <set>

#include "app/MainFrm.h"
#include "platform/framework/dialogs/MessageBox.h"
#include "platform/framework/docview/Document.h"
#include "platform/framework/menus/Accelerators.h"
#include "platform/framework/menus/MenuBar.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ModalDriver.h"
#include "view/KestView.h"

namespace {

// Starts the whole application for each test and checks the shell around the views: titles, menus,
// toolbar, status bar, message boxes and window commands. Input goes in as commands, key presses,
// menu actions or mouse events, and results are read back from the Qt widgets under the frame.
// StartApp has to succeed before a test touches MainFrame or a view. The small helpers find menus
// and items by their full visible text, and a popup must be refreshed before the state of its
// items means anything.
std::vector<std::string> BarTexts(CMainFrame* frame) {
  std::vector<std::string> texts;
  for (QAction* a : frame->MenuBar()->Bar()->actions()) texts.push_back(a->text().toStdString());
  return texts;
}

// The text has to match exactly, mnemonic included, since the bar repeats letters: both ﾌｧｲﾙ and
// f特 use F. The result is nullptr when no entry matches, and also when the matching entry has no
// popup.
QMenu* BarMenu(CMainFrame* frame, const std::string& text) {
  for (QAction* a : frame->MenuBar()->Bar()->actions()) {
    if (a->text().toStdString() == text) return a->menu();
  }
  return nullptr;
}

// An item's text includes the tab and the shortcut where it has one, as in "新規作成(&N)\tCtrl+N";
// leaving them out of the search gives nullptr.
QAction* MenuItem(QMenu* menu, const std::string& text) {
  for (QAction* a : menu->actions()) {
    if (a->text().toStdString() == text) return a;
  }
  return nullptr;
}

// Opens a popup's state as the user would see it when it drops down.
void Refresh(CMainFrame* frame, QMenu* menu) { frame->MenuBar()->UpdatePopup(menu); }

// Reads the caption from the Qt window, so it checks what is displayed and not a string kept by
// the frame.
std::string Title(CWnd* wnd) { return wnd->m_hWnd->windowTitle().toStdString(); }

}  // namespace

using ShellTest = AppFixture;

TEST_F(ShellTest, StartsWithOneDocumentWindowInTheDefaultState) {
  ASSERT_TRUE(StartApp());
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(Title(MainFrame()), "Kest - Kest1");
  EXPECT_EQ(Title(Children()[0]), "Kest1");
  CKestView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  // The response plot is the one that is on at the start. It has no points yet, as the empty
  // m_ptPlot shows, because nothing has been plotted.
  EXPECT_EQ(view->m_bResponsePlot, 1);
  EXPECT_EQ(view->m_bWavePlot, 0);
  EXPECT_EQ(view->m_bSpectrumPlot, 0);
  EXPECT_EQ(view->m_ptPlot.GetSize(), 0);
  EXPECT_EQ(view->m_bPlaying, 0);
  EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), "ﾚﾃﾞｨ");
  EXPECT_TRUE(MainFrame()->m_wndToolBar.IsShown());
  EXPECT_TRUE(MainFrame()->m_wndStatusBar.IsShown());
}

TEST_F(ShellTest, ToolbarAndStatusBarAreBuiltFromTheirResources) {
  ASSERT_TRUE(StartApp());
  // A zero stands for a separator. Separators take a place in the button list and among the bar's
  // actions alike, which is why the copy button is found at index 5 further down: three file
  // buttons, a separator, cut, copy.
  const std::vector<UINT> expected = {ID_FILE_NEW,   ID_FILE_OPEN, ID_FILE_SAVE,  0,
                                      ID_EDIT_CUT,   ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                                      ID_FILE_PRINT, ID_APP_ABOUT};
  EXPECT_EQ(MainFrame()->m_wndToolBar.Buttons(), expected);
  QToolBar* bar = MainFrame()->m_wndToolBar.ToolBar();
  EXPECT_EQ(bar->iconSize(), QSize(16, 15));
  EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
  EXPECT_EQ(bar->actions()[0]->toolTip().toStdString(), "新規ﾌｧｲﾙ");
  EXPECT_EQ(bar->actions()[5]->toolTip().toStdString(), "ｺﾋﾟ-");
  // The bits in 0x34 must all be set; other style bits are left open.
  EXPECT_EQ(MainFrame()->m_wndToolBar.GetBarStyle() & 0x34u, 0x34u);

  CStatusBar& status = MainFrame()->m_wndStatusBar;
  ASSERT_EQ(status.GetCount(), 5);
  // The message pane comes first at index 0, and the indicators follow from 1. Other tests read
  // prompts from pane 0 and rely on this order.
  EXPECT_EQ(status.CommandToIndex(ID_SEPARATOR), 0);
  EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_KANA), 1);
  EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_CAPS), 2);
  EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_NUM), 3);
  EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_SCRL), 4);
}

TEST_F(ShellTest, MenusDrawEveryCharacterInTheInterfaceFont) {
  ASSERT_TRUE(StartApp());
  // The half-width katakana of the menus among them: no glyph comes from another font.
  const QFont font = MainFrame()->MenuBar()->Bar()->font();
  // By either of its names: Qt gives the Japanese one in a Japanese locale.
  const std::string family = QFontInfo(font).family().toStdString();
  EXPECT_TRUE(family == "IPAPGothic" || family == "IPA Pゴシック") << family;
  const QFontMetrics metrics(font);
  // Takes the entries of the bar and the items directly in their popups; the items of a menu
  // nested deeper are not visited.
  std::vector<QAction*> actions;
  for (QAction* a : MainFrame()->MenuBar()->Bar()->actions()) {
    actions.push_back(a);
    if (a->menu() != nullptr) {
      for (QAction* item : a->menu()->actions()) actions.push_back(item);
    }
  }
  // Guards the loop below, which would pass without checking anything if the menus had come up
  // empty.
  ASSERT_GT(actions.size(), 30u);
  for (QAction* a : actions) {
    // toUcs4 yields whole code points, so a character stored as two UTF-16 units is looked up once
    // and correctly.
    for (char32_t c : a->text().toUcs4()) {
      EXPECT_TRUE(metrics.inFontUcs4(c))
          << a->text().toStdString() << " U+" << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST_F(ShellTest, MenuBarFollowsTheActiveDocumentWindow) {
  ASSERT_TRUE(StartApp());
  // The bar with a document window open has eleven entries, and without one just three. Comparing
  // whole lists checks the order as well as the contents.
  const std::vector<std::string> child = {"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ｳｨﾝﾄﾞｳ(&W)",
                                          "設定(&S)", "f特(&F)",  "実行(&R)", "停止(&E)",
                                          "波形(&W)", "FFT(&T)",  "ﾍﾙﾌﾟ(&H)"};
  const std::vector<std::string> none = {"ﾌｧｲﾙ(&F)", "表示(&V)", "ﾍﾙﾌﾟ(&H)"};
  EXPECT_EQ(BarTexts(MainFrame()), child);
  Command(ID_FILE_CLOSE);
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(BarTexts(MainFrame()), none);
  // With no document window left, the title loses the dash and the name too, not just the name.
  EXPECT_EQ(Title(MainFrame()), "Kest");
  Command(ID_FILE_NEW);
  EXPECT_EQ(BarTexts(MainFrame()), child);
  // The number goes on from the last one used: Kest1 has been closed, yet the next document is
  // Kest2.
  EXPECT_EQ(Title(MainFrame()), "Kest - Kest2");
}

TEST_F(ShellTest, EditCommandsAndPaneKeysHaveNoHandler) {
  ASSERT_TRUE(StartApp());
  for (UINT id :
       {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE}) {
    EXPECT_FALSE(AfxIsCommandEnabled(MainFrame(), id)) << id;
  }
  // Commands that do have a handler are checked with the same function, so the refusals above
  // cannot come from a function that always says no.
  for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                  ID_FILE_PRINT_SETUP, ID_APP_EXIT, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR,
                  ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
    EXPECT_TRUE(AfxIsCommandEnabled(MainFrame(), id)) << id;
  }
  QMenu* edit = BarMenu(MainFrame(), "編集(&E)");
  ASSERT_NE(edit, nullptr);
  // Items are enabled or greyed when their popup is updated, which normally happens as it drops
  // down. The menu is never opened here, so the update is asked for directly.
  Refresh(MainFrame(), edit);
  for (QAction* a : edit->actions()) {
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
  }
  // Toolbar buttons have no popup whose opening could update them; their state is set in the idle
  // update, called here by hand so that the test does not depend on when the event loop is idle.
  MainFrame()->OnIdleUpdateCmdUI();
  for (QAction* a : MainFrame()->m_wndToolBar.ToolBar()->actions()) {
    const UINT id = a->data().toUInt();
    if (id == ID_EDIT_CUT || id == ID_EDIT_COPY || id == ID_EDIT_PASTE) {
      EXPECT_FALSE(a->isEnabled()) << id;
    }
  }
}

TEST_F(ShellTest, KeysOfTheAcceleratorTableRunOnlyHandledCommands) {
  ASSERT_TRUE(StartApp());
  QWidget* window = MainFrame()->m_hWnd;
  QApplication::setActiveWindow(window);
  QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
  ProcessEvents();
  // Ctrl+N has opened a second window, which proves that keys reach the accelerator table. Without
  // this, the unchanged state after the other keys could just mean that no key arrived.
  EXPECT_EQ(Children().size(), 2u);
  // Edit and pane keys have no handler: the windows and the views stay as they are.
  CKestView* view = ActiveView();
  for (auto [key, mods] :
       std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_Z, Qt::ControlModifier},
                                                              {Qt::Key_X, Qt::ControlModifier},
                                                              {Qt::Key_C, Qt::ControlModifier},
                                                              {Qt::Key_V, Qt::ControlModifier},
                                                              {Qt::Key_Backspace, Qt::AltModifier},
                                                              {Qt::Key_Delete, Qt::ShiftModifier},
                                                              {Qt::Key_Insert, Qt::ControlModifier},
                                                              {Qt::Key_Insert, Qt::ShiftModifier},
                                                              {Qt::Key_F6, Qt::NoModifier},
                                                              {Qt::Key_F6, Qt::ShiftModifier}}) {
    QTest::keyClick(window, key, mods);
  }
  ProcessEvents();
  EXPECT_EQ(Children().size(), 2u);
  // The active view is compared as well as the number of windows, since a pane or window key could
  // switch views without opening or closing one.
  EXPECT_EQ(ActiveView(), view);
}

TEST_F(ShellTest, StatusBarShowsAHighlightedCommandsPrompt) {
  ASSERT_TRUE(StartApp());
  QMenu* file = BarMenu(MainFrame(), "ﾌｧｲﾙ(&F)");
  ASSERT_NE(file, nullptr);
  // hover() sends the signal that a highlighted item would send, without opening the menu or
  // moving the pointer.
  MenuItem(file, "新規作成(&N)\tCtrl+N")->hover();
  EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), "新規にﾌｧｲﾙを作成");
  MenuItem(file, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)")->hover();
  EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示");
  // The simulation commands have no prompt.
  for (QAction* a : MainFrame()->MenuBar()->Bar()->actions()) {
    if (a->text() == QStringLiteral("設定(&S)")) a->hover();
  }
  // A command without a prompt clears the pane. It neither keeps the previous item's text nor
  // falls back to the idle message.
  EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), "");
  // The menu was never opened, so it cannot close by itself; sending the signal by hand stands in
  // for that and brings the idle text back.
  emit file->aboutToHide();
  EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), "ﾚﾃﾞｨ");
}

// The program's own message boxes show its icon in their caption as Qt's boxes do, also when
// no window of the program is active to own them (a file that cannot be opened at start-up).
TEST_F(ShellTest, MessageBoxesShowTheProgramIconInTheirCaption) {
  ASSERT_TRUE(StartApp());
  const QImage program = MainFrame()->m_hWnd->windowIcon().pixmap(16, 16).toImage();
  // Two null images compare equal, so without this check a program with no icon at all would pass
  // the comparison below.
  ASSERT_FALSE(program.isNull());
  // The real boxes, not the test's hook.
  AfxSetMessageBoxHook({});
  for (QWidget* active : {MainFrame()->m_hWnd, static_cast<QWidget*>(nullptr)}) {
    QApplication::setActiveWindow(active);
    // Declared inside the loop so that the second round starts from an empty image and cannot pass
    // on the icon captured in the first.
    QImage shown;
    // AfxMessageBox does not return until its box is closed, so the code that looks at the box and
    // closes it has to be set up beforehand.
    WhenModalOpens([&shown](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      shown = box->windowIcon().pixmap(16, 16).toImage();
      box->done(0);
    });
    AfxMessageBox("x", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(shown, program) << (active != nullptr ? "owned" : "without an owner");
  }
  // Puts the test's hook back in place of the real boxes, which would wait for somebody to close
  // them.
  InstallUnexpectedMessageBoxHook();
}

TEST_F(ShellTest, ViewMenuTogglesTheBars) {
  ASSERT_TRUE(StartApp());
  QMenu* view = BarMenu(MainFrame(), "表示(&V)");
  // The check mark is worked out when the popup is updated, so the menu is refreshed before each
  // reading; otherwise the mark from before the command would be seen.
  Refresh(MainFrame(), view);
  EXPECT_TRUE(MenuItem(view, "ﾂｰﾙ ﾊﾞｰ(&T)")->isChecked());
  Command(ID_VIEW_TOOLBAR);
  EXPECT_FALSE(MainFrame()->m_wndToolBar.IsShown());
  Refresh(MainFrame(), view);
  EXPECT_FALSE(MenuItem(view, "ﾂｰﾙ ﾊﾞｰ(&T)")->isChecked());
  Command(ID_VIEW_STATUS_BAR);
  EXPECT_FALSE(MainFrame()->m_wndStatusBar.IsShown());
  // The same commands switch the bars back on: each one toggles, so two calls end where they
  // began.
  Command(ID_VIEW_TOOLBAR);
  Command(ID_VIEW_STATUS_BAR);
  EXPECT_TRUE(MainFrame()->m_wndToolBar.IsShown());
  EXPECT_TRUE(MainFrame()->m_wndStatusBar.IsShown());
}

TEST_F(ShellTest, NewWindowGivesASecondIndependentViewOnTheDocument) {
  ASSERT_TRUE(StartApp());
  CKestView* first = ActiveView();
  // Marks the first view with values that differ from the defaults, so the test can tell whether a
  // second view on the same document starts fresh or copies them.
  first->m_dWaveFreq = 440.0;
  first->m_bPointEnable[CKestView::P5First(2)] = 1;
  first->m_ptPlot.Add(CPoint(1, 2));
  Command(ID_WINDOW_NEW);
  ASSERT_EQ(Children().size(), 2u);
  CKestView* second = ActiveView();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetDocument(), first->GetDocument());
  // The new view has the default frequency of 1000 and not the 440 set in the first, although both
  // share one document: these settings belong to the view.
  EXPECT_EQ(second->m_dWaveFreq, 1000.0);
  EXPECT_EQ(second->m_bPointEnable[CKestView::P5First(2)], 0);
  EXPECT_EQ(second->m_ptPlot.GetSize(), 0);
  // Windows are numbered once a document has more than one of them. The main title leaves the
  // number out as long as the active window is not maximized.
  EXPECT_EQ(Title(Children()[0]), "Kest1:1");
  EXPECT_EQ(Title(Children()[1]), "Kest1:2");
  EXPECT_EQ(Title(MainFrame()), "Kest - Kest1");
  // Closing one of them leaves the document and the other window.
  Children()[1]->SendMessage(WM_CLOSE);
  ProcessEvents();
  ASSERT_EQ(Children().size(), 1u);
  // With a single window left, the number is dropped again, so titles must be rebuilt on closing a
  // window and not just on opening one.
  EXPECT_EQ(Title(Children()[0]), "Kest1");
  EXPECT_EQ(ActiveView(), first);
  EXPECT_EQ(first->m_dWaveFreq, 440.0);
}

TEST_F(ShellTest, WindowMenuListsTheOpenWindowsAndActivatesThem) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_WINDOW_NEW);
  QMenu* window = BarMenu(MainFrame(), "ｳｨﾝﾄﾞｳ(&W)");
  Refresh(MainFrame(), window);
  // After the four commands and a separator; a check mark on the active window only, and no
  // empty box beside the others.
  auto listed = [window] {
    std::vector<std::string> items;
    const QList<QAction*> actions = window->actions();
    // The four commands take indexes 0 to 3 and the separator 4, so the window list starts at 5. A
    // command added to this menu would shift it.
    for (qsizetype i = 5; i < actions.size(); ++i) {
      QAction* a = actions[i];
      // Writes the state into the text: " +" for an item that can be checked and "checked" for one
      // that is. The active window thus reads "&3 Kest2:2 +checked", while the others have their
      // plain title.
      items.push_back(a->text().toStdString() + (a->isCheckable() ? " +" : "") +
                      (a->isChecked() ? "checked" : ""));
    }
    return items;
  };
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 Kest1", "&2 Kest2:1", "&3 Kest2:2 +checked"}));
  MenuItem(window, "&1 Kest1")->trigger();
  ProcessEvents();
  EXPECT_EQ(Title(MainFrame()), "Kest - Kest1");
  // The popup is not rebuilt by activating a window, so the marks are read after another refresh.
  Refresh(MainFrame(), window);
  EXPECT_EQ(listed(), (std::vector<std::string>{"&1 Kest1 +checked", "&2 Kest2:1", "&3 Kest2:2"}));
}

TEST_F(ShellTest, WindowArrangementCommandsKeepEveryWindow) {
  ASSERT_TRUE(StartApp());
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW);
  for (UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE}) {
    Command(id);
    EXPECT_EQ(Children().size(), 3u) << id;
  }
  // Tiled one above the other, each as wide as the client area.
  Command(ID_WINDOW_TILE_HORZ);
  // The windows are tiled once more just before measuring, since the loop above ended with another
  // arrangement. The viewport is the area inside the MDI area's frame, which is the width that
  // tiled windows must fill.
  const int width = MainFrame()->MdiArea()->viewport()->width();
  // A set keeps equal values once, so three entries mean that no two windows start at the same
  // height.
  std::set<int> tops;
  for (CMDIChildWnd* child : Children()) {
    const QRect g = child->SubWindow()->geometry();
    EXPECT_EQ(g.width(), width);
    tops.insert(g.top());
  }
  EXPECT_EQ(tops.size(), 3u);
}

TEST_F(ShellTest, MainTitleNamesAMaximizedWindowOnceInBrackets) {
  ASSERT_TRUE(StartApp());
  QMdiSubWindow* first = Children()[0]->SubWindow();
  first->showMaximized();
  ProcessEvents();
  // The brackets mark a maximized child, whose own caption is not on screen. Its name must appear
  // once here, even though Qt may add a maximized window's title to the main one by itself.
  EXPECT_EQ(Title(MainFrame()), "Kest - [Kest1]");
  first->showNormal();
  ProcessEvents();
  EXPECT_EQ(Title(MainFrame()), "Kest - Kest1");
  // Another window on the document, maximized in turn, and back to the first.
  first->showMaximized();
  Command(ID_WINDOW_NEW);
  // The new window takes over the maximized state of the one that was active, and the main title
  // now carries the window number, unlike in the normal state.
  EXPECT_TRUE(Children()[1]->SubWindow()->isMaximized());
  EXPECT_EQ(Title(MainFrame()), "Kest - [Kest1:2]");
  MainFrame()->MDIActivate(Children()[0]);
  ProcessEvents();
  EXPECT_EQ(Title(MainFrame()), "Kest - [Kest1:1]");
  Children()[1]->SendMessage(WM_CLOSE);
  ProcessEvents();
  // Closing the second window removes the number but not the brackets, because the first is still
  // maximized.
  EXPECT_EQ(Title(MainFrame()), "Kest - [Kest1]");
  // A minimized window is active but no longer fills the area, so its name goes back to standing
  // without brackets.
  Children()[0]->SubWindow()->showMinimized();
  ProcessEvents();
  EXPECT_EQ(Title(MainFrame()), "Kest - Kest1");
}

TEST_F(ShellTest, ExitClosesEverythingWithoutAsking) {
  ASSERT_TRUE(StartApp());
  // With a second window open, the exit has to close more than one before the frame goes away.
  // Pointers to the frame or its views must not be used after it.
  Command(ID_FILE_NEW);
  Command(ID_APP_EXIT);
  EXPECT_EQ(MainFrame(), nullptr);
}

TEST_F(ShellTest, PromptFollowsThePointerOntoGreyedItemsAndGoesBackToIdle) {
  ASSERT_TRUE(StartApp());
  QMenu* file = BarMenu(MainFrame(), "ﾌｧｲﾙ(&F)");
  ASSERT_NE(file, nullptr);
  // The menu is really opened, unlike in the test with hover(): its items need positions on the
  // screen for the mouse to be moved over them.
  file->popup(MainFrame()->m_hWnd->mapToGlobal(QPoint(10, 10)));
  ProcessEvents();
  QAction* preview = MenuItem(file, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)");
  QAction* recent = MenuItem(file, "最新のﾌｧｲﾙ");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(recent, nullptr);
  // The test depends on this item being greyed, as its purpose is that a disabled item still shows
  // its prompt under the pointer.
  ASSERT_FALSE(recent->isEnabled());
  const QList<QAction*> items = file->actions();
  // The separator has no text to search for, so it is found as the entry after the list of recent
  // files.
  QAction* separator = items[items.indexOf(recent) + 1];
  ASSERT_TRUE(separator->isSeparator());
  auto pointAt = [file](QAction* item) {
    QTest::mouseMove(file, file->actionGeometry(item).center());
    ProcessEvents(1);
  };
  // The steps go from an enabled item to a greyed one, then to a separator, where the idle text
  // returns, and back to the first. The last step shows that the prompt comes again after the idle
  // text has replaced it.
  const struct {
    QAction* item;
    const char* prompt;
  } steps[] = {{preview, "ﾌﾙｽｸﾘｰﾝで表示"},
               {recent, "指定のﾌｧｲﾙを開く"},
               {separator, "ﾚﾃﾞｨ"},
               {preview, "ﾌﾙｽｸﾘｰﾝで表示"}};
  for (const auto& step : steps) {
    pointAt(step.item);
    EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), step.prompt)
        << step.item->text().toStdString();
  }
  // Off the menu, nothing is highlighted.
  QTest::mouseMove(MainFrame()->m_hWnd, MainFrame()->m_hWnd->rect().center());
  ProcessEvents(1);
  // Leaving the menu must clear the highlight too, not just the text in the pane.
  EXPECT_EQ(file->activeAction(), nullptr);
  EXPECT_EQ(MainFrame()->m_wndStatusBar.GetPaneText(0), "ﾚﾃﾞｨ");
  file->hide();
}

// The floating toolbar moved by its caption, as the window manager moves it, docks at the edge
// of the client area that it reaches, and nowhere else; floating it cannot be stretched.
TEST_F(ShellTest, FloatingToolBarDockedByItsCaptionAtTheEdgeItReaches) {
  ASSERT_TRUE(StartApp());
  auto* frame = qobject_cast<QMainWindow*>(MainFrame()->m_hWnd);
  QToolBar* bar = MainFrame()->m_wndToolBar.ToolBar();
  auto floatByGrip = [bar] {
    // The grip is at the start of the bar: its left end, or its top docked at the side.
    const QPoint handle = bar->orientation() == Qt::Horizontal ? QPoint(6, bar->height() / 2)
                                                               : QPoint(bar->width() / 2, 6);
    // Ten steps of 30 pixels each way carry the bar 300 pixels right and down, beyond the distance
    // at which Qt takes a press for a drag. The bar has moved by then, so the place of the release
    // is worked out anew from the cursor's position on the screen.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle);
    for (int step = 1; step <= 10; ++step) {
      QTest::mouseMove(bar, handle + QPoint(step * 30, step * 30));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFromGlobal(QCursor::pos()));
    ProcessEvents();
  };
  QWidget* client = frame->centralWidget();
  // In screen coordinates, because a floating bar is a window of its own and move() places it on
  // the screen.
  const QRect area(client->mapToGlobal(QPoint(0, 0)), client->size());
  struct Case {
    const char* where;
    QPoint to;  // the floating window's top left, on the screen
    bool docks;
    Qt::ToolBarArea side;
  };
  // The points lie a few pixels from an edge, some inside the area and the left one 20 pixels
  // outside it. In the middle case nothing docks, so its side is not looked at.
  const Case cases[] = {
      {"the middle", area.center(), false, Qt::TopToolBarArea},
      {"the top edge", area.topLeft() + QPoint(200, 4), true, Qt::TopToolBarArea},
      {"the bottom edge", area.bottomLeft() + QPoint(200, -4), true, Qt::BottomToolBarArea},
      {"the left edge", area.topLeft() + QPoint(-20, 150), true, Qt::LeftToolBarArea},
      {"the right edge", area.topRight() + QPoint(-4, 150), true, Qt::RightToolBarArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // After a case that docked, the bar must be pulled off again, from the side where it ended up;
    // after the middle case it is still floating and stays as it is.
    if (!bar->isFloating()) floatByGrip();
    ASSERT_TRUE(bar->isFloating());
    // The bar loses its frameless flag some time after the drag has ended, so the test waits for
    // the captioned window before checking or moving it.
    ASSERT_TRUE(QTest::qWaitFor([bar] { return !(bar->windowFlags() & Qt::FramelessWindowHint); }));
    // Its buttons' size and no larger, nor smaller.
    EXPECT_EQ(bar->minimumSize(), bar->size());
    EXPECT_EQ(bar->maximumSize(), bar->size());
    // Away from every edge first, then where the case puts it.
    bar->move(area.center() - QPoint(bar->width(), bar->height()));
    ProcessEvents();
    // Checks that the move to the middle did not dock the bar, so a docking seen below is due to
    // the move to the edge alone.
    ASSERT_TRUE(bar->isFloating());
    bar->move(c.to);
    ProcessEvents();
    EXPECT_EQ(bar->isFloating(), !c.docks);
    if (c.docks) {
      EXPECT_EQ(frame->toolBarArea(bar), c.side);
      // QWIDGETSIZE_MAX is Qt's value for no limit. The fixed size has to go when the bar docks,
      // or it could not fill its docking row.
      EXPECT_EQ(bar->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
  }
}

TEST_F(ShellTest, FloatingToolBarIsACaptionedToolWindowThatTakesNoFocus) {
  ASSERT_TRUE(StartApp());
  QToolBar* bar = MainFrame()->m_wndToolBar.ToolBar();
  // Dragged by its handle, at the left end, out of the docking area.
  const QPoint handle(6, bar->height() / 2);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle);
  for (int step = 1; step <= 10; ++step) {
    QTest::mouseMove(bar, handle + QPoint(step * 30, step * 30));
  }
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFromGlobal(QCursor::pos()));
  ProcessEvents();
  ASSERT_TRUE(bar->isFloating());
  const Qt::WindowFlags flags = bar->windowFlags();
  // The window types share bits, so the type is cut out with the mask and compared as a whole;
  // testing for the Tool bits alone would also accept other types.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::FramelessWindowHint);
  // Not accepting focus and being shown without activation are separate settings: one concerns
  // clicks on the bar, the other the moment it appears. Both keep the keyboard with the document
  // window.
  EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
  EXPECT_TRUE(bar->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(bar->windowTitle().toStdString(), "ﾂｰﾙ ﾊﾞｰ");
  EXPECT_TRUE(bar->isVisible());
  // Its close box hides it, as 表示 → ﾂｰﾙ ﾊﾞｰ does; the command shows it again, floating.
  bar->close();
  ProcessEvents();
  EXPECT_FALSE(MainFrame()->m_wndToolBar.IsShown());
  QMenu* view = BarMenu(MainFrame(), "表示(&V)");
  Refresh(MainFrame(), view);
  // Closing by the caption does not go through the menu command, yet the menu must show the bar as
  // hidden, so the mark has to follow the bar's real state.
  EXPECT_FALSE(MenuItem(view, "ﾂｰﾙ ﾊﾞｰ(&T)")->isChecked());
  Command(ID_VIEW_TOOLBAR);
  ProcessEvents();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(bar->isFloating());
  // Showing the bar again must not bring back Qt's frameless look; the caption has to survive
  // being hidden and shown.
  EXPECT_FALSE(bar->windowFlags() & Qt::FramelessWindowHint);
}
