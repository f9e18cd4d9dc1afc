// The four tables: the core's rows, formatted.
#include "render/CsvTables.h"

#include <charconv>

#include "plots/TableRows.h"

namespace {

// std::to_chars: the C locale always, and for a double the shortest exact text.
template <class Number>
void AppendNumber(std::string& out, Number v) {
  // The shortest text of a double has at most 24 characters, as in -2.2250738585072014e-308, so 32
  // are enough and the error code needs no test. No null is written; result.ptr marks the end.
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, result.ptr);
}

template <class... Numbers>
void AppendRow(std::string& out, Numbers... fields) {
  // The fold over the comma operator runs from left to right, so fields keep their order and only
  // the first goes without a comma: 1 and 2.5 give "1,2.5" and a line break.
  bool first = true;
  ((out += first ? "" : ",", first = false, AppendNumber(out, fields)), ...);
  out += '\n';
}

}  // namespace

std::string ResponseTable(SimulatorState& sim) {
  std::string out = "frequency_hz,level_db,x,y\n";
  for (const ResponseRow& r : ResponseRows(sim)) {
    // The arguments must follow the header's order, since nothing ties a value to its column name.
    AppendRow(out, r.freqHz, r.levelDb, r.canvas.x, r.canvas.y);
  }
  return out;
}

std::string WaveformTable(SimulatorState& sim) {
  std::string out = "index,sample,x,y\n";
  for (const WaveformRow& r : WaveformRows(sim)) {
    AppendRow(out, r.index, r.sample, r.canvas.x, r.canvas.y);
  }
  return out;
}

std::string SpectrumTable(SimulatorState& sim) {
  std::string out = "bin,frequency_hz,level_db,x,y\n";
  for (const SpectrumRow& r : SpectrumRows(sim)) {
    AppendRow(out, r.bin, r.freqHz, r.levelDb, r.canvas.x, r.canvas.y);
  }
  return out;
}

std::string CoefficientsTable(SimulatorState& sim) {
  std::string out =
      "point,peak_hz,gain_db,gain,inv_q,f0_hz,omega_44100,omega_40960,b0,b1,b2,a1,a2\n";
  // Without rows the table would be the header alone.
  for (const CoefficientsRow& r : CoefficientsRows(sim)) {
    AppendRow(out, r.point, r.peakHz, r.gainDb, r.gain, r.invQ, r.f0Hz, r.omega44100, r.omega40960,
              r.biquad.b0, r.biquad.b1, r.biquad.b2, r.biquad.a1, r.biquad.a2);
  }
  return out;
}
