// Names in messages: printable ones as they are, any other in the shell's quoting, which bash
// reads back as the very bytes, with no control byte left on the terminal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/QuotedName.h"
#include "tests/support/BoundedChild.h"

namespace {

// What bash makes of the quoted text as a word.
std::string ReadByBash(const std::string& quoted) {
  char dir[] = "/tmp/kest-quoted-XXXXXX";
  if (mkdtemp(dir) == nullptr) return "(no folder)";
  const std::string out = std::string(dir) + "/out";
  const int status = RunProgram({"bash", "-c", "printf %s " + quoted + " > " + out});
  std::ifstream in(out, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove_all(dir);
  return status == 0 ? bytes : "(bash failed)";
}

}  // namespace

TEST(QuotedNameTest, PrintableNamesStayAndOthersAreQuotedAsTheShellReadsThem) {
  const struct {
    std::string name;
    std::string quoted;  // empty: the name as it is
  } cases[] = {
      {"/tmp/out/s.wav", ""},
      {"a name with spaces, 'quotes' and $signs", ""},
      {"\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab.kst", ""},  // ファイル.kst
      {"caf\xc3\xa9", ""},
      {"a\x1b[31mred", "'a'$'\\033''[31mred'"},
      {"\x1b", "$'\\033'"},
      {"line\nbreak\ttab\rreturn\abell",
       "'line'$'\\n''break'$'\\t''tab'$'\\r''return'$'\\a''bell'"},
      {"it's\x7f", "'it'\\''s'$'\\177'"},
      {"\x01\x02", "$'\\001\\002'"},
      {"not utf-8 \xff\xfe", "'not utf-8 '$'\\377\\376'"},
      {"overlong \xc0\xaf", "'overlong '$'\\300\\257'"},
      {"surrogate \xed\xa0\x80", "'surrogate '$'\\355\\240\\200'"},
      {"cut \xe3\x83", "'cut '$'\\343\\203'"},
      {"C1 CSI \xc2\x9b", "'C1 CSI '$'\\302\\233'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string quoted = QuotedName(c.name);
    EXPECT_EQ(quoted, c.quoted.empty() ? c.name : c.quoted);
    for (const char byte : quoted) {
      const auto b = static_cast<unsigned char>(byte);
      EXPECT_TRUE(b >= 0x20 && b != 0x7f) << "a control byte is left: " << int{b};
    }
    if (!c.quoted.empty()) {
      EXPECT_EQ(ReadByBash(quoted), c.name);
    }
  }
}
