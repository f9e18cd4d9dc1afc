// The resources hold the interface's texts byte for byte: menus, strings, accelerators, the
// toolbar, the about box and the version block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/resources/Resources.h"
#include "res/resource.h"

namespace {

// Looks up the program's built-in resources by id and compares them with texts and numbers written
// out here. A menu is first flattened into a list of MenuLine values, so a single comparison
// covers wording, ids, separators and order, and a failure prints the lines readably. The other
// resources are compared entry by entry, after a check that the lookup found something. The tests
// share no state and can run in any order.
enum class Kind { Popup, Item, Separator, Command };
struct MenuLine {
  Kind kind;
  UINT id;
  std::string text;
  // Lets googletest compare whole vectors of lines, member by member.
  bool operator==(const MenuLine&) const = default;
};

// googletest finds this by argument lookup and uses it when a comparison fails. The kind appears
// as its number: 0 popup, 1 item, 2 separator, 3 command.
std::ostream& operator<<(std::ostream& os, const MenuLine& l) {
  return os << static_cast<int>(l.kind) << " " << l.id << " [" << l.text << "]";
}

// The menu as a list, popups followed by their items, in order.
std::vector<MenuLine> Flatten(const MenuResource& menu) {
  std::vector<MenuLine> lines;
  for (const MenuItemResource& top : menu.items) {
    // An entry on the bar without the popup flag is a command that runs when clicked, so it has an
    // id worth checking and no items below it.
    if (!(top.flags & MF_POPUP)) {
      lines.push_back({Kind::Command, top.id, top.text});
      continue;
    }
    // Popups are recorded with id 0, whatever the resource holds there.
    lines.push_back({Kind::Popup, 0, top.text});
    // Goes one level down only: a popup inside a popup would be listed as an ordinary item,
    // without its contents.
    for (const MenuItemResource& item : top.items) {
      if (item.flags & MF_SEPARATOR) {
        // Only the place of a separator counts, so its id and text are replaced by fixed values.
        lines.push_back({Kind::Separator, 0, ""});
      } else {
        lines.push_back({Kind::Item, item.id, item.text});
      }
    }
  }
  return lines;
}

}  // namespace

