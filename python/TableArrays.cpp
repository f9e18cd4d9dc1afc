// Each row copied field by field into a record of the array's layout.
#include "python/TableArrays.h"

#include <cstdint>

namespace py = pybind11;

namespace {

// Packed, as numpy's structured types are by default: no padding bytes between the fields.
#pragma pack(push, 1)

struct ResponseRecord {
  double frequency_hz;
  double level_db;
  std::int32_t x;
  std::int32_t y;
};

// Packed, a record takes 14 bytes; with the usual alignment two bytes of padding after sample
// would make it 16.
struct WaveformRecord {
  std::int32_t index;
  std::int16_t sample;
  std::int32_t x;
  std::int32_t y;
};

struct SpectrumRecord {
  std::int32_t bin;
  std::int32_t frequency_hz;
  std::int16_t level_db;
  std::int32_t x;
  std::int32_t y;
};

// 4 + 12 * 8 = 100 bytes when packed, so the doubles after point are not aligned to 8.
struct CoefficientsRecord {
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

// The braces fill the fields by position and reject narrowing, so a row field that becomes wider
// stops the build instead of losing digits in the array.
ResponseRecord RecordOf(const ResponseRow& r) {
  return {r.freqHz, r.levelDb, r.canvas.x, r.canvas.y};
}

WaveformRecord RecordOf(const WaveformRow& r) {
  return {r.index, r.sample, r.canvas.x, r.canvas.y};
}

SpectrumRecord RecordOf(const SpectrumRow& r) {
  return {r.bin, r.freqHz, r.levelDb, r.canvas.x, r.canvas.y};
}

// Flattens the nested biquad into columns. Twelve doubles stand in a row here, so the compiler
// would not notice two of them swapped; the order must follow CoefficientsRecord.
CoefficientsRecord RecordOf(const CoefficientsRow& r) {
  return {r.point,     r.peakHz,     r.gainDb,     r.gain,      r.invQ,
          r.f0Hz,      r.omega44100, r.omega40960, r.biquad.b0, r.biquad.b1,
          r.biquad.b2, r.biquad.a1,  r.biquad.a2};
}

// The RecordOf overload for Row decides the record type. rows.front() is only named inside
// decltype and never run, so an empty vector is fine and gives an array of length 0.
template <class Row>
py::array Records(const std::vector<Row>& rows) {
  using Record = decltype(RecordOf(rows.front()));
  // Needs the record type registered by DefineRowTypes. The new array is contiguous, which lets
  // the loop fill it through a plain pointer.
  py::array_t<Record> out(static_cast<py::ssize_t>(rows.size()));
  Record* records = out.mutable_data();
  for (const Row& r : rows) *records++ = RecordOf(r);
  return out;
}

}  // namespace

// The member names given to the macros become the numpy field names that Python code sees, so
// renaming a record's member renames the column.
void DefineRowTypes() {
  PYBIND11_NUMPY_DTYPE(ResponseRecord, frequency_hz, level_db, x, y);
  PYBIND11_NUMPY_DTYPE(WaveformRecord, index, sample, x, y);
  PYBIND11_NUMPY_DTYPE(SpectrumRecord, bin, frequency_hz, level_db, x, y);
  PYBIND11_NUMPY_DTYPE(CoefficientsRecord, point, peak_hz, gain_db, gain, inv_q, f0_hz, omega_44100,
                       omega_40960, b0, b1, b2, a1, a2);
}

py::array ArrayOf(const std::vector<ResponseRow>& rows) { return Records(rows); }
py::array ArrayOf(const std::vector<WaveformRow>& rows) { return Records(rows); }
py::array ArrayOf(const std::vector<SpectrumRow>& rows) { return Records(rows); }
py::array ArrayOf(const std::vector<CoefficientsRow>& rows) { return Records(rows); }
