// The settings file of kest-render read as the settings dialog of a new window reads its
// fields: values, the dialog's refusals, lines that are not settings, and what has no effect.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/SimulatorState.h"
#include "settings/SettingsFile.h"

namespace {

// Feeds short settings texts to ReadSettingsText and checks the values, errors and notes it
// returns. Values are compared with those of a default SimulatorState, so a key absent from the
// text is expected to keep its default. Most tests check the joined error list first, because a
// failed assertion there prints the messages and ends the test before values from a refused text
// are compared. The last test carries accepted values on through AcceptSettings into a simulator
// state.
SettingsValues NewWindowValues() { return SettingsOf(SimulatorState()); }

// Joins the errors as "line: text" rows. Comparing the result with an empty string, rather than
// testing the list's size, makes a failure print what was refused and where.
std::string Errors(const SettingsText& s) {
  std::string all;
  for (const SettingsRemark& e : s.errors) all += std::to_string(e.line) + ": " + e.text + "\n";
  return all;
}

}  // namespace

TEST(SettingsFile, KeysFillTheDialogOfANewWindowAndTheRestKeepsItsValues) {
  const SettingsText s = ReadSettingsText(
      "[Point1]        ; Point1 … Point5\n"
      "Enable=1\nFreq=1000\nGain=10\n"
      "[Point3]\nEnable=1\nFreq=2500\nGain=-12.5\n"
      "[Wave]\nFreq=440\nDuty=30\nRise=20\nFall=70\n");
  ASSERT_EQ(Errors(s), "");
  // Point1 is given Enable=1, Freq=1000 and Gain=10 in the text but gets no line below, so those
  // three must equal the defaults of a new window.
  SettingsValues expected = NewWindowValues();
  // The arrays count from 0 while the sections count from 1: [Point3] lands at index 2.
  expected.enable[2] = 1;
  expected.freq[2] = 2500.0;
  expected.gainDb[2] = -12.5;
  expected.waveFreq = 440.0;
  expected.waveDuty = 30.0;
  expected.waveRise = 20.0;
  expected.waveFall = 70.0;
  EXPECT_TRUE(s.values == expected);
  EXPECT_TRUE(s.notes.empty());
}

TEST(SettingsFile, NumbersReadAsTheDialogReadsThemWithTheBoundsIncluded) {
  const struct {
    const char* value;
    double number;
  } accepted[] = {{"1e3", 1000.0},   {" +20 ", 20.0},  {".5", 0.5},     {"10000", 10000.0},
                  {"0", 0.0},        {"-0", -0.0},     {"1e-400", 0.0}, {"7.25\t; Hz", 7.25},
                  {"99 # Hz", 99.0}, {"0000012", 12.0}};
  // The comparison is exact. "-0" passes because -0.0 equals 0.0, "1e-400" underflows to 0 instead
  // of being refused, and "0000012" is decimal 12, not octal.
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.value);
    const SettingsText s = ReadSettingsText(std::string("[Wave]\nFreq=") + c.value + "\n");
    ASSERT_EQ(Errors(s), "");
    EXPECT_EQ(s.values.waveFreq, c.number);
  }
  const SettingsText bounds = ReadSettingsText(
      "[Point2]\nEnable=0\nFreq=0\nGain=-50\n[Point5]\nEnable=1\nFreq=10000\nGain=50\n"
      "[Wave]\nFreq=10000\nDuty=0\nRise=100\nFall=100\n");
  EXPECT_EQ(Errors(bounds), "");
}

TEST(SettingsFile, NamesMatchWhateverTheirCaseAndTheTextMayComeFromAnyEditor) {
  // The text mixes a UTF-8 byte order mark, CRLF line ends, an indented key, spaces around "=" and
  // a last line without a line end. The "#" directly after \xBF also ends that escape: a
  // hexadecimal digit there would be read as part of it.
  const SettingsText s = ReadSettingsText(
      "\xEF\xBB\xBF# written on Windows\r\n[point2]\r\n  enable = 1\r\n"
      "FREQ=500\r\ngain=20\r\n\r\n; end\r\n[WAVE]\r\nfreq=440");
  ASSERT_EQ(Errors(s), "");
  EXPECT_EQ(s.values.enable[1], 1);
  EXPECT_EQ(s.values.freq[1], 500.0);
  EXPECT_EQ(s.values.gainDb[1], 20.0);
  EXPECT_EQ(s.values.waveFreq, 440.0);
}

