// The real program on the test X server as a screen reader finds it through the test
// accessibility bus: every part named by what it shows (the settings dialog's fields by their
// labels within their groups, menu items by their words with their keys apart, greyed items
// greyed before their menu opens, the bars, the view described by its plot), and the settings
// entered through the bus sounding as the same settings typed.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "tests/e2e/E2eSession.h"
#include "tests/e2e/ScreenReader.h"
#include "tests/e2e/SettingsEntry.h"

namespace {

// The names of the objects right below the first one of this role and name.
QStringList ChildrenOf(const std::vector<AccessibleNode>& tree, const QString& role,
                       const QString& name) {
  // The tree is a flat list, each object followed by all that lies below it, with its depth. For
  // depths 2, 3, 4, 3, 2 the first object's children are the two at depth 3: the one at 4 is a
  // grandchild, and the last 2 ends the search.
  QStringList names;
  for (std::size_t i = 0; i < tree.size(); ++i) {
    if (tree[i].role != role || tree[i].name != name) continue;
    for (std::size_t j = i + 1; j < tree.size() && tree[j].depth > tree[i].depth; ++j) {
      if (tree[j].depth == tree[i].depth + 1) names << tree[j].name;
    }
    // Only the first match counts, even if it has no children. An empty list therefore means
    // either no such object or one with nothing below it.
    break;
  }
  return names;
}

// The first match in tree order, or nullptr. The pointer points into the caller's vector, so that
// vector has to outlive it and stay unchanged; a temporary from Tree() would not do.
const AccessibleNode* Node(const std::vector<AccessibleNode>& tree, const QString& role,
                           const QString& name) {
  for (const AccessibleNode& node : tree) {
    if (node.role == role && node.name == name) return &node;
  }
  return nullptr;
}

// Each test gets a program and a reader of its own, so a menu or dialog opened in one does not
// reach the next. The reader is declared last and so is destroyed before the program it is
// attached to.
class E2eAccessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    KEST_REQUIRE_E2E_DISPLAY();
    KEST_REQUIRE_ACCESSIBILITY_BUS();
    // Set before Start, as the program reads its environment from its launch on; Attach comes
    // after, since it needs the process id.
    for (const auto& [name, value] : ScreenReader::ProgramEnvironment()) {
      m_app.SetEnvironment(name, value);
    }
    ASSERT_TRUE(m_app.Start());
    ASSERT_TRUE(m_reader.Attach(m_app.Pid())) << m_reader.LastError().toStdString();
  }

  E2eSession m_app;
  ScreenReader m_reader;
};

