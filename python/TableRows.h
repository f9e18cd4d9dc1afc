// kest-render's CSV tables as rows of numbers: the module's arrays are the very numbers that
// kest-render prints, read back from the shortest text of each (which reads back exactly).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SimulatorState;

// Packed, as numpy's structured types are by default: no padding bytes between the columns.
#pragma pack(push, 1)

struct ResponseRow {
  double frequency_hz;
  double level_db;
  std::int32_t x;
  std::int32_t y;
};

struct WaveformRow {
  std::int32_t index;
  std::int16_t sample;
  std::int32_t x;
  std::int32_t y;
};

struct SpectrumRow {
  std::int32_t bin;
  std::int32_t frequency_hz;
  std::int16_t level_db;
  std::int32_t x;
  std::int32_t y;
};

struct CoefficientsRow {
  std::int32_t point;
  double peak_hz;
  double gain_db;
  double gain;
  double inv_q;
  double f0_hz;
  double omega_44100;
  double omega_40960;
  double b0;
  double b1;
  double b2;
  double a1;
  double a2;
};

#pragma pack(pop)

// Each runs the table's command on sim as kest-render does (the waveform advances the phase and
// the states; the spectrum clears the states and leaves them after its impulse response).
std::vector<ResponseRow> ResponseRows(SimulatorState& sim);
std::vector<WaveformRow> WaveformRows(SimulatorState& sim);
std::vector<SpectrumRow> SpectrumRows(SimulatorState& sim);
std::vector<CoefficientsRow> CoefficientsRows(SimulatorState& sim);
