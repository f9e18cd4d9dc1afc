// Reading the settings file strictly, line by line: each line is blank, a comment, a section
// header or Key=value; values go through the dialog's number parsing and range checks.
#include "settings/SettingsFile.h"

#include <array>
#include <optional>

#include "engine/SimulatorState.h"
#include "platform/base/IniLines.h"
#include "platform/base/NumberText.h"
#include "platform/base/Utf8.h"
#include "settings/FieldRanges.h"

namespace {

// Utf8SequenceAt sets the loop's step: n is the length of the sequence at i, and 0 ends the check
// because no valid sequence starts there. Empty text passes.
bool IsUtf8(std::string_view s) {
  char32_t code = 0;
  for (std::size_t i = 0, n = 0; i < s.size(); i += n) {
    n = Utf8SequenceAt(s, i, &code);
    if (n == 0) return false;
  }
  return true;
}

// The cast matters where char is signed: a byte of a multi-byte UTF-8 character would be negative
// there and count as below 0x20. Tab is let through; a CR inside a line is not.
bool HasControlCharacter(std::string_view s) {
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t') || b == 0x7F) return true;
  }
  return false;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A key of a section: where its value goes, and what the dialog accepts for it.
struct KeyRule {
  std::string_view name;
  const FieldRange* range;  // null for the enable flag, which is 0 or 1
  // Gives a reference to the field to fill, so Entry can store through one call for both tables.
  // nPoint counts from 1, and the wave entries ignore it. It is null exactly where range is null,
  // so range must be tested before the call.
  double& (*slot)(SettingsValues&, int nPoint);
};

// clang-format off
constexpr KeyRule kPointKeys[] = {
    {"Enable", nullptr, nullptr},
    {"Freq", &kPointFreqRange, [](SettingsValues& v, int n) -> double& { return v.freq[n - 1]; }},
    {"Gain", &kPointGainRange, [](SettingsValues& v, int n) -> double& { return v.gainDb[n - 1]; }},
};
// The position in a table is also the index into m_keyLines, so neither table may grow beyond that
// array's four elements without enlarging it.
constexpr KeyRule kWaveKeys[] = {
    {"Freq", &kWaveFreqRange, [](SettingsValues& v, int) -> double& { return v.waveFreq; }},
    {"Duty", &kWavePercentRange, [](SettingsValues& v, int) -> double& { return v.waveDuty; }},
    {"Rise", &kWavePercentRange, [](SettingsValues& v, int) -> double& { return v.waveRise; }},
    {"Fall", &kWavePercentRange, [](SettingsValues& v, int) -> double& { return v.waveFall; }},
};
// clang-format on

constexpr int kWaveSection = 0;  // sections: 1 to 5 the points, 0 the source

std::string SectionName(int nSection) {
  return nSection == kWaveSection ? "[Wave]" : "[Point" + std::to_string(nSection) + "]";
}

// The source's section is 0, a valid result, so callers must test whether the optional holds a
// value, not whether the number is nonzero.
std::optional<int> FindSection(std::string_view name) {
  if (IniSameName(name, "Wave")) return kWaveSection;
  for (int n = 1; n <= kPoints; ++n) {
    if (IniSameName(name, "Point" + std::to_string(n))) return n;
  }
  return std::nullopt;
}

class Reader {
 public:
  explicit Reader(SettingsText& out) : m_out(out) {}

  // False once the file shows it is not text: nothing after that is read.
  bool Line(const IniLine& line) {
    m_nLine = line.number;
    if (!IsUtf8(line.text)) {
      Error("not UTF-8 text: not a settings file");
      return false;
    }
    if (HasControlCharacter(line.text)) {
      Error("a control character: not a settings file");
      return false;
    }
    Statement(line);
    return true;
  }

  // To be called once after the last line, also when Line has stopped the reading. The complaint
  // about missing settings is held back when there is any error, since that error already explains
  // why no section was accepted.
  void End() {
    if (m_seen == std::array<int, kPoints + 1>{} && m_out.errors.empty()) {
      m_nLine = 1;
      Error("no settings: a settings file has at least one of [Point1] to [Point5] and [Wave]");
    }
    for (int n = 1; n <= kPoints; ++n) {
      if (m_out.values.enable[n - 1] == 1 || m_valueLine[n] == 0) continue;
      m_out.notes.push_back(
          {m_valueLine[n], SectionName(n) +
                               " is not enabled: its Freq and Gain are not used, "
                               "as the settings dialog drops them (Enable=1 uses them)"});
    }
  }

 private:
  // Uses the line number that Line or End stored last, so m_nLine must be set before any check
  // that can fail.
  void Error(std::string text) { m_out.errors.push_back({m_nLine, std::move(text)}); }

  void Statement(const IniLine& line) {
    const std::string_view text = IniTrim(line.text);
    switch (line.kind) {
      case IniLineKind::kBlank:
      case IniLineKind::kComment:
        return;
      case IniLineKind::kSection:
        return Header(line);
      case IniLineKind::kOther:
        return Error(Quoted(text) + ": neither a [Section] header nor a Key=value line");
      case IniLineKind::kEntry:
        break;
    }
    // A value ends where a comment starts.
    const std::string_view value = IniTrim(line.value.substr(0, line.value.find_first_of(";#")));
    // Reached by a line such as "=5".
    if (line.key.empty()) return Error(Quoted(text) + ": no key before '='");
    Entry(line.key, value);
  }

