// The dialog's fields by their Python names and labels, and the values put in field by field.
#include "python/GivenSettings.h"

#include <optional>

#include "engine/SimulatorState.h"
#include "platform/base/NumberText.h"
#include "settings/DialogChecks.h"

namespace py = pybind11;

namespace {

// A field's Python name and its label in the dialog.
struct FieldNames {
  // Goes into the path that heads a refusal, such as wave.duty.
  const char* name;
  // Quoted after the group name, so that the field can be found in the dialog.
  const char* label;
};

// Freq and WaveFreq give the same pair; RefusalText tells them apart by the points[...] or wave.
// prefix.
FieldNames NamesOf(SettingsField f) {
  switch (f) {
    case SettingsField::Enable:
      return {"enable", "enable"};
    case SettingsField::Freq:
      return {"freq_hz", "Freq. (Hz)"};
    case SettingsField::Gain:
      return {"gain_db", "Gain (dB)"};
    case SettingsField::WaveFreq:
      return {"freq_hz", "Freq. (Hz)"};
    case SettingsField::WaveDuty:
      return {"duty", "Duty (%)"};
    case SettingsField::WaveFall:
      return {"fall", "Fall (%)"};
    case SettingsField::WaveRise:
      return {"rise", "Rise (%)"};
  }
  // Reached only by a value that is none of the enumerators.
  return {"", ""};
}

// The text kept for a field, empty if none was. The reference points into g and must not outlive
// it. nPoint counts from 1 for a point's field and is ignored for the wave's.
const std::string& GivenText(const GivenValues& g, SettingsField f, int nPoint) {
  switch (f) {
    case SettingsField::Enable:
      return g.enable[nPoint - 1];
    case SettingsField::Freq:
      return g.freq[nPoint - 1];
    case SettingsField::Gain:
      return g.gainDb[nPoint - 1];
    case SettingsField::WaveFreq:
      return g.waveFreq;
    case SettingsField::WaveDuty:
      return g.waveDuty;
    case SettingsField::WaveFall:
      return g.waveFall;
    case SettingsField::WaveRise:
      return g.waveRise;
  }
  return g.waveFreq;
}

// nPoint 0 marks a wave field. For nPoint 2, Gain and 50.1 given as a float, the text is empty, so
// FormatDouble supplies the number: points[1].gain_db=50.1 (Point2 "Gain (dB)"): and then the
// reason.
std::string RefusalText(const FieldRefusal& r, const std::string& given) {
  const bool point = r.nPoint != 0;
  const FieldNames names = NamesOf(r.field);
  const std::string where = point ? "points[" + std::to_string(r.nPoint - 1) + "]." + names.name
                                  : std::string("wave.") + names.name;
  const std::string group = point ? "Point" + std::to_string(r.nPoint) : "wave setup";
  const std::string text = where + "=" + (given.empty() ? FormatDouble(r.value) : given) + " (" +
                           group + " \"" + names.label + "\"): ";
  // A refusal without a range is a flag's.
  if (r.range == nullptr) return text + "allowed 0 or 1";
  return text + (r.bNotANumber ? "not a number; " : "out of range; ") + AllowedRangeText(*r.range);
}

// v as a sequence of n items that is not a text: TypeError when it is none, ValueError when it
// has another length.
py::sequence SequenceOf(py::handle v, std::size_t n, const Where& where, const char* what) {
  // str and bytes pass PySequence_Check too; without the extra tests a text of five characters
  // would count as five points.
  if (!PySequence_Check(v.ptr()) || PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr())) {
    RaiseWrongType(where, (std::string("a sequence of ") + what).c_str(), v);
  }
  const std::size_t length = py::len(v);
  if (length != n) {
    throw py::value_error(where.Text() + " must hold " + what + ", not " + std::to_string(length) +
                          " items");
  }
  // Borrowed, not copied: the items are still the caller's.
  return py::reinterpret_borrow<py::sequence>(v);
}

}  // namespace

