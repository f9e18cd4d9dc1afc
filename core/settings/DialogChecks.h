// The settings dialog's checks on OK, over its values: the fields in the order the dialog
// exchanges them, and the first one that it refuses. Values that come from elsewhere than the
// dialog's edits (a program) go through the same checks.
#pragma once

#include <array>
#include <optional>

#include "settings/FieldRanges.h"
#include "settings/SettingsValues.h"

// A field of the dialog: a point's, or one of the source's.
enum class SettingsField { Enable, Freq, Gain, WaveFreq, WaveDuty, WaveFall, WaveRise };

// One edit of the dialog: a point's frequency or gain, or one of the source's four.
struct DialogEdit {
  SettingsField field;
  int nPoint;  // 1 to 5 for a point's edit, 0 for the source's
};

// The edits in the order the dialog exchanges them, after its five boxes: the five
// frequencies, the five gains, then the source's frequency, duty, fall and rise.
inline constexpr std::array<DialogEdit, 14> kEditExchangeOrder{{
    {SettingsField::Freq, 1},
    {SettingsField::Freq, 2},
    {SettingsField::Freq, 3},
    {SettingsField::Freq, 4},
    {SettingsField::Freq, 5},
    {SettingsField::Gain, 1},
    {SettingsField::Gain, 2},
    {SettingsField::Gain, 3},
    {SettingsField::Gain, 4},
    {SettingsField::Gain, 5},
    {SettingsField::WaveFreq, 0},
    {SettingsField::WaveDuty, 0},
    {SettingsField::WaveFall, 0},
    {SettingsField::WaveRise, 0},
}};

// The value of an edit among the dialog's values, and what the edit accepts.
double& EditValue(SettingsValues& v, const DialogEdit& edit);
double EditValue(const SettingsValues& v, const DialogEdit& edit);
const FieldRange& EditRange(const DialogEdit& edit);

struct FieldRefusal {
  SettingsField field;
  int nPoint;               // 1 to 5 for a point's field, 0 for the source's
  double value;             // the value refused (the flag as a number)
  bool bNotANumber;         // not a finite number, which the dialog cannot read; else out of range
  const FieldRange* range;  // what the field accepts; null for a flag, which is 0 or 1
};

// The first field, in the dialog's exchange order, that the dialog would not accept: the five
// flags, then the edits of kEditExchangeOrder. Nothing when the dialog ends with OK.
std::optional<FieldRefusal> FirstRefusal(const SettingsValues& v);
