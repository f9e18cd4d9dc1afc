// The inclusive ranges that the settings dialog accepts, field by field, with the unit that
// the field's label gives.
#pragma once

#include <string>

struct FieldRange {
  double min;
  double max;
  const char* unit;

  // Whether the dialog accepts v: bounds included.
  constexpr bool Contains(double v) const { return v >= min && v <= max; }
};

// "Freq. (Hz)" and "Gain (dB)" of a point; the source's "Freq. (Hz)"; "Duty (%)", "Rise (%)"
// and "Fall (%)".
inline constexpr FieldRange kPointFreqRange{0.0, 10000.0, "Hz"};
inline constexpr FieldRange kPointGainRange{-50.0, 50.0, "dB"};
inline constexpr FieldRange kWaveFreqRange{0.0, 10000.0, "Hz"};
inline constexpr FieldRange kWavePercentRange{0.0, 100.0, "%"};

// "allowed -50 to 50 dB": the range in words, its bounds as the dialog shows numbers.
std::string AllowedRangeText(const FieldRange& range);
