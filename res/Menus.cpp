// The two menus: IDR_MAINFRAME while no document window is open, IDR_KESTTYPE while one is
// active, with the six simulation commands directly on its menu bar.
#include "platform/framework/resources/Resources.h"
#include "res/resource.h"

namespace {

// Describes two menu bars as nested tables and finds them by resource id. An item is its flags, a
// command id, a text and its child items: popups and separators carry id 0 because they send no
// command, and plain commands have an empty child list. Each table is a static local set up on
// first use, and AfxFindMenu hands out its address.
const MenuResource& MainFrameMenu() {
  // clang-format off
  static const MenuResource menu{
      IDR_MAINFRAME,
      {
        {MF_POPUP,
         0,
         "ﾌｧｲﾙ(&F)",
         {
             {MF_STRING, ID_FILE_NEW, "新規作成(&N)\tCtrl+N", {}},
             {MF_STRING, ID_FILE_OPEN, "開く(&O)...\tCtrl+O", {}},
             {MF_SEPARATOR, 0, "", {}},
             {MF_STRING, ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)...", {}},
             {MF_SEPARATOR, 0, "", {}},
             {MF_GRAYED, ID_FILE_MRU_FILE1, "最新のﾌｧｲﾙ", {}},
             {MF_SEPARATOR, 0, "", {}},
             {MF_STRING, ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", {}},
         }},
        {MF_POPUP,
         0,
         "表示(&V)",
         {
             {MF_STRING, ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)", {}},
             {MF_STRING, ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", {}},
         }},
        {MF_POPUP,
         0,
         "ﾍﾙﾌﾟ(&H)",
         {
             {MF_STRING, ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報(Kest)(&A)...", {}},
         }},
      }};
  // clang-format on
  return menu;
}

// Extends the other menu with what needs a document: close, save, print, the edit and window
// popups, and the commands from ID_SETTINGS to ID_FFT. Those are MF_STRING items at the top level,
// so a click on the bar runs them at once without opening a popup. An ampersand marks the access
// key, and the text after a tab just shows a shortcut; the table itself binds no key. Items found
// in both menus are written out twice and must be changed in both places.
const MenuResource& KestTypeMenu() {
  // clang-format off
  static const MenuResource menu{
      IDR_KESTTYPE,
      {
        {MF_POPUP,
         0,
         "ﾌｧｲﾙ(&F)",
         {
             {MF_STRING, ID_FILE_NEW, "新規作成(&N)\tCtrl+N", {}},
             {MF_STRING, ID_FILE_OPEN, "開く(&O)...\tCtrl+O", {}},
             {MF_STRING, ID_FILE_CLOSE, "閉じる(&C)", {}},
             {MF_STRING, ID_FILE_SAVE, "上書き保存(&S)\tCtrl+S", {}},
             {MF_STRING, ID_FILE_SAVE_AS, "名前を付けて保存(&A)...", {}},
             {MF_SEPARATOR, 0, "", {}},
             {MF_STRING, ID_FILE_PRINT, "印刷(&P)...\tCtrl+P", {}},
             {MF_STRING, ID_FILE_PRINT_PREVIEW, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", {}},
             {MF_STRING, ID_FILE_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)...", {}},
             {MF_SEPARATOR, 0, "", {}},
             {MF_GRAYED, ID_FILE_MRU_FILE1, "最新のﾌｧｲﾙ", {}},
             {MF_SEPARATOR, 0, "", {}},
             {MF_STRING, ID_APP_EXIT, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)", {}},
         }},
        {MF_POPUP,
         0,
         "編集(&E)",
         {
             {MF_STRING, ID_EDIT_UNDO, "元に戻す(&U)\tCtrl+Z", {}},
             {MF_SEPARATOR, 0, "", {}},
             {MF_STRING, ID_EDIT_CUT, "切り取り(&T)\tCtrl+X", {}},
             {MF_STRING, ID_EDIT_COPY, "ｺﾋﾟｰ(&C)\tCtrl+C", {}},
             {MF_STRING, ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V", {}},
         }},
        {MF_POPUP,
         0,
         "表示(&V)",
         {
             {MF_STRING, ID_VIEW_TOOLBAR, "ﾂｰﾙ ﾊﾞｰ(&T)", {}},
             {MF_STRING, ID_VIEW_STATUS_BAR, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", {}},
         }},
        {MF_POPUP,
         0,
         "ｳｨﾝﾄﾞｳ(&W)",
         {
             {MF_STRING, ID_WINDOW_NEW, "新しいｳｨﾝﾄﾞｳを開く(&N)", {}},
             {MF_STRING, ID_WINDOW_CASCADE, "重ねて表示(&C)", {}},
             {MF_STRING, ID_WINDOW_TILE_HORZ, "並べて表示(&T)", {}},
             {MF_STRING, ID_WINDOW_ARRANGE, "ｱｲｺﾝの整列(&A)", {}},
         }},
        {MF_STRING, ID_SETTINGS, "設定(&S)", {}},
        {MF_STRING, ID_FREQ_RESPONSE, "f特(&F)", {}},
        {MF_STRING, ID_RUN, "実行(&R)", {}},
        {MF_STRING, ID_STOP, "停止(&E)", {}},
        {MF_STRING, ID_WAVEFORM, "波形(&W)", {}},
        {MF_STRING, ID_FFT, "FFT(&T)", {}},
        {MF_POPUP,
         0,
         "ﾍﾙﾌﾟ(&H)",
         {
             {MF_STRING, ID_APP_ABOUT, "ﾊﾞｰｼﾞｮﾝ情報(Kest) (&A)...", {}},
         }},
      }};
  // clang-format on
  return menu;
}

}  // namespace

// The result points to a static table that the caller must not free. An id other than these two
// gives null. IDR_MAINFRAME also names an icon group, a toolbar and a string, which cause no clash
// because each kind of resource has its own lookup.
const MenuResource* AfxFindMenu(UINT id) {
  if (id == IDR_MAINFRAME) return &MainFrameMenu();
  if (id == IDR_KESTTYPE) return &KestTypeMenu();
  return nullptr;
}
