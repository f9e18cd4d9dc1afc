// The state's fields in declaration order: doubles as their IEEE bits, flags as 32-bit ints.
#include "python/StateBytes.h"

#include <bit>
#include <cstdint>

namespace {

// Stands first in the bytes. Two fields exchanged in EachField would leave the size the same, so
// only a new version here could tell the layouts apart.
constexpr char kVersion = 1;

// The one list of fields, walked by Writer, Reader and StateSize alike; its order is the byte
// layout.
template <class Fn>
void EachField(SimulatorState& s, Fn fn) {
  for (double* a : {s.m_dPointOmega, s.m_dPointInvQ, s.m_dStateX, s.m_dStateY}) {
    for (int i = 0; i < kPoints; ++i) fn(a[i]);
  }
  fn(s.m_dPhase);
  for (double* a : {s.m_dPointOmegaFft, s.m_dPointGainDb, s.m_dPointGain}) {
    for (int i = 0; i < kPoints; ++i) fn(a[i]);
  }
  for (int i = 0; i < kPoints; ++i) fn(s.m_bPointEnable[i]);
  for (int i = 0; i < kPoints; ++i) fn(s.m_dPointFreq[i]);
  for (double* v : {&s.m_dWaveFreq, &s.m_dWaveDuty, &s.m_dWaveRise, &s.m_dWaveFall}) fn(*v);
}

// Lowest byte first, by shifting, so the result does not depend on the machine's byte order.
template <class Bits>
void Put(std::string& out, Bits bits) {
  for (std::size_t i = 0; i < sizeof bits; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

template <class Bits>
Bits Take(const std::string& in, std::size_t& at) {
  Bits bits = 0;
  for (std::size_t i = 0; i < sizeof bits; ++i) {
    // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
    // set the higher bits.
    bits |= static_cast<Bits>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  }
  at += sizeof bits;
  return bits;
}

struct Writer {
  std::string& out;
  void operator()(double& v) const { Put(out, std::bit_cast<std::uint64_t>(v)); }
  void operator()(int& v) const { Put(out, static_cast<std::uint32_t>(v)); }
};

struct Reader {
  const std::string& in;
  std::size_t& at;
  void operator()(double& v) const { v = std::bit_cast<double>(Take<std::uint64_t>(in, at)); }
  void operator()(int& v) const { v = static_cast<int>(Take<std::uint32_t>(in, at)); }
};

// Starts at 1 for the version byte. With five points there are 45 doubles and 5 ints: 1 + 360 + 20
// = 381.
std::size_t StateSize() {
  SimulatorState s;
  std::size_t n = 1;
  EachField(s, [&n](auto& v) { n += sizeof(std::remove_reference_t<decltype(v)>); });
  return n;
}

}  // namespace

std::string StateBytes(const SimulatorState& sim) {
  // A copy, because EachField hands out non-const references.
  SimulatorState s = sim;
  std::string out(1, kVersion);
  EachField(s, Writer{out});
  return out;
}

std::optional<SimulatorState> StateFromBytes(const std::string& bytes) {
  static const std::size_t size = StateSize();
  // The exact size is tested first, so bytes[0] and each Take stay within the string.
  if (bytes.size() != size || bytes[0] != kVersion) return std::nullopt;
  SimulatorState s;
  std::size_t at = 1;
  EachField(s, Reader{bytes, at});
  return s;
}
