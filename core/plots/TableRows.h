// The numbers of the four tables, row by row: what one command of a window computes on a
// simulator, with the canvas point each value is drawn at. kest-render prints these rows and the
// Python module makes arrays of them, so both give the same numbers.
#pragma once

#include <vector>

#include "engine/DirectForm.h"
#include "platform/base/Geometry.h"

struct SimulatorState;

// One frequency of the response's sweep: the summed level of the enabled sections there.
struct ResponseRow {
  double freqHz;
  double levelDb;
  CPoint canvas;
};

// One sample of the block that the waveform command synthesizes.
struct WaveformRow {
  int index;
  short sample;
  CPoint canvas;
};

// One bin of the spectrum command, its level in whole dB as the command stores it.
struct SpectrumRow {
  int bin;
  int freqHz;
  short levelDb;
  CPoint canvas;
};

// One section that takes part in the sound (section 1 always): the point's entered and derived
// values, its natural frequency, and the direct-form biquad of the same response at 44100
// samples per second (a0 = 1).
struct CoefficientsRow {
  int point;
  double peakHz;
  double gainDb;
  double gain;
  double invQ;
  double f0Hz;
  double omega44100;
  double omega40960;
  DirectFormCoefficients biquad;
};

// The frequency response command's 181 frequencies; nothing changes.
std::vector<ResponseRow> ResponseRows(SimulatorState& sim);
// The waveform command's 4000 samples: the phase and the states advance as a block's do.
std::vector<WaveformRow> WaveformRows(SimulatorState& sim);
// Bins 0 to 1000 of the spectrum command, which clears the states and leaves them after its
// impulse response.
std::vector<SpectrumRow> SpectrumRows(SimulatorState& sim);
// The sections of the sound, point 1 first; nothing changes.
std::vector<CoefficientsRow> CoefficientsRows(SimulatorState& sim);
