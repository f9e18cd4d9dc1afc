// The exchange order of the settings dialog and its checks.
#include "settings/DialogChecks.h"

#include <cmath>

namespace {

// The member of v (SettingsValues, const or not) that an edit exchanges.
template <class Values>
auto& ValueOf(Values& v, const DialogEdit& edit) {
  switch (edit.field) {
    case SettingsField::Freq:
      // Valid only for nPoint 1 to 5; the source's edits carry 0 and must not reach this index.
      return v.freq[edit.nPoint - 1];
    case SettingsField::Gain:
      return v.gainDb[edit.nPoint - 1];
    case SettingsField::WaveFreq:
      return v.waveFreq;
    case SettingsField::WaveDuty:
      return v.waveDuty;
    case SettingsField::WaveFall:
      return v.waveFall;
    case SettingsField::WaveRise:
    // No entry of kEditExchangeOrder has this field; it shares the final return so that every path
    // yields a reference.
    case SettingsField::Enable:
      break;
  }
  return v.waveRise;
}

}  // namespace

double& EditValue(SettingsValues& v, const DialogEdit& edit) { return ValueOf(v, edit); }

double EditValue(const SettingsValues& v, const DialogEdit& edit) { return ValueOf(v, edit); }

const FieldRange& EditRange(const DialogEdit& edit) {
  switch (edit.field) {
    case SettingsField::Freq:
      return kPointFreqRange;
    case SettingsField::Gain:
      return kPointGainRange;
    case SettingsField::WaveFreq:
      return kWaveFreqRange;
    default:
      return kWavePercentRange;
  }
}

// Stops at the first refusal: with point 1's gain at 60 dB and point 2's frequency at 12000 Hz,
// the frequency is reported, since all frequencies precede the gains.
std::optional<FieldRefusal> FirstRefusal(const SettingsValues& v) {
  for (int n = 1; n <= kPoints; ++n) {
    const int e = v.enable[n - 1];
    if (e != 0 && e != 1) return FieldRefusal{SettingsField::Enable, n, double(e), false, nullptr};
  }
  for (const DialogEdit& edit : kEditExchangeOrder) {
    const double value = EditValue(v, edit);
    const FieldRange& range = EditRange(edit);
    // Must come before the range test: a NaN or an infinity fails Contains too and would be
    // reported as out of range. The range pointer stays valid after the return because the ranges
    // are namespace-scope constants.
    if (!std::isfinite(value)) return FieldRefusal{edit.field, edit.nPoint, value, true, &range};
    if (!range.Contains(value)) return FieldRefusal{edit.field, edit.nPoint, value, false, &range};
  }
  return std::nullopt;
}
