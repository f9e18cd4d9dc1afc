// The live signal: the sine source through the sound's cascade, as 16-bit samples that wrap.
#pragma once

#include "engine/Points.h"

// Samples per second of the sound.
inline constexpr int kSampleRate = 44100;
// Samples per block of the sound: 4000 at 44100/s, 90.7 ms.
inline constexpr int kBlockSamples = 4000;

// Fills block[0, n) with the source at waveFreq, from phase on, through the cascade of points'
// sections over their states (each sample truncated to 16 bits); phase and states advance.
void SynthesizeSamples(const PointArrays& points, double waveFreq, double& phase, short* block,
                       int n);
