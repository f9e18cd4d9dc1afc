// What assistive technology reads of the program and does in it, through the interfaces that
// Qt's accessibility bridge serves on the bus: the settings dialog's fields named by their
// labels within their groups, its boxes ticked by a tool as by a click, a disabled field that
// takes nothing from outside; menu items by their words with their keys apart and greyed
// before their menu opens; the bars and the view named by what they show.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <vector>

#include "app/MainFrm.h"
#include "platform/framework/resources/SpokenText.h"
#include "platform/framework/window/Wnd.h"
#include "res/resource.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DialogDriver.h"
#include "view/KestView.h"
#include "view/SettingsDlg.h"

namespace {

// Checks the accessible tree of the settings dialog, the menus, the bars and the view by asking
// Qt's interfaces inside the test process. Of() gives the interface of a live object, Walk() and
// Find() search below it, and the tests compare what they find with tables or trigger actions on
// it. Dialog tests hand their checks to WhenDialogOpens before DoModal, which returns only once
// those checks have closed the dialog. Tests of the main window call StartApp first, and let
// events run before they look for the effect of a command.
QString Name(QAccessibleInterface* iface) { return iface->text(QAccessible::Name); }

// Every interface below root, depth first, in the order a screen reader walks them.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
  for (int i = 0; i < root->childCount(); ++i) {
    QAccessibleInterface* child = root->child(i);
    // A missing child is passed over, and its later siblings are still visited.
    if (child == nullptr) continue;
    // The child is visited before its own children, which makes the order depth first. The root
    // itself is not visited, so Find() cannot return the interface it starts from.
    visit(child);
    Walk(child, visit);
  }
}

// The first interface below root with this role and name; null if there is none.
QAccessibleInterface* Find(QAccessibleInterface* root, QAccessible::Role role,
                           const QString& name) {
  QAccessibleInterface* found = nullptr;
  Walk(root, [&](QAccessibleInterface* iface) {
    // Walk() has no way to stop early, so the null check is what keeps the first match from being
    // replaced by a later one.
    if (found == nullptr && iface->role() == role && Name(iface) == name) found = iface;
  });
  return found;
}

// Qt keeps the interface in its own cache and owns it, so callers must not delete it. A null
// object gives a null interface.
QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The names of the interfaces that label iface.
QStringList Labels(QAccessibleInterface* iface) {
  QStringList names;
  // The order of the relations is kept, because the settings test compares the list in order.
  for (const auto& [label, relation] : iface->relations(QAccessible::Label)) names << Name(label);
  return names;
}

TEST(SpokenTextTest, WordsWithoutTheMnemonicMarkAndTheKeysApart) {
  // Each row gives a menu text and its three expected parts. In "E&xit\tAlt+F4" the mark goes from
  // the words, the mnemonic comes out as a capital X, and what follows the tab becomes the keys. A
  // doubled && stands for one & and is no mnemonic, and neither is an & at the very end.
  const struct {
    const char* text;
    const char* words;
    char mnemonic;
    const char* keys;
  } cases[] = {
      {"新規作成(&N)\tCtrl+N", "新規作成", 'N', "Ctrl+N"},
      {"開く(&O)...\tCtrl+O", "開く...", 'O', "Ctrl+O"},
      {"ﾊﾞｰｼﾞｮﾝ情報(Kest) (&A)...", "ﾊﾞｰｼﾞｮﾝ情報(Kest)...", 'A', ""},
      {"ﾊﾞｰｼﾞｮﾝ情報(Kest)(&A)...", "ﾊﾞｰｼﾞｮﾝ情報(Kest)...", 'A', ""},
      {"f特(&F)", "f特", 'F', ""},
      {"&New", "New", 'N', ""},
      {"E&xit\tAlt+F4", "Exit", 'X', "Alt+F4"},
      {"&1 /tmp/a&&b.kst", "1 /tmp/a&b.kst", '1', ""},
      {"Save && &quit", "Save & quit", 'Q', ""},
      {"最新のﾌｧｲﾙ", "最新のﾌｧｲﾙ", '\0', ""},
      {"Freq. (Hz)", "Freq. (Hz)", '\0', ""},
      {"trailing &", "trailing &", '\0', ""},
  };
  for (const auto& c : cases) {
    const SpokenText spoken = AfxSpokenText(QString::fromUtf8(c.text));
    EXPECT_EQ(spoken.words, QString::fromUtf8(c.words)) << c.text;
    // A row with '\0' expects a null QChar, meaning that the text has no mnemonic.
    EXPECT_EQ(spoken.mnemonic, QChar::fromLatin1(c.mnemonic)) << c.text;
    EXPECT_EQ(spoken.keys, QString::fromUtf8(c.keys)) << c.text;
  }
}

