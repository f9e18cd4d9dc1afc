// The INI line reader under the profile and the settings file: each line's kind and parts, the
// line ends as written, and names matched whatever their ASCII case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/IniLines.h"

namespace {

struct LineCase {
  const char* text;
  IniLineKind kind;
  const char* section;
  bool closed;
  const char* trailing;
  const char* key;
  const char* value;
};

TEST(IniLines, EachLineHasItsKindAndParts) {
  using K = IniLineKind;
  const LineCase cases[] = {
      {"", K::kBlank, "", false, "", "", ""},
      {" \t ", K::kBlank, "", false, "", "", ""},
      {"; a=b", K::kComment, "", false, "", "", ""},
      {"  # [x]", K::kComment, "", false, "", "", ""},
      {"[Wave]", K::kSection, "Wave", true, "", "", ""},
      {" [ Point1 ] ; note", K::kSection, "Point1", true, "; note", "", ""},
      {"[a]b]", K::kSection, "a", true, "b]", "", ""},
      {"[a=b]", K::kSection, "a=b", true, "", "", ""},
      {"[Wave", K::kSection, "Wave", false, "", "", ""},
      {"Freq=100", K::kEntry, "", false, "", "Freq", "100"},
      {" Freq \t= 100 ; c ", K::kEntry, "", false, "", "Freq", " 100 ; c "},
      {"=1", K::kEntry, "", false, "", "", "1"},
      {"a=b=c", K::kEntry, "", false, "", "a", "b=c"},
      {"File1=", K::kEntry, "", false, "", "File1", ""},
      {"just words", K::kOther, "", false, "", "", ""},
  };
  for (const LineCase& c : cases) {
    const IniLine line = IniLineOf(c.text);
    EXPECT_EQ(line.kind, c.kind) << c.text;
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.section, c.section) << c.text;
    EXPECT_EQ(line.closed, c.closed) << c.text;
    EXPECT_EQ(line.trailing, c.trailing) << c.text;
    EXPECT_EQ(line.key, c.key) << c.text;
    EXPECT_EQ(line.value, c.value) << c.text;
  }
}

TEST(IniLines, LinesAreNumberedWithTheirEndsAsWritten) {
  struct Read {
    int number;
    std::string text;
    std::string end;
  };
  const struct {
    std::string text;
    std::vector<Read> lines;
  } cases[] = {
      {"", {}},
      {"\n", {{1, "", "\n"}}},
      {"a\nb", {{1, "a", "\n"}, {2, "b", ""}}},
      {"a\r\n\r\nb\r\n", {{1, "a", "\r\n"}, {2, "", "\r\n"}, {3, "b", "\r\n"}}},
      // A CR alone is no line end: the last line keeps it, and so does a line in the middle.
      {"a\rb\nc\r", {{1, "a\rb", "\n"}, {2, "c\r", ""}}},
  };
  for (const auto& c : cases) {
    IniLineReader reader(c.text);
    std::vector<Read> got;
    while (const auto line = reader.Next()) {
      got.push_back({line->number, std::string(line->text), std::string(line->end)});
    }
    ASSERT_EQ(got.size(), c.lines.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].number, c.lines[i].number) << c.text;
      EXPECT_EQ(got[i].text, c.lines[i].text) << c.text;
      EXPECT_EQ(got[i].end, c.lines[i].end) << c.text;
    }
  }
}

TEST(IniLines, NamesMatchWhateverTheCaseOfTheirLetters) {
  EXPECT_TRUE(IniSameName("Recent File List", "recent FILE list"));
  EXPECT_TRUE(IniSameName("", ""));
  EXPECT_FALSE(IniSameName("File1", "File10"));
  EXPECT_FALSE(IniSameName("File1", "File2"));
  // Only ASCII letters fold: the bytes of other characters must be the same.
  EXPECT_FALSE(IniSameName("\xC3\xA9", "\xC3\x89"));
  EXPECT_TRUE(IniSameName("[\xC3\xA9]", "[\xC3\xA9]"));
  EXPECT_EQ(IniTrim(" \t a b \t"), "a b");
  EXPECT_EQ(IniTrim(" \t "), "");
}

}  // namespace
