// The fields in a fixed order, point 1 first: each flag as a 32-bit int, each number as the
// bits of its double.
#include "python/StateBytes.h"

#include <pybind11/pybind11.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/base/NumberText.h"
#include "python/GivenSettings.h"
#include "settings/PointDerivation.h"

namespace {

// The bytes carry no field names, so a new field order or type needs a new number here. The size
// check alone would not notice two fields that changed places.
constexpr char kVersion = 2;

// Far beyond any state of a section that the sound or the spectrum reaches: five sections at
// 50 dB on one frequency, driven there by the source's 10000, ring at about 3e16.
constexpr double kMaxStateMagnitude = 0x1p64;

// What the dialog shows, and the signal.
struct Fields {
  SettingsValues values;
  double phase;
  double stateX[kPoints];  // point 1 first
  double stateY[kPoints];
};

// The one place that sets the layout. Writer, Reader and StateSize all go through it, so what is
// written, read and counted stays in step. The fields are passed by reference, which lets Reader
// fill them.
template <class Fn>
void EachField(Fields& f, Fn fn) {
  for (int i = 0; i < kPoints; ++i) {
    fn(f.values.enable[i]);
    fn(f.values.freq[i]);
    fn(f.values.gainDb[i]);
  }
  for (double* v :
       {&f.values.waveFreq, &f.values.waveDuty, &f.values.waveRise, &f.values.waveFall, &f.phase}) {
    fn(*v);
  }
  for (int i = 0; i < kPoints; ++i) {
    fn(f.stateX[i]);
    fn(f.stateY[i]);
  }
}

// Shifting makes the low byte come first whatever the machine's own order: 0x01020304 is written
// as 04 03 02 01. Bits must be an unsigned type.
template <class Bits>
void Put(std::string& out, Bits bits) {
  for (std::size_t i = 0; i < sizeof bits; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Moves at past the bytes taken. It does not test for the end of the input; StateFromBytes
// compares the size before the first call.
template <class Bits>
Bits Take(const std::string& in, std::size_t& at) {
  Bits bits = 0;
  for (std::size_t i = 0; i < sizeof bits; ++i) {
    // The step through unsigned char matters where char is signed: byte 0x80 would otherwise widen
    // to a negative number and set all the higher bits.
    bits |= static_cast<Bits>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  }
  at += sizeof bits;
  return bits;
}

// Takes references that it does not change, to fit EachField. The bits of a double are kept
// exactly, so a restored simulator continues from the same numbers.
struct Writer {
  std::string& out;
  void operator()(double& v) const { Put(out, std::bit_cast<std::uint64_t>(v)); }
  void operator()(int& v) const { Put(out, static_cast<std::uint32_t>(v)); }
};

// at refers to the caller's counter, so each call goes on where the last one stopped.
struct Reader {
  const std::string& in;
  std::size_t& at;
  void operator()(double& v) const { v = std::bit_cast<double>(Take<std::uint64_t>(in, at)); }
  void operator()(int& v) const { v = static_cast<int>(Take<std::uint32_t>(in, at)); }
};

// Counts by walking the fields: the version byte, 5 * (4 + 8 + 8) for the points, 5 * 8 for the
// source and phase, and 5 * 16 for the section states give 221 bytes.
std::size_t StateSize() {
  Fields f{};
  std::size_t n = 1;
  EachField(f, [&n](auto& v) { n += sizeof(std::remove_reference_t<decltype(v)>); });
  return n;
}

[[noreturn]] void Refuse(const std::string& why) {
  throw pybind11::value_error("not the state of a kest.Simulator: " + why);
}

// As the source wraps it: from 0, never below, and wrapped once above 2 pi.
void CheckPhase(double phase) {
  const double twoPi = std::atan(1.0) * 8.0;
  // Written as a negated condition so that NaN, which fails every comparison, is refused. Negative
  // zero passes >= 0.0 and needs the signbit test. Exactly 2 pi is accepted.
  if (!(phase >= 0.0 && !std::signbit(phase) && !(phase / twoPi > 1.0))) {
    Refuse("phase=" + FormatDouble(phase) + ": not a phase of the source, 0 to 2 pi");
  }
}

void CheckState(double v, const char* which, int nPoint) {
  // Negated for NaN as in CheckPhase. The message counts sections from 0, so point 1 is
  // sections[0].
  if (!(std::abs(v) <= kMaxStateMagnitude)) {
    Refuse("sections[" + std::to_string(nPoint - 1) + "]." + which + "=" + FormatDouble(v) +
           ": not a state that a section reaches (finite, at most 2^64)");
  }
}

}  // namespace

std::string StateBytes(const SimulatorState& sim) {
  Fields f{SettingsOf(sim), sim.m_dPhase, {}, {}};
  for (int i = 0; i < kPoints; ++i) {
    f.stateX[i] = sim.m_dStateX[i];
    f.stateY[i] = sim.m_dStateY[i];
  }
  std::string out(1, kVersion);
  EachField(f, Writer{out});
  return out;
}

SimulatorState StateFromBytes(const std::string& bytes) {
  static const std::size_t size = StateSize();
  // Must come first: reading bytes[0] and the fields relies on the full length. Empty input is
  // refused here too.
  if (bytes.size() != size) {
    Refuse(std::to_string(bytes.size()) + " bytes, where a state has " + std::to_string(size));
  }
  if (bytes[0] != kVersion) {
    Refuse("version=" + std::to_string(static_cast<unsigned char>(bytes[0])) +
           ": this module reads version " + std::to_string(kVersion));
  }
  Fields f{};
  std::size_t at = 1;
  EachField(f, Reader{bytes, at});
  try {
    // The dialog's refusal is caught and raised again behind the prefix that all errors of this
    // function share.
    CheckAsTheDialog(f.values);
  } catch (const pybind11::value_error& e) {
    Refuse(e.what());
  }
  CheckPhase(f.phase);
  for (int n = 1; n <= kPoints; ++n) {
    CheckState(f.stateX[n - 1], "x", n);
    CheckState(f.stateY[n - 1], "y", n);
  }
  SimulatorState sim;
  // Gives access to the arrays of sim itself, so the writes below land in the state that is
  // returned.
  const PointArrays points = sim.Points();
  for (int n = 1; n <= kPoints; ++n) {
    // The settings are indexed through P5First and the signal state through P1First, while f has
    // point 1 first throughout. Mixing the two would give a section another point's values.
    points.enable[P5First(n)] = f.values.enable[n - 1];
    points.freq[P5First(n)] = f.values.freq[n - 1];
    points.gainDb[P5First(n)] = f.values.gainDb[n - 1];
    // Gets only the arrays and the number, so the point's flag, frequency and gain must be stored
    // before it runs.
    DeriveCoefficients(points, n);
    points.stateX[P1First(n)] = f.stateX[n - 1];
    points.stateY[P1First(n)] = f.stateY[n - 1];
  }
  sim.m_dWaveFreq = f.values.waveFreq;
  sim.m_dWaveDuty = f.values.waveDuty;
  sim.m_dWaveRise = f.values.waveRise;
  sim.m_dWaveFall = f.values.waveFall;
  sim.m_dPhase = f.phase;
  return sim;
}