using AccessibilityTest = AppFixture;

// Turns on Point1 alone, at 1000 Hz and 10 dB. The tests below rely on these values: one expects
// Point2 to start disabled, another expects the text "1000" in the first frequency field.
void LoadNewViewValues(CSettingsDlg& dlg) {
  dlg.m_bEnable1 = 1;
  dlg.m_dFreq1 = 1000.0;
  dlg.m_dGain1 = 10.0;
  dlg.m_dWaveFreq = 1000.0;
  dlg.m_dWaveDuty = dlg.m_dWaveRise = dlg.m_dWaveFall = 50.0;
}

TEST_F(AccessibilityTest, SettingsFieldsAreNamedByTheirLabelsWithinTheGroupsThatHoldThem) {
  // A control's full name is its group and then its label, as "Point1" and "Freq. (Hz)" give
  // "Point1 Freq. (Hz)". A check box has no label of its own, so its row ends in null and its name
  // ends in "enable".
  const struct {
    int id;
    const char* name;
    const char* group;
    const char* label;  // null for a check box
  } controls[] = {
      {IDC_ENABLE1, "Point1 enable", "Point1", nullptr},
      {IDC_FREQ1, "Point1 Freq. (Hz)", "Point1", "Freq. (Hz)"},
      {IDC_GAIN1, "Point1 Gain (dB)", "Point1", "Gain (dB)"},
      {IDC_ENABLE2, "Point2 enable", "Point2", nullptr},
      {IDC_FREQ2, "Point2 Freq. (Hz)", "Point2", "Freq. (Hz)"},
      {IDC_GAIN2, "Point2 Gain (dB)", "Point2", "Gain (dB)"},
      {IDC_ENABLE3, "Point3 enable", "Point3", nullptr},
      {IDC_FREQ3, "Point3 Freq. (Hz)", "Point3", "Freq. (Hz)"},
      {IDC_GAIN3, "Point3 Gain (dB)", "Point3", "Gain (dB)"},
      {IDC_ENABLE4, "Point4 enable", "Point4", nullptr},
      {IDC_FREQ4, "Point4 Freq. (Hz)", "Point4", "Freq. (Hz)"},
      {IDC_GAIN4, "Point4 Gain (dB)", "Point4", "Gain (dB)"},
      {IDC_ENABLE5, "Point5 enable", "Point5", nullptr},
      {IDC_FREQ5, "Point5 Freq. (Hz)", "Point5", "Freq. (Hz)"},
      {IDC_GAIN5, "Point5 Gain (dB)", "Point5", "Gain (dB)"},
      {IDC_WAVE_FREQ, "wave setup Freq. (Hz)", "wave setup", "Freq. (Hz)"},
      {IDC_DUTY, "wave setup Duty (%)", "wave setup", "Duty (%)"},
      {IDC_RISE, "wave setup Rise (%)", "wave setup", "Rise (%)"},
      {IDC_FALL, "wave setup Fall (%)", "wave setup", "Fall (%)"},
  };
  CSettingsDlg dlg;
  LoadNewViewValues(dlg);
  WhenDialogOpens([&](DialogDriver& d) {
    QAccessibleInterface* dialog = Of(d.Widget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Name(dialog), "設定");
    // The groups in template order, then the buttons; each group holds its five controls.
    QStringList top;
    for (int i = 0; i < dialog->childCount(); ++i) top << Name(dialog->child(i));
    // The whole list is compared, so an extra, missing or reordered child of the dialog fails
    // here.
    EXPECT_EQ(top, (QStringList{"Point1", "Point2", "Point3", "Point4", "Point5", "wave setup",
                                "OK", "ｷｬﾝｾﾙ"}));
    for (const auto& c : controls) {
      SCOPED_TRACE(c.name);
      QAccessibleInterface* control = Of(d.Control(c.id));
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(Name(control), QString::fromUtf8(c.name));
      // The null label also chooses the expected role: a row with a label is an edit field, a row
      // without one a check box.
      EXPECT_EQ(control->role(),
                c.label != nullptr ? QAccessible::EditableText : QAccessible::CheckBox);
      QAccessibleInterface* group = control->parent();
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->role(), QAccessible::Grouping);
      EXPECT_EQ(Name(group), QString::fromUtf8(c.group));
      // The group must sit directly under the dialog, with no further layer between them for a
      // screen reader to pass through.
      EXPECT_EQ(group->parent()->object(), d.Widget());
      // A field is labelled by its static text first, then by its group.
      QStringList labels{QString::fromUtf8(c.group)};
      // For IDC_FREQ1 this gives "Freq. (Hz)", "Point1"; for IDC_ENABLE1 it leaves "Point1" alone.
      if (c.label != nullptr) labels.prepend(QString::fromUtf8(c.label));
      EXPECT_EQ(Labels(control), labels);
    }
    // Parents and children agree everywhere in the dialog.
    Walk(dialog, [](QAccessibleInterface* iface) {
      QAccessibleInterface* parent = iface->parent();
      ASSERT_NE(parent, nullptr) << Name(iface).toStdString();
      // The way up and back down must end at the same interface. indexOfChild gives -1 for a child
      // that the parent does not know, and that leads to no match.
      EXPECT_EQ(parent->child(parent->indexOfChild(iface)), iface) << Name(iface).toStdString();
    });
    // Closes the dialog, so that DoModal below can return.
    d.Click(IDCANCEL);
  });
  dlg.DoModal();
}

