// The string table: window titles, the document string, what a screen reader hears of the
// plots, command prompts (status-bar text, a newline, the tooltip), indicator texts and the
// window-management prompts.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/framework/resources/Resources.h"
#include "res/resource.h"

namespace {

// Maps a numeric resource id to its fixed text by binary search over one constant array. The
// search relies on the rows being in strictly ascending id order, which a compile-time check
// enforces, so a misplaced row stops the build instead of making lookups miss. The texts are
// string literals, so a returned pointer stays valid for the whole run and is not to be freed.
struct StringEntry {
  UINT id;
  const char* text;
};

// A new row goes where its id's numeric value puts it, not beside related texts: 128 and 129 come
// first, then 140 to 142. Newlines separate fields that are found by position, so an empty field
// keeps its newline; the IDR_KESTTYPE text has seven fields, of which the first, fourth and fifth
// are empty. Adjacent literals in the plot rows join into one string with nothing between them.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Kest"},
    {IDR_KESTTYPE, "\nKest\nKest\n\n\nKest.Document\nKest Document"},
    {IDS_RESPONSE_PLOT,
     "周波数特性\n横軸 周波数 100 Hz～10 kHz (対数)、縦軸 利得 +50 dB～-150 dB (1 目盛 10 dB)、"
     "赤線 0 dB"},
    {IDS_WAVE_PLOT,
     "波形\n横軸 時間 4000 ｻﾝﾌﾟﾙ (90.7 ms、1 目盛 200 ｻﾝﾌﾟﾙ)、"
     "縦軸 振幅 -20000～+20000 (1 目盛 2000)"},
    {IDS_SPECTRUM_PLOT,
     "ｽﾍﾟｸﾄﾙ\n横軸 周波数 0～20 kHz (1 目盛 1 kHz)、縦軸 ﾚﾍﾞﾙ -100 dB～+100 dB (1 目盛 10 dB)"},
    {AFX_IDS_APP_TITLE, "Kest"},
    {AFX_IDS_IDLEMESSAGE, "ﾚﾃﾞｨ"},
    {ID_FILE_NEW, "新規にﾌｧｲﾙを作成\n新規ﾌｧｲﾙ"},
    {ID_FILE_OPEN, "既存のﾌｧｲﾙを開く\n開く"},
    {ID_FILE_CLOSE, "作業中のﾌｧｲﾙを閉じる\n閉じる"},
    {ID_FILE_SAVE, "作業中のﾌｧｲﾙを保存\n保存"},
    {ID_FILE_SAVE_AS, "作業中のﾌｧｲﾙに名前を付けて保存\n名前をつけて保存"},
    {ID_FILE_PAGE_SETUP, "印刷設定の変更\n印刷設定"},
    {ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀ/印刷設定の変更\nﾌﾟﾘﾝﾀの設定"},
    {ID_FILE_PRINT, "作業中のﾌｧｲﾙを印刷\n印刷"},
    {ID_FILE_PRINT_PREVIEW, "ﾌﾙｽｸﾘｰﾝで表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
    {ID_FILE_MRU_FILE1, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE2, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE3, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE4, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE5, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE6, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE7, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE8, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE9, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE10, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE11, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE12, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE13, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE14, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE15, "指定のﾌｧｲﾙを開く"},
    {ID_FILE_MRU_FILE16, "指定のﾌｧｲﾙを開く"},
    {ID_EDIT_CLEAR, "選択範囲を消去\n消去"},
    {ID_EDIT_CLEAR_ALL, "すべて消去\nすべて消去"},
    {ID_EDIT_COPY, "選択範囲をｺﾋﾟｰしてｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\nｺﾋﾟ-"},
    {ID_EDIT_CUT, "選択範囲を切り取ってｸﾘｯﾌﾟﾎﾞｰﾄﾞに保存\n切り取り"},
    {ID_EDIT_FIND, "指定した文字列の検索\n検索"},
    {ID_EDIT_PASTE, "ｸﾘｯﾌﾟﾎﾞｰﾄﾞの内容を貼り付け\n貼り付け"},
    {ID_EDIT_REPEAT, "直前に行った動作を繰り返す\n繰り返し"},
    {ID_EDIT_REPLACE, "指定した文字列を他の文字列で置換\n置換"},
    {ID_EDIT_SELECT_ALL, "ﾌｧｲﾙ内のすべてを選択\nすべて選択"},
    {ID_EDIT_UNDO, "直前に行った動作を元に戻す\n元に戻す"},
    {ID_EDIT_REDO, "取り消した動作をやり直す\nやり直し"},
    {ID_WINDOW_NEW, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新規ｳｨﾝﾄﾞｳ"},
    {ID_WINDOW_ARRANGE, "ｳｨﾝﾄﾞｳの下部にｱｲｺﾝを整列\nｱｲｺﾝの整列"},
    {ID_WINDOW_CASCADE, "ｳｨﾝﾄﾞｳを重ねて表示\n重ねて表示"},
    {ID_WINDOW_TILE_HORZ, "ｳｨﾝﾄﾞｳを上下に並べて表示\n上下に並べて表示"},
    {ID_WINDOW_TILE_VERT, "ｳｨﾝﾄﾞｳを左右に並べて表示\n左右に並べて表示"},
    {ID_WINDOW_SPLIT, "作業中のｳｨﾝﾄﾞｳを分割\n分割"},
    {ID_APP_ABOUT, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
    {ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝを終了し、ﾌｧｲﾙの保存を指示\n終了"},
    {ID_NEXT_PANE, "次のｳｨﾝﾄﾞｳに切り替える\n次ﾍﾟｰｼﾞ"},
    {ID_PREV_PANE, "前のｳｨﾝﾄﾞｳに切り替える\n前ﾍﾟｰｼﾞ"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {ID_INDICATOR_KANA, "ｶﾅ"},
    {ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰの表示/非表示"},
    {ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰの表示/非表示"},
    {AFX_IDS_SCSIZE, "ｳｨﾝﾄﾞｳのｻｲｽﾞを変更"},
    {AFX_IDS_SCMOVE, "ｳｨﾝﾄﾞｳの位置を変更"},
    {AFX_IDS_SCMINIMIZE, "ｳｨﾝﾄﾞｳをｱｲｺﾝ化する"},
    {AFX_IDS_SCMAXIMIZE, "ｳｨﾝﾄﾞｳを最大表示にする"},
    {AFX_IDS_SCNEXTWINDOW, "次のｳｨﾝﾄﾞｳに切り替える"},
    {AFX_IDS_SCPREVWINDOW, "前のｳｨﾝﾄﾞｳに切り替える"},
    {AFX_IDS_SCCLOSE, "作業中のｳｨﾝﾄﾞｳを閉じ、変更したﾌｧｲﾙの保存を指示"},
    {AFX_IDS_SCRESTORE, "ｳｨﾝﾄﾞｳを通常のｻｲｽﾞに戻す"},
    {AFX_IDS_SCTASKLIST, "ｱﾌﾟﾘｹｰｼｮﾝの切り替え"},
    {AFX_IDS_MDICHILD, "指定のｳｨﾝﾄﾞｳを表示"},
    {AFX_IDS_PREVIEW_CLOSE, "印刷ﾌﾟﾚﾋﾞｭｰ ﾓｰﾄﾞを閉じる\nﾌﾟﾚﾋﾞｭｰのｷｬﾝｾﾙ"},
};

constexpr bool IdsAscend() {
  for (std::size_t i = 1; i < std::size(kStrings); ++i) {
    // Equality fails too: of two rows with the same id the search would reach only the first,
    // leaving the second text unreachable.
    if (kStrings[i - 1].id >= kStrings[i].id) return false;
  }
  return true;
}
static_assert(IdsAscend(), "the lookup searches the table by id");

}  // namespace

const char* AfxFindString(UINT id) {
  const auto* end = std::end(kStrings);
  // Finds the first row whose id is not less than the one asked for, which need not be a match:
  // 130 has no row and lands on the row of 140.
  const auto* it = std::lower_bound(std::begin(kStrings), end, id,
                                    [](const StringEntry& e, UINT v) { return e.id < v; });
  // The end test must come first, since an id above the last row's gives the end pointer, which
  // must not be dereferenced. The equality test then turns a near miss, such as 130 landing on
  // 140, into null.
  return it != end && it->id == id ? it->text : nullptr;
}
