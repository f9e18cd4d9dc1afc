// Dialog templates: the about box IDD_ABOUTBOX and the settings dialog IDD_SETTINGS.
// Positions and sizes are in dialog units; controls are in template order, the tab order.
#include "platform/framework/resources/Resources.h"
#include "res/LegalNotice.h"
#include "res/resource.h"

namespace {

// Holds two dialog templates as plain data and finds them by resource id. Each template is a
// static local of its own function, so it is set up once, on the first request, and the same
// object is handed out from then on. AfxFindDialog is the one way in from outside, since the two
// functions are local to this source. Control ids tie the fields to the code that fills and reads
// them, while -1 marks labels, frames and the icon.
constexpr const char* kDialogFont = "ＭＳ Ｐゴシック";
// Shared by both dialogs, so a change here alters the two together. In Win32 terms DS_SETFONT says
// that the template names a font, which is why each one gives kDialogFont and the size 9 just
// before this style.
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// The last member of a control names an image resource: the icon gives IDR_MAINFRAME, the main
// icon group, and the other controls give 0. The version line carries SS_NOPREFIX, which in Win32
// shows an ampersand as it is; the notice line lacks it, so an ampersand put into kLegalNotice
// would mark an access key instead. The OK button ends at 178 + 32 = 210, which leaves a margin of
// 7 in the width of 217.
const DialogResource& AboutBox() {
  // clang-format off
  static const DialogResource dialog{
      IDD_ABOUTBOX,
      "ﾊﾞｰｼﾞｮﾝ情報(Kest)",
      kDialogFont,
      9,
      kModalStyle,
      0,
      0,
      217,
      55,
      {
          {DialogControl::Icon, -1, "", 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON,
           IDR_MAINFRAME},
          {DialogControl::Static, -1, "Kest Version 1.0", 40, 10, 119, 8,
           WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | WS_GROUP, 0},
          {DialogControl::Static, -1, kLegalNotice, 40, 25, 119, 8,
           WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::DefPushButton, IDOK, "OK", 178, 7, 32, 14,
           WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0},
      }};
  // clang-format on
  return dialog;
}

// The five point groups repeat one layout, each 44 units below the last: the check boxes stand at
// 17, 61, 105, 149 and 193. A frame is 45 high, so neighbouring frames share one unit of border.
// To insert a group, move all that follows by 44 and raise the height of 348. Each frame comes
// after the controls it surrounds, and Tab visits enable, frequency and gain of each point, then
// the four wave fields, then OK and cancel. The edit texts are empty, so the values must come from
// the code that opens the dialog.
const DialogResource& Settings() {
  // clang-format off
  static const DialogResource dialog{
      IDD_SETTINGS,
      "設定",
      kDialogFont,
      9,
      kModalStyle,
      0,
      0,
      191,
      348,
      {
          {DialogControl::CheckBox, IDC_ENABLE1, "enable", 14, 17, 35, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Freq. (Hz)", 14, 33, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_FREQ1, "", 49, 29, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Gain (dB)", 99, 33, 29, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_GAIN1, "", 135, 29, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::GroupBox, -1, "Point1", 7, 7, 177, 45, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
          {DialogControl::CheckBox, IDC_ENABLE2, "enable", 14, 61, 35, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Freq. (Hz)", 14, 77, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_FREQ2, "", 49, 73, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Gain (dB)", 99, 77, 29, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_GAIN2, "", 135, 73, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::GroupBox, -1, "Point2", 7, 51, 177, 45, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
          {DialogControl::CheckBox, IDC_ENABLE3, "enable", 14, 105, 35, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Freq. (Hz)", 14, 121, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_FREQ3, "", 49, 117, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Gain (dB)", 99, 121, 29, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_GAIN3, "", 135, 117, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::GroupBox, -1, "Point3", 7, 95, 177, 45, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
          {DialogControl::CheckBox, IDC_ENABLE4, "enable", 14, 149, 35, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Freq. (Hz)", 14, 165, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_FREQ4, "", 49, 161, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Gain (dB)", 99, 165, 29, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_GAIN4, "", 135, 161, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::GroupBox, -1, "Point4", 7, 139, 177, 45, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
          {DialogControl::CheckBox, IDC_ENABLE5, "enable", 14, 193, 35, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Freq. (Hz)", 14, 209, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_FREQ5, "", 49, 205, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Gain (dB)", 99, 209, 29, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_GAIN5, "", 135, 205, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::GroupBox, -1, "Point5", 7, 183, 177, 45, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
          {DialogControl::Static, -1, "Freq. (Hz)", 14, 251, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_WAVE_FREQ, "", 49, 247, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Duty (%)", 14, 272, 25, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_DUTY, "", 49, 268, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Rise (%)", 15, 292, 24, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_RISE, "", 49, 289, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::Static, -1, "Fall (%)", 101, 292, 22, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, 0},
          {DialogControl::Edit, IDC_FALL, "", 135, 289, 40, 14, WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0},
          {DialogControl::GroupBox, -1, "wave setup", 7, 234, 177, 77, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0},
          {DialogControl::DefPushButton, IDOK, "OK", 35, 320, 50, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
          {DialogControl::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 106, 320, 50, 14, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, 0},
      }};
  // clang-format on
  return dialog;
}

}  // namespace

// Returns a pointer to a static template, so the caller must not free it and may keep it while the
// program runs. An unknown id gives null, which the caller has to check. A new dialog needs a line
// here as well as its own function.
const DialogResource* AfxFindDialog(UINT id) {
  if (id == IDD_ABOUTBOX) return &AboutBox();
  if (id == IDD_SETTINGS) return &Settings();
  return nullptr;
}
