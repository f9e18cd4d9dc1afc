// The inclusive ranges that the settings dialog accepts, field by field.
#pragma once

struct FieldRange {
  double min;
  double max;

  // Whether the dialog accepts v: bounds included.
  constexpr bool Contains(double v) const { return v >= min && v <= max; }
};

inline constexpr FieldRange kPointFreqRange{0.0, 10000.0};  // "Freq. (Hz)" of a point, Hz
inline constexpr FieldRange kPointGainRange{-50.0, 50.0};   // "Gain (dB)" of a point, dB
inline constexpr FieldRange kWaveFreqRange{0.0, 10000.0};   // the source's "Freq. (Hz)", Hz
inline constexpr FieldRange kWavePercentRange{0.0, 100.0};  // "Duty (%)", "Rise (%)", "Fall (%)"
