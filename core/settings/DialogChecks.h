// The settings dialog's checks on OK, over its values: the fields in the order the dialog
// exchanges them, and the first one that it refuses. Values that come from elsewhere than the
// dialog's edits (a program) go through the same checks.
#pragma once

#include <optional>

#include "settings/FieldRanges.h"
#include "settings/SettingsValues.h"

// A field of the dialog: a point's, or one of the source's.
enum class SettingsField { Enable, Freq, Gain, WaveFreq, WaveDuty, WaveFall, WaveRise };

struct FieldRefusal {
  SettingsField field;
  int nPoint;               // 1 to 5 for a point's field, 0 for the source's
  double value;             // the value refused (the flag as a number)
  bool bNotANumber;         // not a finite number, which the dialog cannot read; else out of range
  const FieldRange* range;  // what the field accepts; null for a flag, which is 0 or 1
};

// The first field, in the dialog's exchange order, that the dialog would not accept: the five
// flags, the five frequencies, the five gains, then the source's frequency, duty, fall and
// rise. Nothing when the dialog ends with OK.
std::optional<FieldRefusal> FirstRefusal(const SettingsValues& v);
