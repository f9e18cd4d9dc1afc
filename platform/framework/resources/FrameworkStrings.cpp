// The framework's texts.
#include "platform/framework/resources/FrameworkStrings.h"

namespace {

// Holds the framework's fixed interface texts and fills in their arguments. Text maps an
// identifier to its literal, and FormatFrameworkString, the way in for other code, copies that
// literal while putting the arguments in place of %1 and %2. Nothing is stored between calls.
const char* Text(FrameworkString id) {
  switch (id) {
    case kIdsFailedToOpenDoc:
      return "ﾌｧｲﾙ %1 を開けません。\n%2";
    case kIdsFailedToSaveDoc:
      return "ﾌｧｲﾙ %1 を保存できません。\n%2";
    case kIdsAskToSave:
      return "%1 への変更を保存しますか?";
    case kIdsOpenFileTitle:
      return "開く";
    case kIdsSaveFileTitle:
      return "名前を付けて保存";
    case kIdsAllFilter:
      return "すべてのﾌｧｲﾙ (*)";
    case kIdsUntitled:
      return "無題";
    case kIdsParseReal:
      return "数値を入力してください。";
    case kIdsParseRealRange:
      return "%1 から %2 までの数値を入力してください。";
    case kIdsPreviewClose:
      return "閉じる(&C)";
    case kIdsPreviewPrint:
      return "印刷(&P)...";
    case kIdsPreviewNext:
      return "次ﾍﾟｰｼﾞ(&N)";
    case kIdsPreviewPrev:
      return "前ﾍﾟｰｼﾞ(&V)";
    case kIdsPreviewZoomIn:
      return "拡大(&I)";
    case kIdsPreviewZoomOut:
      return "縮小(&O)";
    case kIdsPreviewTwoPages:
      return "2 ﾍﾟｰｼﾞ(&T)";
    case kIdsPreviewOnePage:
      // Has the same letter as the two-page label because the preview puts one or the other on a
      // single button.
      return "1 ﾍﾟｰｼﾞ(&T)";
    case kIdsPreviewPage:
      return "ﾍﾟｰｼﾞ %1";
    case kIdsPreviewPages:
      return "ﾍﾟｰｼﾞ %1-%2";
    case kIdsToolBarTitle:
      return "ﾂｰﾙ ﾊﾞｰ";
    case kIdsFailedToStartPrint:
      return "印刷を開始できません。";
    case kIdsIsFolder:
      return "ﾌｫﾙﾀﾞです。";
    case kIdsNotAFile:
      return "通常のﾌｧｲﾙではありません。";
    case kIdsButtonOk:
      return "OK";
    case kIdsButtonCancel:
      return "ｷｬﾝｾﾙ";
    case kIdsButtonYes:
      return "はい(&Y)";
    case kIdsButtonNo:
      return "いいえ(&N)";
    case kIdsSysRestore:
      return "元のサイズに戻す(&R)";
    case kIdsSysMove:
      return "移動(&M)";
    case kIdsSysSize:
      return "サイズ変更(&S)";
    case kIdsSysMinimize:
      return "最小化(&N)";
    case kIdsSysMaximize:
      return "最大化(&X)";
    case kIdsSysClose:
      // A Qt menu shows what follows the tab in its shortcut column.
      return "閉じる(&C)\tCtrl+F4";
    case kIdsSysNextWindow:
      return "次のウィンドウ(&T)\tCtrl+F6";
    case kIdsSysMoreWindows:
      return "その他のウィンドウ(&M)...";
    case kIdsSysSelectWindow:
      return "ウィンドウの選択";
    case kIdsSysCancel:
      return "キャンセル";
  }
  // An identifier without a case gives an empty text rather than null, which std::string could not
  // be built from.
  return "";
}

}  // namespace

std::string FormatFrameworkString(FrameworkString id, const std::string& arg1,
                                  const std::string& arg2) {
  const std::string text = Text(id);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // One pass over the template, so a %2 inside arg1, such as in a file name, stays as it is. For
    // kIdsPreviewPages, "3" and "4" end up on either side of the hyphen. Any other percent sign,
    // even at the very end, is copied unchanged.
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[i + 1] == '1' ? arg1 : arg2;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
