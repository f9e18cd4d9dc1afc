// The sound as a RIFF WAVE file: the canonical 44-byte header of PCM, 16-bit, mono, 44100 Hz,
// then the samples, little-endian whatever the machine.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/BlockSynthesis.h"

inline constexpr int kWavHeaderBytes = 44;

// The most whole blocks whose samples the header's 32-bit RIFF size can count (13.5 hours).
inline constexpr std::int64_t kMaxWavBlocks =
    (std::int64_t{0xFFFFFFFF} - (kWavHeaderBytes - 8)) / (kBlockSamples * 2);

// The header of a file of nSamples samples (at most kMaxWavBlocks blocks' worth).
std::array<unsigned char, kWavHeaderBytes> WavHeader(std::uint32_t nSamples);

// Appends samples as 16-bit little-endian bytes.
void AppendSamples(const short* samples, int n, std::string& bytes);
