// Lines of the string table's entries: prompts and tooltips.
#include "platform/framework/resources/Resources.h"

std::string AfxLoadStringLine(UINT id, int line) {
  const char* s = id != 0 ? AfxFindString(id) : nullptr;
  if (s == nullptr) return {};
  const std::string text = s;
  std::size_t start = 0;
  for (int i = 0; i < line; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return text.substr(start, text.find('\n', start) - start);
}
