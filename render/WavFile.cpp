// The WAVE header, field by field, and the samples' byte order.
#include "render/WavFile.h"

namespace {

// Lays out the fixed header and the samples as bytes in memory, with no file access here. The
// helpers write through a reference to the caller's pointer and move it on, so the order of calls
// in WavHeader alone decides each field's offset. Put32 sends the low half first, which keeps
// numbers little-endian.
void Put16(unsigned char*& p, unsigned v) {
  *p++ = static_cast<unsigned char>(v & 0xFFu);
  *p++ = static_cast<unsigned char>((v >> 8) & 0xFFu);
}

void Put32(unsigned char*& p, std::uint32_t v) {
  Put16(p, v & 0xFFFFu);
  Put16(p, v >> 16);
}

void PutTag(unsigned char*& p, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>(tag[i]);
}

}  // namespace

std::array<unsigned char, kWavHeaderBytes> WavHeader(std::uint32_t nSamples) {
  constexpr std::uint32_t kRate = 44100;
  constexpr unsigned kChannels = 1;
  constexpr unsigned kBits = 16;
  constexpr unsigned kBlockAlign = kChannels * kBits / 8;
  const std::uint32_t dataBytes = nSamples * kBlockAlign;
  std::array<unsigned char, kWavHeaderBytes> header{};
  unsigned char* p = header.data();
  PutTag(p, "RIFF");
  // This size leaves out the 8 bytes of the tag and of itself: 1000 samples give 36 + 2000 = 2036.
  Put32(p, kWavHeaderBytes - 8 + dataBytes);
  PutTag(p, "WAVE");
  PutTag(p, "fmt ");
  Put32(p, 16);  // the size of a PCM format chunk
  Put16(p, 1);   // PCM
  Put16(p, kChannels);
  Put32(p, kRate);
  Put32(p, kRate * kBlockAlign);
  Put16(p, kBlockAlign);
  Put16(p, kBits);
  PutTag(p, "data");
  Put32(p, dataBytes);
  return header;
}

void AppendSamples(const short* samples, int n, std::string& bytes) {
  const std::size_t at = bytes.size();
  bytes.resize(at + 2 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Unsigned, so that the shift brings in zeros: -2 becomes 0xFFFE, stored as FE, FF.
    const auto u = static_cast<unsigned short>(samples[i]);
    bytes[at + 2 * i] = static_cast<char>(u & 0xFFu);
    bytes[at + 2 * i + 1] = static_cast<char>(u >> 8);
  }
}
