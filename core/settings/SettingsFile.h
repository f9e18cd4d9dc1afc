// The settings file of kest-render: UTF-8 INI text whose sections [Point1] … [Point5] (Enable,
// Freq, Gain) and [Wave] (Freq, Duty, Rise, Fall) fill the settings dialog of a new window,
// every key optional. Each value is read and checked as the dialog reads and checks its field;
// anything the dialog would refuse, and anything that is not one of those keys, is an error
// that names its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingsValues.h"

// Something said about one line of the file (lines count from 1).
struct SettingsRemark {
  int line;
  std::string text;
};

struct SettingsText {
  // The dialog's values: a new window's, with every key of the file put in.
  SettingsValues values;
  // What the dialog would refuse, and lines that are not settings; in file order.
  std::vector<SettingsRemark> errors;
  // Values that are valid but have no effect: the frequency and gain of a point that stays
  // disabled are dropped on OK, as the dialog drops them.
  std::vector<SettingsRemark> notes;
};

// The errors as the programs report them, "name:line: text" each: the first ten, then
// "name: N more errors" for the rest.
std::vector<std::string> SettingsErrorLines(const std::string& name,
                                            const std::vector<SettingsRemark>& errors);

// Reads the text of a settings file (a leading byte order mark and CR LF line ends allowed).
// Sections and keys match whatever their case; comments start with ';' or '#'. A file that
// names no section at all is an error on line 1.
SettingsText ReadSettingsText(std::string_view text);