  void Header(const IniLine& line) {
    // The section counts as refused until every check below has passed, so each early return
    // leaves its keys to be skipped silently instead of going into the section before it.
    m_nSection = std::nullopt;
    m_bInUnknown = true;
    if (!line.closed) return Error(Quoted(IniTrim(line.text)) + ": no closing ']'");
    const std::string_view rest = line.trailing;
    if (!rest.empty() && rest.front() != ';' && rest.front() != '#') {
      return Error("text after the section header: " + Quoted(rest));
    }
    const std::string_view name = line.section;
    const std::optional<int> section = FindSection(name);
    if (!section) {
      return Error("[" + std::string(name) +
                   "]: no such section; allowed [Point1] to [Point5] and [Wave]");
    }
    // Lines count from 1, so 0 can stand for not seen. A repeated section is refused whole: its
    // keys change nothing.
    if (const int first = m_seen[*section]; first != 0) {
      return Error(SectionName(*section) + ": given twice, first on line " + std::to_string(first));
    }
    m_seen[*section] = m_nLine;
    // The same indexes serve every section, so without this Freq in [Point2] would be taken for a
    // repeat of Freq in [Point1].
    m_keyLines.fill(0);
    m_nSection = section;
    m_bInUnknown = false;
  }

  void Entry(std::string_view key, std::string_view value) {
    // No section is set in two cases: before the first header, where each key is an error, and
    // after a refused header.
    if (!m_nSection) {
      // Keys under a section that was refused are not reported again.
      if (m_bInUnknown) return;
      return Error(std::string(key) +
                   ": outside any section; put it under [Point1] to [Point5] or [Wave]");
    }
    const int n = *m_nSection;
    const bool wave = n == kWaveSection;
    const KeyRule* rules = wave ? kWaveKeys : kPointKeys;
    const std::size_t nRules = wave ? std::size(kWaveKeys) : std::size(kPointKeys);
    std::size_t i = 0;
    while (i < nRules && !IniSameName(rules[i].name, key)) ++i;
    const std::string where = SectionName(n) + " ";
    if (i == nRules) {
      return Error(where + std::string(key) + ": no such key; allowed " +
                   (wave ? "Freq, Duty, Rise and Fall" : "Enable, Freq and Gain"));
    }
    const KeyRule& rule = rules[i];
    if (const int first = m_keyLines[i]; first != 0) {
      return Error(where + std::string(rule.name) + ": given twice, first on line " +
                   std::to_string(first));
    }
    // Noted before the value is checked, so a key whose first value was refused still counts as
    // given, and a second one is reported as a repeat.
    m_keyLines[i] = m_nLine;
    const std::string given = where + std::string(rule.name) + "=" + std::string(value);
    // Only Enable has no range, and only the point table has Enable, so n is at least 1 here and n
    // - 1 is a valid index.
    if (rule.range == nullptr) {
      // Compared as text, not as a number: "01" and "1.0" are refused.
      if (value != "0" && value != "1") return Error(given + ": allowed 0 or 1");
      m_out.values.enable[n - 1] = value == "1" ? 1 : 0;
      return;
    }
    const std::optional<double> number = ParseDouble(std::string(value));
    if (!number) return Error(given + ": not a number; " + AllowedRangeText(*rule.range));
    if (!rule.range->Contains(*number))
      return Error(given + ": out of range; " + AllowedRangeText(*rule.range));
    // Reached only by a number in range; after an error the field keeps the new window's value.
    rule.slot(m_out.values, n) = *number;
    // Only accepted values are noted, and only the first of a point, so End gives at most one note
    // for each point.
    if (!wave && m_valueLine[n] == 0) m_valueLine[n] = m_nLine;
  }

  SettingsText& m_out;
  int m_nLine = 0;
  std::optional<int> m_nSection;
  bool m_bInUnknown = false;
  // Indexed by section number: 0 is [Wave], 1 to 5 are the points.
  std::array<int, kPoints + 1> m_seen{};       // line of each section's header, 0 if none
  std::array<int, 4> m_keyLines{};             // line of each key of the current section
  std::array<int, kPoints + 1> m_valueLine{};  // first Freq or Gain line of each point
};

}  // namespace

SettingsText ReadSettingsText(std::string_view text) {
  // Starting from a fresh simulator's values is what makes every key optional: a key not given
  // leaves its field as a new window has it.
  SettingsText out{SettingsOf(SimulatorState()), {}, {}};
  // The mark is valid UTF-8, so IsUtf8 would not stop it; left in, it would become part of the
  // first line's text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Reader reader(out);
  IniLineReader lines(text);
  while (std::optional<IniLine> line = lines.Next()) {
    // A CR ends the last line too.
    if (line->end.empty() && line->text.ends_with('\r')) {
      // IniLineOf gets only the shortened text, so the line number is saved first and put back
      // after the assignment replaces the whole line.
      const int number = line->number;
      *line = IniLineOf(line->text.substr(0, line->text.size() - 1));
      line->number = number;
    }
    if (!reader.Line(*line)) break;
  }
  reader.End();
  return out;
}

std::vector<std::string> SettingsErrorLines(const std::string& name,
                                            const std::vector<SettingsRemark>& errors) {
  constexpr std::size_t kMaxErrorsShown = 10;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < errors.size() && i < kMaxErrorsShown; ++i) {
    lines.push_back(name + ":" + std::to_string(errors[i].line) + ": " + errors[i].text);
  }
  // With 13 errors, ten lines are followed by "name: 3 more errors"; with exactly ten, nothing is
  // added.
  if (errors.size() > kMaxErrorsShown) {
    lines.push_back(name + ": " + std::to_string(errors.size() - kMaxErrorsShown) + " more errors");
  }
  return lines;
}