// A None leaves both the value and its text alone. The array reference makes the compiler insist
// on exactly three places, in the order enable, freq, gain.
void PutPoint(GivenValues& g, int nPoint, py::handle enable, py::handle freq, py::handle gain,
              const Where (&where)[3]) {
  const int i = nPoint - 1;
  if (!enable.is_none()) g.values.enable[i] = FlagFrom(enable, where[0], g.enable[i]);
  if (!freq.is_none()) g.values.freq[i] = NumberFrom(freq, where[1], g.freq[i]);
  if (!gain.is_none()) g.values.gainDb[i] = NumberFrom(gain, where[2], g.gainDb[i]);
}

// Rise comes before fall in the arguments and in where alike; swapping one alone would name the
// wrong field.
void PutWave(GivenValues& g, py::handle freq, py::handle duty, py::handle rise, py::handle fall,
             const Where (&where)[4]) {
  if (!freq.is_none()) g.values.waveFreq = NumberFrom(freq, where[0], g.waveFreq);
  if (!duty.is_none()) g.values.waveDuty = NumberFrom(duty, where[1], g.waveDuty);
  if (!rise.is_none()) g.values.waveRise = NumberFrom(rise, where[2], g.waveRise);
  if (!fall.is_none()) g.values.waveFall = NumberFrom(fall, where[3], g.waveFall);
}

// Only types and lengths are settled here; ranges wait for Checked. So a wrong type in wave is
// raised even when a point is out of range.
GivenValues ValuesFrom(py::handle points, py::handle wave, const char* function) {
  GivenValues g{NewWindowValues()};
  if (!points.is_none()) {
    const py::sequence all = SequenceOf(points, kPoints, {function, "points"},
                                        "five (enable, freq_hz, gain_db), Point1 first");
    for (int n = 1; n <= kPoints; ++n) {
      const std::string at = "points[" + std::to_string(n - 1) + "]";
      const py::sequence p =
          SequenceOf(all[n - 1], 3, {function, at}, "(enable, freq_hz, gain_db)");
      const Where where[] = {
          {function, at + ".enable"}, {function, at + ".freq_hz"}, {function, at + ".gain_db"}};
      // A point's None is a value given, not one left out.
      for (int k = 0; k < 3; ++k) {
        if (p[k].is_none())
          RaiseWrongType(where[k], k == 0 ? "bool or int (0 or 1)" : "int or float", p[k]);
      }
      PutPoint(g, n, p[0], p[1], p[2], where);
    }
  }
  if (!wave.is_none()) {
    const py::sequence w = SequenceOf(wave, 4, {function, "wave"}, "(freq_hz, duty, rise, fall)");
    const Where where[] = {{function, "wave.freq_hz"},
                           {function, "wave.duty"},
                           {function, "wave.rise"},
                           {function, "wave.fall"}};
    // All four are tested before any is converted, so a None in fall is reported ahead of a text
    // in freq_hz.
    for (int k = 0; k < 4; ++k) {
      if (w[k].is_none()) RaiseWrongType(where[k], "int or float", w[k]);
    }
    PutWave(g, w[0], w[1], w[2], w[3], where);
  }
  return g;
}

// Raises ValueError for the first refused field only, echoing the caller's own digits where they
// were kept.
SettingsValues Checked(const GivenValues& g) {
  if (const std::optional<FieldRefusal> r = FirstRefusal(g.values)) {
    throw py::value_error(RefusalText(*r, GivenText(g, r->field, r->nPoint)));
  }
  return g.values;
}

// Without kept texts, a refusal shows the number as FormatDouble writes it.
void CheckAsTheDialog(const SettingsValues& values) { Checked(GivenValues{values}); }

// Read from a default state, so no second list of defaults has to be kept in step.
SettingsValues NewWindowValues() { return SettingsOf(SimulatorState()); }
