// Reading the tables' text back into rows: header skipped, each field parsed whole, as the
// type of its column.
#include "python/TableRows.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "engine/SimulatorState.h"
#include "render/CsvTables.h"

namespace {

// Hands out one line's fields from left to right. The caller asks for them in column order and
// names the type of each.
class Fields {
 public:
  explicit Fields(std::string_view line) : m_rest(line) {}

  template <class Number>
  Number Next() {
    // In the last field find gives npos: substr then takes all that is left, and m_rest becomes
    // empty. One more call would find an empty field and throw.
    const std::size_t comma = m_rest.find(',');
    const std::string_view field = m_rest.substr(0, comma);
    m_rest = comma == std::string_view::npos ? std::string_view{} : m_rest.substr(comma + 1);
    Number v{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), v);
    // The second test refuses a number that is only part of the field: "1.5" read as an int stops
    // at the point. A value too large for its type, such as 40000 for an int16_t, sets error.
    if (error != std::errc{} || end != field.data() + field.size()) {
      throw std::logic_error("a table field that is not a number: " + std::string(field));
    }
    return v;
  }

 private:
  std::string_view m_rest;
};

// Every line after the header, each made a row by fill.
template <class Row, class Fill>
std::vector<Row> Rows(const std::string& table, Fill fill) {
  std::vector<Row> rows;
  std::string_view text = table;
  // Steps past the header's line end. A table with only a header gives no rows.
  text.remove_prefix(text.find('\n') + 1);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    Fields fields(text.substr(0, end));
    rows.push_back(fill(fields));
    // Relies on each line ending in a line feed, as AppendRow writes it.
    text.remove_prefix(end + 1);
  }
  return rows;
}

}  // namespace

std::vector<ResponseRow> ResponseRows(SimulatorState& sim) {
  return Rows<ResponseRow>(ResponseTable(sim), [](Fields& f) {
    // Within braces the calls to Next run from left to right, so the fields are taken in column
    // order. Parentheses would not promise that.
    return ResponseRow{f.Next<double>(), f.Next<double>(), f.Next<std::int32_t>(),
                       f.Next<std::int32_t>()};
  });
}

std::vector<WaveformRow> WaveformRows(SimulatorState& sim) {
  return Rows<WaveformRow>(WaveformTable(sim), [](Fields& f) {
    // The sample column is the one 16-bit field of this row, matching the struct.
    return WaveformRow{f.Next<std::int32_t>(), f.Next<std::int16_t>(), f.Next<std::int32_t>(),
                       f.Next<std::int32_t>()};
  });
}

std::vector<SpectrumRow> SpectrumRows(SimulatorState& sim) {
  return Rows<SpectrumRow>(SpectrumTable(sim), [](Fields& f) {
    return SpectrumRow{f.Next<std::int32_t>(), f.Next<std::int32_t>(), f.Next<std::int16_t>(),
                       f.Next<std::int32_t>(), f.Next<std::int32_t>()};
  });
}

std::vector<CoefficientsRow> CoefficientsRows(SimulatorState& sim) {
  return Rows<CoefficientsRow>(CoefficientsTable(sim), [](Fields& f) {
    CoefficientsRow r{};
    r.point = f.Next<std::int32_t>();
    // The twelve doubles after point, in the order of the header in CoefficientsTable; a column
    // moved there has to move here too.
    for (double* v : {&r.peak_hz, &r.gain_db, &r.gain, &r.inv_q, &r.f0_hz, &r.omega_44100,
                      &r.omega_40960, &r.b0, &r.b1, &r.b2, &r.a1, &r.a2}) {
      *v = f.Next<double>();
    }
    return r;
  });
}