// Each way ticks Point2's box in a dialog opened with Point2 off.
struct Way {
  const char* name;
  std::function<void(DialogDriver&)> tick;
};

// A mouse click, a key and an accessibility action reach the box by different routes. The test
// below expects the same result from each.
const Way kTicks[] = {
    {"a click", [](DialogDriver& d) { d.Click(IDC_ENABLE2); }},
    {"the space key",
     [](DialogDriver& d) {
       // A check box takes the space key only while it has the focus.
       d.Control(IDC_ENABLE2)->setFocus();
       d.Press(Qt::Key_Space);
     }},
    {"the toggle action of the accessibility bus",
     [](DialogDriver& d) {
       Of(d.Control(IDC_ENABLE2))
           ->actionInterface()
           ->doAction(QAccessibleActionInterface::toggleAction());
     }},
};

TEST_F(AccessibilityTest, EveryWayOfTickingABoxRunsTheHandlerThatAClickRuns) {
  for (const Way& way : kTicks) {
    SCOPED_TRACE(way.name);
    // A new dialog for each way, so that Point2 is off again; ticking a box left on from the round
    // before would clear it.
    CSettingsDlg dlg;
    LoadNewViewValues(dlg);
    WhenDialogOpens([&](DialogDriver& d) {
      // Makes sure that the fields start disabled, as otherwise finding them enabled later would
      // prove nothing.
      ASSERT_FALSE(d.IsEnabled(IDC_FREQ2));
      way.tick(d);
      ProcessEvents();
      EXPECT_TRUE(d.IsChecked(IDC_ENABLE2));
      // The handler ran: the fields are enabled, and every edit re-formatted from its member.
      EXPECT_TRUE(d.IsEnabled(IDC_FREQ2));
      EXPECT_TRUE(d.IsEnabled(IDC_GAIN2));
      // The state told to assistive technology must change along with the widget's own.
      EXPECT_FALSE(Of(d.Control(IDC_FREQ2))->state().disabled);
      // Typing into the newly enabled field and pressing OK shows that the box and the number both
      // reach the dialog's members, which are checked after DoModal.
      d.Type(IDC_FREQ2, QStringLiteral("500"));
      d.Click(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bEnable2, 1);
    EXPECT_EQ(dlg.m_dFreq2, 500.0);
  }
}

TEST_F(AccessibilityTest, ADisabledFieldTakesNoTextFromOutsideAndAnEnabledOneDoes) {
  // Each edit would show if the field took it: on "1000", replacing characters 0 to 4 gives
  // "3000", inserting gives "31000" and deleting gives "000".
  const struct {
    const char* edit;
    std::function<void(QAccessibleEditableTextInterface*)> write;
  } writes[] = {
      {"replace", [](QAccessibleEditableTextInterface* e) { e->replaceText(0, 4, "3000"); }},
      {"insert", [](QAccessibleEditableTextInterface* e) { e->insertText(0, "3"); }},
      {"delete", [](QAccessibleEditableTextInterface* e) { e->deleteText(0, 1); }},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.edit);
    CSettingsDlg dlg;
    LoadNewViewValues(dlg);
    WhenDialogOpens([&](DialogDriver& d) {
      QAccessibleInterface* enable = Of(d.Control(IDC_ENABLE1));
      QAccessibleInterface* freq = Of(d.Control(IDC_FREQ1));
      // Point1 starts enabled, so this first toggle turns it off and disables its fields.
      enable->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      ProcessEvents();
      ASSERT_TRUE(freq->state().disabled);
      w.write(freq->editableTextInterface());
      // The text is read both through the accessible interface and from the dialog, so a change
      // visible on only one side fails too.
      EXPECT_EQ(freq->textInterface()->text(0, freq->textInterface()->characterCount()), "1000");
      EXPECT_EQ(d.Text(IDC_FREQ1), "1000");
      // Enabled again, it shows what it kept, and takes what it is given.
      enable->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      ProcessEvents();
      ASSERT_FALSE(freq->state().disabled);
      EXPECT_EQ(d.Text(IDC_FREQ1), "1000");
      // The counterpart to the refused write: the gain holds "10", and replacing its two
      // characters gives "20" now that the field is enabled.
      Of(d.Control(IDC_GAIN1))->editableTextInterface()->replaceText(0, 2, "20");
      Of(d.Control(IDOK))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      // Waits up to five seconds for the dialog to close, so a press that takes effect only after
      // the call has returned still counts.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !d.IsOpen(); }, 5000));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The members confirm it after OK: the frequency is untouched by the refused edit, and the
    // gain has the new value.
    EXPECT_EQ(dlg.m_dFreq1, 1000.0);
    EXPECT_EQ(dlg.m_dGain1, 20.0);
  }
}

TEST_F(AccessibilityTest, MenuItemsAreNamedByTheirWordsWithTheirKeysApartAndGreyedBeforeTheyShow) {
  ASSERT_TRUE(StartApp());
  auto* window = qobject_cast<QMainWindow*>(MainFrame()->m_hWnd);
  QAccessibleInterface* bar = Of(window->menuBar());
  ASSERT_NE(bar, nullptr);
  // The keys column holds the shortcut where an item has one, otherwise the mnemonic: "Ctrl+N" for
  // one item, a plain "C" for another. Titles on the bar itself carry Alt, as in "Alt+F".
  const struct {
    const char* name;
    const char* keys;
    bool enabled;
  } items[] = {
      {"ﾌｧｲﾙ", "Alt+F", true},
      {"新規作成", "Ctrl+N", true},
      {"開く...", "Ctrl+O", true},
      {"閉じる", "C", true},
      {"最新のﾌｧｲﾙ", "", false},
      {"ｱﾌﾟﾘｹｰｼｮﾝの終了", "X", true},
      {"編集", "Alt+E", true},
      {"元に戻す", "Ctrl+Z", false},
      {"切り取り", "Ctrl+X", false},
      {"ｺﾋﾟｰ", "Ctrl+C", false},
      {"貼り付け", "Ctrl+V", false},
      {"ﾂｰﾙ ﾊﾞｰ", "T", true},
      {"設定", "Alt+S", true},
      {"f特", "Alt+F", true},
      {"FFT", "Alt+T", true},
      {"ﾍﾙﾌﾟ", "Alt+H", true},
      {"ﾊﾞｰｼﾞｮﾝ情報(Kest)...", "A", true},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    // The search goes from the bar down into the menus, none of which this test has opened.
    QAccessibleInterface* iface = Find(bar, QAccessible::MenuItem, QString::fromUtf8(item.name));
    ASSERT_NE(iface, nullptr);
    // Read with the menus still closed, so the greyed state must already be right by then.
    EXPECT_EQ(iface->state().disabled, !item.enabled);
    const QStringList actions = iface->actionInterface()->actionNames();
    // Exactly one action is required, which also makes actions[0] below valid.
    ASSERT_EQ(actions.size(), 1);
    // Joining the bindings means that a second, unexpected one shows up as a difference.
    EXPECT_EQ(iface->actionInterface()->keyBindingsForAction(actions[0]).join(';'),
              QString::fromUtf8(item.keys));
    EXPECT_EQ(iface->parent()->child(iface->parent()->indexOfChild(iface)), iface);
  }
  // No item keeps a mark or the key text in its name.
  Walk(bar, [](QAccessibleInterface* iface) {
    // The & would be a leftover mnemonic mark, and the tab is what separates words from keys in a
    // menu text.
    EXPECT_FALSE(Name(iface).contains('&') || Name(iface).contains('\t'))
        << Name(iface).toStdString();
  });
}

TEST_F(AccessibilityTest, AMenuItemChosenThroughTheBusRunsItsCommandOnceTheCallHasReturned) {
  ASSERT_TRUE(StartApp());
  auto* window = qobject_cast<QMainWindow*>(MainFrame()->m_hWnd);
  QAccessibleInterface* bar = Of(window->menuBar());
  QAccessibleInterface* fft = Find(bar, QAccessible::MenuItem, QStringLiteral("FFT"));
  ASSERT_NE(fft, nullptr);
  fft->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The press may only queue the command. The plot must still be off here and come on once
  // ProcessEvents has run.
  EXPECT_EQ(ActiveView()->m_bSpectrumPlot, 0) << "the command ran inside the call";
  ProcessEvents();
  EXPECT_EQ(ActiveView()->m_bSpectrumPlot, 1);

  // A dialog that the command opens runs its modal loop after the call.
  bool opened = false;
  // Registered before the press, so that the driver is ready whenever the dialog appears.
  WhenDialogOpens([&](DialogDriver& d) {
    opened = true;
    d.Click(IDCANCEL);
  });
  Find(bar, QAccessible::MenuItem, QStringLiteral("設定"))
      ->actionInterface()
      ->doAction(QAccessibleActionInterface::pressAction());
  // Had the dialog run inside the call, the driver would already have set the flag and cancelled
  // it.
  EXPECT_FALSE(opened);
  // The wait runs the event loop, and in it the queued command opens the dialog.
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 5000));
}

TEST_F(AccessibilityTest, BarsAreNamedByWhatTheyShow) {
  ASSERT_TRUE(StartApp());
  auto* window = qobject_cast<QMainWindow*>(MainFrame()->m_hWnd);
  QAccessibleInterface* toolbar = Of(window->findChild<QToolBar*>());
  QStringList buttons;
  for (int i = 0; i < toolbar->childCount(); ++i) {
    QAccessibleInterface* item = toolbar->child(i);
    if (item->state().invisible) continue;  // the extension button of a bar too short
    // A separator is written as "|", so the expected list also pins down where the groups of
    // buttons divide.
    buttons << (item->role() == QAccessible::Separator ? QStringLiteral("|") : Name(item));
  }
  EXPECT_EQ(buttons, (QStringList{"新規ﾌｧｲﾙ", "開く", "保存", "|", "切り取り", "ｺﾋﾟ-", "貼り付け",
                                  "|", "印刷", "ﾊﾞｰｼﾞｮﾝ情報"}));

  QAccessibleInterface* status = Of(window->statusBar());
  // The status bar takes its name from the message it shows. The same interface is asked again
  // after SetMessageText, so the name has to follow the message.
  EXPECT_EQ(Name(status), "ﾚﾃﾞｨ");
  MainFrame()->SetMessageText(ID_FILE_NEW);
  EXPECT_EQ(Name(status), "新規にﾌｧｲﾙを作成");
  // Goes back to the idle message, which the first pane is expected to show below.
  MainFrame()->SetMessageText(0u);
  // The message pane and the four lock keys, off in the offscreen platform: named and disabled.
  QStringList panes;
  for (int i = 0; i < status->childCount(); ++i) {
    QAccessibleInterface* pane = status->child(i);
    // Other children of the status bar are left out of the list.
    if (pane->role() != QAccessible::StaticText) continue;
    // The suffix folds the disabled state into the compared text: a disabled CAP pane gives "CAP
    // off", while the message pane gives its text alone.
    panes << Name(pane) + (pane->state().disabled ? QStringLiteral(" off") : QString());
  }
  EXPECT_EQ(panes, (QStringList{"ﾚﾃﾞｨ", "ｶﾅ off", "CAP off", "NUM off", "SCRL off"}));
}

TEST_F(AccessibilityTest, TheViewIsAPictureNamedAndDescribedByItsPlot) {
  ASSERT_TRUE(StartApp());
  // The rows run in order on one view. The last returns to the plot of the first, so the name must
  // change back as well as forward.
  const struct {
    unsigned command;  // 0: as the window opens
    const char* name;
    const char* axes;  // the start of the description
  } plots[] = {
      {0, "周波数特性", "横軸 周波数 100 Hz～10 kHz (対数)、縦軸 利得 +50 dB～-150 dB"},
      {ID_WAVEFORM, "波形", "横軸 時間 4000 ｻﾝﾌﾟﾙ"},
      {ID_FFT, "ｽﾍﾟｸﾄﾙ", "横軸 周波数 0～20 kHz"},
      {ID_FREQ_RESPONSE, "周波数特性", "横軸 周波数 100 Hz～10 kHz"},
  };
  for (const auto& plot : plots) {
    SCOPED_TRACE(plot.name);
    if (plot.command != 0) Command(plot.command);
    QAccessibleInterface* view = Of(ActiveView()->m_hWnd);
    EXPECT_EQ(view->role(), QAccessible::Graphic);
    EXPECT_EQ(Name(view), QString::fromUtf8(plot.name));
    // Only the beginning is compared, so a row may stop early: the last one gives just the
    // horizontal axis of the plot that the first describes more fully.
    EXPECT_TRUE(view->text(QAccessible::Description).startsWith(QString::fromUtf8(plot.axes)))
        << view->text(QAccessible::Description).toStdString();
  }
  // Nothing in the client area goes unnamed but the panes that stack the windows.
  auto* window = qobject_cast<QMainWindow*>(MainFrame()->m_hWnd);
  Walk(Of(window->centralWidget()), [](QAccessibleInterface* iface) {
    // This return ends only the visit to the pane itself. Walk() still goes on to its children,
    // which must have names.
    if (iface->role() == QAccessible::LayeredPane) return;
    EXPECT_FALSE(Name(iface).isEmpty()) << "an unnamed part, role " << iface->role();
  });
}

}  // namespace