TEST(Resources, MainFrameMenu) {
  // Half-width and full-width characters are different bytes, so the wording must match in width
  // as well. "&" marks the letter to press, and a tab separates the label from its shortcut.
  const std::vector<MenuLine> expected = {
      {Kind::Popup, 0, "ﾌｧｲﾙ(&F)"},
      {Kind::Item, 57600, "新規作成(&N)\tCtrl+N"},
      {Kind::Item, 57601, "開く(&O)...\tCtrl+O"},
      {Kind::Separator, 0, ""},
      {Kind::Item, 57606, "ﾌﾟﾘﾝﾀの設定(&R)..."},
      {Kind::Separator, 0, ""},
      {Kind::Item, 57616, "最新のﾌｧｲﾙ"},
      {Kind::Separator, 0, ""},
      {Kind::Item, 57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
      {Kind::Popup, 0, "表示(&V)"},
      {Kind::Item, 59392, "ﾂｰﾙ ﾊﾞｰ(&T)"},
      {Kind::Item, 59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
      {Kind::Popup, 0, "ﾍﾙﾌﾟ(&H)"},
      {Kind::Item, 57664, "ﾊﾞｰｼﾞｮﾝ情報(Kest)(&A)..."},
  };
  // The next line dereferences the result, so a failed lookup has to end the test here.
  ASSERT_NE(AfxFindMenu(IDR_MAINFRAME), nullptr);
  EXPECT_EQ(Flatten(*AfxFindMenu(IDR_MAINFRAME)), expected);
}

TEST(Resources, DocumentMenuWithTheSimulationCommandsOnTheBar) {
  // The commands on the bar are listed as they are displayed, which is not by rising id: 32774
  // comes before 32772. The last item has a space before "(&A)" that its counterpart in the main
  // frame menu lacks, so the two texts are not interchangeable.
  const std::vector<MenuLine> expected = {
      {Kind::Popup, 0, "ﾌｧｲﾙ(&F)"},
      {Kind::Item, 57600, "新規作成(&N)\tCtrl+N"},
      {Kind::Item, 57601, "開く(&O)...\tCtrl+O"},
      {Kind::Item, 57602, "閉じる(&C)"},
      {Kind::Item, 57603, "上書き保存(&S)\tCtrl+S"},
      {Kind::Item, 57604, "名前を付けて保存(&A)..."},
      {Kind::Separator, 0, ""},
      {Kind::Item, 57607, "印刷(&P)...\tCtrl+P"},
      {Kind::Item, 57609, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
      {Kind::Item, 57606, "ﾌﾟﾘﾝﾀの設定(&R)..."},
      {Kind::Separator, 0, ""},
      {Kind::Item, 57616, "最新のﾌｧｲﾙ"},
      {Kind::Separator, 0, ""},
      {Kind::Item, 57665, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
      {Kind::Popup, 0, "編集(&E)"},
      {Kind::Item, 57643, "元に戻す(&U)\tCtrl+Z"},
      {Kind::Separator, 0, ""},
      {Kind::Item, 57635, "切り取り(&T)\tCtrl+X"},
      {Kind::Item, 57634, "ｺﾋﾟｰ(&C)\tCtrl+C"},
      {Kind::Item, 57637, "貼り付け(&P)\tCtrl+V"},
      {Kind::Popup, 0, "表示(&V)"},
      {Kind::Item, 59392, "ﾂｰﾙ ﾊﾞｰ(&T)"},
      {Kind::Item, 59393, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
      {Kind::Popup, 0, "ｳｨﾝﾄﾞｳ(&W)"},
      {Kind::Item, 57648, "新しいｳｨﾝﾄﾞｳを開く(&N)"},
      {Kind::Item, 57650, "重ねて表示(&C)"},
      {Kind::Item, 57651, "並べて表示(&T)"},
      {Kind::Item, 57649, "ｱｲｺﾝの整列(&A)"},
      {Kind::Command, 32771, "設定(&S)"},
      {Kind::Command, 32774, "f特(&F)"},
      {Kind::Command, 32772, "実行(&R)"},
      {Kind::Command, 32773, "停止(&E)"},
      {Kind::Command, 32775, "波形(&W)"},
      {Kind::Command, 32776, "FFT(&T)"},
      {Kind::Popup, 0, "ﾍﾙﾌﾟ(&H)"},
      {Kind::Item, 57664, "ﾊﾞｰｼﾞｮﾝ情報(Kest) (&A)..."},
  };
  ASSERT_NE(AfxFindMenu(IDR_KESTTYPE), nullptr);
  EXPECT_EQ(Flatten(*AfxFindMenu(IDR_KESTTYPE)), expected);
}

TEST(Resources, StringTable) {
  // By the MFC convention, the part before the line break is the status bar prompt and the part
  // after it the tooltip. String 129 instead describes the document type in seven parts separated
  // by line breaks, so its empty parts have to stay for the others to keep their places.
  const std::vector<std::pair<UINT, std::string>> expected = {
      {128, "Kest"},
      {129, "\nKest\nKest\n\n\nKest.Document\nKest Document"},
      {57344, "Kest"},
      {57345, "ﾚﾃﾞｨ"},
      {57600, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
      {57601, "既存のﾌｧｲﾙを開く\n開く"},
      {57602, "作業中のﾌｧｲﾙを閉じる\n閉じる"},
      {57603, "作業中のﾌｧｲﾙを保存\n保存"},
      {57604, "作業中のﾌｧｲﾙに名前を付けて保存\n名前をつけて保存"},
      {57605, "印刷設定の変更\n印刷設定"},
      {57606, "ﾌﾟﾘﾝﾀ/印刷設定の変更\nﾌﾟﾘﾝﾀの設定"},
      {57607, "作業中のﾌｧｲﾙを印刷\n印刷"},
      {57609, "ﾌﾙｽｸﾘｰﾝで表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
      {57616, "指定のﾌｧｲﾙを開く"},
      {57634, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟ-"},
      {57635, "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
      {57637, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
      {57643, "直前に行った動作を元に戻す\n元に戻す"},
      {57648, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新規ｳｨﾝﾄﾞｳ"},
      {57649, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列\nｱｲｺﾝの整列"},
      {57650, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示"},
      {57651, "ｳｨﾝﾄﾞｳを上下に並べて表示\n上下に並べて表示"},
      {57664, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
      {57665, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
      {57680, "次のｳｨﾝﾄﾞｳに切り替える\n次ﾍﾟｰｼﾞ"},
      {57681, "前のｳｨﾝﾄﾞｳに切り替える\n前ﾍﾟｰｼﾞ"},
      {59137, "CAP"},
      {59138, "NUM"},
      {59139, "SCRL"},
      {59142, "ｶﾅ"},
      {59392, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示"},
      {59393, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
      {61184, "ｳｨﾝﾄﾞｳのｻｲｽﾞを変更"},
      {61185, "ｳｨﾝﾄﾞｳの位置を変更"},
      {61186, "ｳｨﾝﾄﾞｳをｱｲｺﾝ化する"},
      {61187, "ｳｨﾝﾄﾞｳを最大表示にする"},
      {61188, "次のｳｨﾝﾄﾞｳに切り替える"},
      {61189, "前のｳｨﾝﾄﾞｳに切り替える"},
      {61190, "作業中のｳｨﾝﾄﾞｳを閉じ、変更したﾌｧｲﾙの保存を指示"},
      {61202, "ｳｨﾝﾄﾞｳを通常のｻｲｽﾞに戻す"},
      {61203, "ｱﾌﾟﾘｹｰｼｮﾝの切り替え"},
      {61215, "指定のｳｨﾝﾄﾞｳを表示"},
      {61445, "印刷ﾌﾟﾚﾋﾞｭｰ ﾓｰﾄﾞを閉じる\nﾌﾟﾚﾋﾞｭｰのｷｬﾝｾﾙ"},
  };
  for (const auto& [id, text] : expected) {
    const char* s = AfxFindString(id);
    // Stops before a null pointer reaches the std::string constructor.
    ASSERT_NE(s, nullptr) << id;
    EXPECT_EQ(std::string(s), text) << id;
  }
  // All sixteen entries for recent files have the same prompt; the range includes both ends.
  for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id) {
    ASSERT_NE(AfxFindString(id), nullptr);
    EXPECT_EQ(std::string(AfxFindString(id)), "指定のﾌｧｲﾙを開く");
  }
  // The simulation commands have no prompts.
  for (UINT id = ID_SETTINGS; id <= ID_FFT; ++id) EXPECT_EQ(AfxFindString(id), nullptr) << id;
  // The framework's standard prompts of commands the program does not offer are there too.
  for (UINT id : {57632u, 57633u, 57636u, 57640u, 57641u, 57642u, 57644u, 57652u, 57653u, 59136u,
                  59140u, 59141u}) {
    // Only the presence of these strings is checked, not their wording.
    EXPECT_NE(AfxFindString(id), nullptr) << id;
  }
}

TEST(Resources, AcceleratorTable) {
  const AccelResource* table = AfxFindAccelerators(IDR_MAINFRAME);
  ASSERT_NE(table, nullptr);
  // The shortcuts belong to the main frame alone; the document type has a menu but no table under
  // its id.
  EXPECT_EQ(AfxFindAccelerators(IDR_KESTTYPE), nullptr);
  struct Key {
    BYTE mods;
    WORD key;
    WORD cmd;
  };
  // Compared by position, so the order counts too. Undo, cut, copy and paste appear twice, once
  // with a letter and once with the older key combination.
  const std::vector<Key> expected = {
      {FCONTROL, 'N', ID_FILE_NEW},
      {FCONTROL, 'O', ID_FILE_OPEN},
      {FCONTROL, 'S', ID_FILE_SAVE},
      {FCONTROL, 'P', ID_FILE_PRINT},
      {FCONTROL, 'Z', ID_EDIT_UNDO},
      {FCONTROL, 'X', ID_EDIT_CUT},
      {FCONTROL, 'C', ID_EDIT_COPY},
      {FCONTROL, 'V', ID_EDIT_PASTE},
      {FALT, VK_BACK, ID_EDIT_UNDO},
      {FSHIFT, VK_DELETE, ID_EDIT_CUT},
      {FCONTROL, VK_INSERT, ID_EDIT_COPY},
      {FSHIFT, VK_INSERT, ID_EDIT_PASTE},
      {0, VK_F6, ID_NEXT_PANE},
      {FSHIFT, VK_F6, ID_PREV_PANE},
  };
  // Must hold before the loop, which indexes both lists with the same counter.
  ASSERT_EQ(table->entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Every entry is a virtual key, so that flag is added to the modifiers listed above: Ctrl+N is
    // FVIRTKEY with FCONTROL, and plain F6 is FVIRTKEY alone.
    EXPECT_EQ(table->entries[i].fVirt, FVIRTKEY | expected[i].mods) << i;
    EXPECT_EQ(table->entries[i].key, expected[i].key) << i;
    EXPECT_EQ(table->entries[i].cmd, expected[i].cmd) << i;
  }
}

TEST(Resources, ToolbarIconsAndAboutBox) {
  const ToolbarResource* toolbar = AfxFindToolbar(IDR_MAINFRAME);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->buttonWidth, 16);
  EXPECT_EQ(toolbar->buttonHeight, 15);
  // The first string of the bitmap starts with its width and height. 128 pixels are eight buttons
  // of 16, and the space after 15 ensures that the height is not just the start of a longer
  // number.
  EXPECT_EQ(std::string(toolbar->bitmap[0]).substr(0, 7), "128 15 ");
  ASSERT_NE(AfxFindIcon(IDR_MAINFRAME), nullptr);
  EXPECT_EQ(AfxFindIcon(IDR_MAINFRAME)->images.size(), 2u);
  ASSERT_NE(AfxFindIcon(IDR_KESTTYPE), nullptr);
  EXPECT_EQ(AfxFindIcon(IDR_KESTTYPE)->images.size(), 1u);

  const DialogResource* about = AfxFindDialog(IDD_ABOUTBOX);
  ASSERT_NE(about, nullptr);
  EXPECT_STREQ(about->caption, "ﾊﾞｰｼﾞｮﾝ情報(Kest)");
  EXPECT_EQ(about->cx, 217);
  EXPECT_EQ(about->cy, 55);
  // Items 1 and 3 are read below, so the count is settled first.
  ASSERT_EQ(about->items.size(), 4u);
  EXPECT_STREQ(about->items[1].text, "Kest Version 1.0");
  EXPECT_EQ(about->items[3].id, IDOK);
}

TEST(Resources, VersionBlock) {
  const VersionResource& v = AfxVersionResource();
  EXPECT_EQ(std::vector<WORD>(v.fileVersion, v.fileVersion + 4), (std::vector<WORD>{1, 0, 0, 1}));
  EXPECT_STREQ(v.fileVersionText, "1, 0, 0, 1");
  EXPECT_STREQ(v.block, "041104B0");
  // An absent key gives "<missing>", so it cannot pass for the keys whose expected value is an
  // empty string.
  auto value = [&v](const std::string& key) {
    for (const auto& [k, val] : v.strings) {
      if (key == k) return std::string(val);
    }
    return std::string("<missing>");
  };
  EXPECT_EQ(value("FileDescription"), "KEST MFC ｱﾌﾟﾘｹｰｼｮﾝ");
  EXPECT_EQ(value("InternalName"), "KEST");
  EXPECT_EQ(value("OriginalFilename"), "KEST.EXE");
  EXPECT_EQ(value("ProductName"), "KEST ｱﾌﾟﾘｹｰｼｮﾝ");
  EXPECT_EQ(value("CompanyName"), "");
  EXPECT_EQ(value("LegalTrademarks"), "");
  EXPECT_EQ(value("LegalCopyright"), std::string(AfxFindDialog(IDD_ABOUTBOX)->items[2].text));
}