TEST(SettingsFile, WhatTheDialogRefusesAndWhatIsNoSettingIsAnErrorOfItsLine) {
  // The strings with embedded zero bytes are built with an explicit length, 16 and 15, since a
  // plain literal would stop at the first zero. Texts such as the misspelt [Point6] header
  // followed by Freq=3 also pin that one mistake gives one error: the keys below a bad header are
  // not reported again.
  const struct {
    const char* name;
    std::string text;
    int line;
    std::vector<std::string> says;
  } cases[] = {
      {"gain above the range",
       "[Point2]\nEnable=1\nGain=50.1\n",
       3,
       {"[Point2] Gain=50.1", "out of range", "-50 to 50 dB"}},
      {"frequency below the range", "[Point1]\nFreq=-1", 2, {"[Point1] Freq=-1", "0 to 10000 Hz"}},
      {"percent above the range", "[Wave]\nRise=100.5", 2, {"[Wave] Rise", "0 to 100 %"}},
      {"not a number", "[Wave]\nFreq=abc", 2, {"[Wave] Freq=abc", "not a number", "0 to 10000"}},
      {"infinity", "[Point1]\nGain=inf", 2, {"Gain=inf", "not a number", "-50 to 50 dB"}},
      {"not a number at all", "[Point1]\nGain=nan", 2, {"not a number"}},
      {"too large for a double", "[Point1]\nFreq=1e999", 2, {"not a number"}},
      {"hexadecimal", "[Wave]\nDuty=0x10", 2, {"[Wave] Duty=0x10", "not a number"}},
      {"a decimal comma", "[Wave]\nDuty=1,5", 2, {"not a number"}},
      {"a unit", "[Wave]\nFreq=440 Hz", 2, {"not a number"}},
      {"no value", "[Point1]\nGain=", 2, {"[Point1] Gain=", "not a number"}},
      {"a flag other than 0 or 1", "[Point4]\nEnable=yes", 2, {"Enable=yes", "0 or 1"}},
      {"a flag written as a decimal", "[Point4]\nEnable=1.0", 2, {"0 or 1"}},
      {"unknown key of a point",
       "[Point1]\nLevel=3",
       2,
       {"[Point1] Level", "no such key", "Enable, Freq and Gain"}},
      {"unknown key of the source", "[Wave]\nGain=3", 2, {"[Wave] Gain", "Freq, Duty, Rise"}},
      {"duplicate key", "[Wave]\nFreq=100\nfreq=200\n", 3, {"[Wave] Freq", "twice", "line 2"}},
      {"duplicate section", "[Point2]\n[Wave]\n[point2]\n", 3, {"[Point2]", "twice", "line 1"}},
      {"unknown section", "[Point6]\nFreq=3\n", 1, {"[Point6]", "[Point1] to [Point5]"}},
      {"missing ]", "[Point1\nFreq=100\n", 1, {"[Point1", "no closing ']'"}},
      {"text after the header", "[Wave] Freq=1\n", 1, {"text after", "Freq=1"}},
      {"key outside a section", "Freq=100\n[Wave]\n", 1, {"Freq", "outside any section"}},
      {"neither header nor key", "[Wave]\nFreq 100\n", 2, {"Freq 100", "Key=value"}},
      {"no key", "[Wave]\n=5\n", 2, {"no key"}},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, {"not UTF-8"}},
      {"a control character", std::string("[Wave]\nFreq=1\0\n", 15), 2, {"control character"}},
      {"an empty file", "", 1, {"no settings"}},
      {"only comments", "; nothing\n\n# here\n", 1, {"no settings"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsText s = ReadSettingsText(c.text);
    // Exactly one error is required, and asserted, because the lines below read errors[0].
    ASSERT_EQ(s.errors.size(), 1u) << Errors(s);
    EXPECT_EQ(s.errors[0].line, c.line);
    // Only fragments are matched, so the wording may change as long as the place, the reason and
    // the allowed range stay in the message.
    for (const std::string& part : c.says) {
      EXPECT_NE(s.errors[0].text.find(part), std::string::npos)
          << "\"" << s.errors[0].text << "\" does not say \"" << part << "\"";
    }
  }
}

TEST(SettingsFile, EveryErrorIsReportedOnceInTheOrderOfTheLines) {
  const SettingsText s = ReadSettingsText(
      "[Point1]\nGain=99\n[Nowhere]\nFreq=1\nGain=2\n[Wave]\nDuty=x\nDuty=200\nFall=101\n");
  ASSERT_EQ(s.errors.size(), 5u) << Errors(s);
  const int lines[] = {2, 3, 7, 8, 9};
  for (std::size_t i = 0; i < s.errors.size(); ++i) EXPECT_EQ(s.errors[i].line, lines[i]);
}

TEST(SettingsFile, APointLeftDisabledKeepsItsValuesAndTheFileSaysSo) {
  // The dialog checks the fields of a disabled point and drops them on OK.
  const SettingsText s = ReadSettingsText("[Point3]\nFreq=300\nGain=5\n[Point2]\nEnable=0\n");
  ASSERT_EQ(Errors(s), "");
  ASSERT_EQ(s.notes.size(), 1u);
  EXPECT_EQ(s.notes[0].line, 2);
  EXPECT_NE(s.notes[0].text.find("[Point3] is not enabled"), std::string::npos);

  SimulatorState sim;
  const SimulatorState before = sim;
  // The text leaves the source's keys out, so accepting it must change nothing at all: 300 and 5
  // for Point3 are dropped because the point is disabled.
  AcceptSettings(sim, s.values);
  EXPECT_TRUE(SettingsOf(sim) == SettingsOf(before)) << "a disabled point stays as it was";
  // The arrays are compared byte for byte as well, in case accepting touched numbers that the
  // SettingsOf comparison does not cover.
  EXPECT_EQ(std::memcmp(sim.m_dPointInvQ, before.m_dPointInvQ, sizeof sim.m_dPointInvQ), 0);
  EXPECT_EQ(std::memcmp(sim.m_dPointOmega, before.m_dPointOmega, sizeof sim.m_dPointOmega), 0);

  const SettingsText refused = ReadSettingsText("[Point2]\nEnable=0\nFreq=20000\n");
  EXPECT_EQ(refused.errors.size(), 1u) << "a disabled point's fields are checked all the same";
}