TEST_F(E2eAccessibility, TheWindowsPartsAreNamedByWhatTheyShow) {
  // One snapshot serves all the checks below, taken before any menu is opened.
  const std::vector<AccessibleNode> tree = m_reader.Tree();
  // An empty tree would let the loops over its nodes pass without checking anything.
  ASSERT_FALSE(tree.empty()) << m_reader.LastError().toStdString();
  const AccessibleNode* view = Node(tree, QStringLiteral("image"), QStringLiteral("周波数特性"));
  ASSERT_NE(view, nullptr) << "the view is no picture named by its plot";
  // Only the beginning is compared; the rest of the description may vary.
  EXPECT_TRUE(view->description.startsWith(QStringLiteral("横軸 周波数 100 Hz～10 kHz")))
      << view->description.toStdString();
  EXPECT_EQ(ChildrenOf(tree, QStringLiteral("frame"), QStringLiteral("Kest1")),
            QStringList{QStringLiteral("周波数特性")});
  for (const AccessibleNode& node : tree) {
    EXPECT_FALSE(node.role == QLatin1String("filler") && node.name.isEmpty())
        << "an unnamed filler at depth " << node.depth;
  }
  QStringList buttons;
  for (const QString& name :
       ChildrenOf(tree, QStringLiteral("tool bar"), QStringLiteral("ﾂｰﾙ ﾊﾞｰ"))) {
    if (!name.isEmpty()) buttons << name;  // Qt's extension button, for a bar too short
  }
  // The order counts as well as the names. Copy ends in a plain hyphen here but in a long vowel
  // mark in the menu below, so the two strings cannot be exchanged.
  EXPECT_EQ(buttons, (QStringList{"新規ﾌｧｲﾙ", "開く", "保存", "切り取り", "ｺﾋﾟ-", "貼り付け",
                                  "印刷", "ﾊﾞｰｼﾞｮﾝ情報"}));
  EXPECT_NE(Node(tree, QStringLiteral("status bar"), QStringLiteral("ﾚﾃﾞｨ")), nullptr);

  // Menu items of menus never opened: their words, their keys, their state.
  const struct {
    const char* name;
    // As the bus reports it: with Alt for an item of the menu bar, the shortcut where there is
    // one, or the bare letter inside a menu.
    const char* keys;
    bool enabled;
  } items[] = {
      {"ﾌｧｲﾙ", "Alt+F", true},   {"新規作成", "Ctrl+N", true},        {"開く...", "Ctrl+O", true},
      {"最新のﾌｧｲﾙ", "", false}, {"元に戻す", "Ctrl+Z", false},       {"切り取り", "Ctrl+X", false},
      {"ｺﾋﾟｰ", "Ctrl+C", false}, {"貼り付け", "Ctrl+V", false},       {"設定", "Alt+S", true},
      {"実行", "Alt+R", true},   {"ﾊﾞｰｼﾞｮﾝ情報(Kest)...", "A", true},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    const AccessibleNode* node =
        Node(tree, QStringLiteral("menu item"), QString::fromUtf8(item.name));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Has("sensitive"), item.enabled);
    // An item without keys is expected to give a list of one empty string, not an empty list.
    EXPECT_EQ(node->keys, QStringList{QString::fromUtf8(item.keys)});
  }
  // Finds a key mark left in a name, such as (F), or the tab before a shortcut. The (Kest) of the
  // version item does not match, because only a single capital between the brackets does.
  const QRegularExpression mark(QStringLiteral("\\([A-Z]\\)|\t"));
  for (const AccessibleNode& node : tree) {
    if (node.role == QLatin1String("menu item")) {
      EXPECT_FALSE(mark.match(node.name).hasMatch()) << node.name.toStdString();
    }
  }
}

TEST_F(E2eAccessibility, LockKeyPanesAreNamedWhileOffAndReportTheirKey) {
  // Looks the pane up anew at each call, so every check sees its present state and not an old
  // copy.
  const auto pane = [&] { return m_reader.Find(QStringLiteral("label"), QStringLiteral("CAP")); };
  ASSERT_TRUE(pane()) << "no pane named CAP while Caps Lock is off";
  // Sensitive stands for the key being on. The test counts on Caps Lock being off when it begins.
  EXPECT_FALSE(pane()->Has("sensitive"));
  m_app.Key(QStringLiteral("Caps_Lock"));
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return pane() && pane()->Has("sensitive"); }))
      << "the pane does not report Caps Lock on";
  // This second press also puts the lock back as it was. The check before it is an EXPECT, so the
  // press is sent even when that check fails.
  m_app.Key(QStringLiteral("Caps_Lock"));
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return pane() && !pane()->Has("sensitive"); }))
      << "the pane still reports Caps Lock on";
}

TEST_F(E2eAccessibility, TheViewTellsTheScreenReaderWhenItsPlotChanges) {
  const QString changed = QStringLiteral("object:property-change:accessible-description");
  // Listening starts before the action, or the event could pass before anyone counted it.
  ASSERT_TRUE(m_reader.Listen(changed)) << m_reader.LastError().toStdString();
  ASSERT_TRUE(
      m_reader.Act(QStringLiteral("menu item"), QStringLiteral("FFT"), QStringLiteral("Press")));
  const auto spectrum = m_reader.Find(QStringLiteral("image"), QStringLiteral("ｽﾍﾟｸﾄﾙ"));
  ASSERT_TRUE(spectrum) << "the view is not named by the spectrum";
  EXPECT_TRUE(spectrum->description.startsWith(QStringLiteral("横軸 周波数 0～20 kHz")));
  // The event may come later than the new description can be read, so the count is polled; more
  // than one event is accepted.
  EXPECT_TRUE(E2eSession::WaitUntil([&] { return m_reader.Count(changed) > 0; }))
      << "no event told of the new description";
}

