// The version block: version 1.0.0.1, an application, strings in Japanese (0411, Unicode).
#include "platform/framework/resources/Resources.h"
#include "res/LegalNotice.h"

const VersionResource& AfxVersionResource() {
  // clang-format off
  static const VersionResource version{
      {1, 0, 0, 1},
      {1, 0, 0, 1},
      "1, 0, 0, 1",
      "1, 0, 0, 1",
      0x0,
      0x4,  // 32-bit Windows
      0x1,  // application
      "041104B0",
      {
          {"CompanyName", ""},
          {"FileDescription", "KEST MFC ｱﾌﾟﾘｹｰｼｮﾝ"},
          {"FileVersion", "1, 0, 0, 1"},
          {"InternalName", "KEST"},
          {"LegalCopyright", kLegalNotice},
          {"LegalTrademarks", ""},
          {"OriginalFilename", "KEST.EXE"},
          {"ProductName", "KEST ｱﾌﾟﾘｹｰｼｮﾝ"},
          {"ProductVersion", "1, 0, 0, 1"},
      }};
  // clang-format on
  return version;
}
