// The Japanese texts of the common file errors.
#include "platform/framework/resources/SystemErrorText.h"

#include <cerrno>
#include <cstring>

// Maps an errno value to a fixed Japanese sentence, or to the C library's text for other values;
// the returned string is a copy that later strerror calls cannot change.
std::string AfxSystemErrorText(int nErrno) {
  switch (nErrno) {
    case ENOENT:
      return "指定されたファイルが見つかりません。";
    case EACCES:
      return "アクセスが拒否されました。";
    case ENOSPC:
      return "ディスクに十分な空き領域がありません。";
    case EROFS:
      return "読み取り専用のファイル システムです。";
    case EISDIR:
      return "指定された名前はフォルダーです。";
    case ENAMETOOLONG:
      return "ファイル名が長すぎます。";
    default:
      return std::strerror(nErrno);
  }
}
