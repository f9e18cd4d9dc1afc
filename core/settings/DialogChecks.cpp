// The exchange order of the settings dialog and its checks.
#include "settings/DialogChecks.h"

#include <cmath>

namespace {

// Tests the values group by group and stops at the first refusal, which carries the field, the
// point and the range for a message. A NaN would fail the range test too, so finiteness is tested
// first to keep the two reasons apart.
std::optional<FieldRefusal> Check(SettingsField field, int nPoint, double value,
                                  const FieldRange& range) {
  if (!std::isfinite(value)) return FieldRefusal{field, nPoint, value, true, &range};
  if (!range.Contains(value)) return FieldRefusal{field, nPoint, value, false, &range};
  return std::nullopt;
}

}  // namespace

std::optional<FieldRefusal> FirstRefusal(const SettingsValues& v) {
  for (int n = 1; n <= kPoints; ++n) {
    const int e = v.enable[n - 1];
    if (e != 0 && e != 1) return FieldRefusal{SettingsField::Enable, n, double(e), false, nullptr};
  }
  for (int n = 1; n <= kPoints; ++n) {
    if (auto r = Check(SettingsField::Freq, n, v.freq[n - 1], kPointFreqRange)) return r;
  }
  for (int n = 1; n <= kPoints; ++n) {
    if (auto r = Check(SettingsField::Gain, n, v.gainDb[n - 1], kPointGainRange)) return r;
  }
  const struct {
    SettingsField field;
    double value;
    // A reference, because the refusal keeps this range's address after the local array is gone.
    const FieldRange& range;
  } source[] = {{SettingsField::WaveFreq, v.waveFreq, kWaveFreqRange},
                {SettingsField::WaveDuty, v.waveDuty, kWavePercentRange},
                {SettingsField::WaveFall, v.waveFall, kWavePercentRange},
                {SettingsField::WaveRise, v.waveRise, kWavePercentRange}};
  // The array's order decides which source field is reported when several are bad.
  for (const auto& s : source) {
    if (auto r = Check(s.field, 0, s.value, s.range)) return r;
  }
  return std::nullopt;
}