TEST_F(E2eAccessibility, TheSettingsFieldsAreNamedByTheirLabelsWithinTheirGroups) {
  ASSERT_TRUE(
      m_reader.Act(QStringLiteral("menu item"), QStringLiteral("設定"), QStringLiteral("Press")));
  ASSERT_TRUE(m_reader.Find(QStringLiteral("dialog"), QStringLiteral("設定")));
  // Taken only after the dialog was found, so that its fields are in the snapshot.
  const std::vector<AccessibleNode> tree = m_reader.Tree();
  EXPECT_EQ(
      ChildrenOf(tree, QStringLiteral("dialog"), QStringLiteral("設定")),
      (QStringList{"Point1", "Point2", "Point3", "Point4", "Point5", "wave setup", "OK", "ｷｬﾝｾﾙ"}));
  for (int n = 1; n <= 5; ++n) {
    const QString point = QStringLiteral("Point%1").arg(n);
    SCOPED_TRACE(point.toStdString());
    // Label and field alternate after the box. The label keeps its short text, while the field's
    // name has the group in front: Freq. (Hz), then Point1 Freq. (Hz).
    EXPECT_EQ(ChildrenOf(tree, QStringLiteral("panel"), point),
              (QStringList{point + " enable", "Freq. (Hz)", point + " Freq. (Hz)", "Gain (dB)",
                           point + " Gain (dB)"}));
    for (const char* label : {"Freq. (Hz)", "Gain (dB)"}) {
      const AccessibleNode* field =
          Node(tree, QStringLiteral("text"), point + QLatin1Char(' ') + QLatin1String(label));
      ASSERT_NE(field, nullptr) << label;
      // The label comes first and the group second, the reverse of their order in the field's
      // name.
      EXPECT_EQ(field->labelledBy, (QStringList{QLatin1String(label), point}));
      // A new window has only Point1 enabled.
      EXPECT_EQ(field->Has("sensitive"), n == 1) << label;
    }
  }
  // This group has no box to enable it, so its list starts with a label.
  EXPECT_EQ(ChildrenOf(tree, QStringLiteral("panel"), QStringLiteral("wave setup")),
            (QStringList{"Freq. (Hz)", "wave setup Freq. (Hz)", "Duty (%)", "wave setup Duty (%)",
                         "Rise (%)", "wave setup Rise (%)", "Fall (%)", "wave setup Fall (%)"}));
  int nFields = 0;
  for (const AccessibleNode& node : tree) {
    if (node.role != QLatin1String("text")) continue;
    ++nFields;
    EXPECT_FALSE(node.name.isEmpty());
    // Two for each field: its own label and its group.
    EXPECT_EQ(node.labelledBy.size(), 2) << node.name.toStdString();
  }
  // Five points with two fields each and four in wave setup: 5 * 2 + 4 = 14. A field added to the
  // dialog changes this number.
  EXPECT_EQ(nFields, 14);
  // Leaves through cancel, so nothing in the dialog is accepted.
  ASSERT_TRUE(m_reader.Act(QStringLiteral("push button"), QStringLiteral("ｷｬﾝｾﾙ"),
                           QStringLiteral("Press")));
}

// Stands outside the fixture because the helper starts a program of its own for each way; the
// fixture's would be one more, unused.
TEST(E2eAccessibilitySound, SettingsEnteredByAScreenReaderSoundAsTheSameSettingsTyped) {
  KEST_REQUIRE_E2E_DISPLAY();
  KEST_REQUIRE_ACCESSIBILITY_BUS();
  ExpectBothWaysToPlayTheSettings(E2eDesktop::X11);
}

}  // namespace
