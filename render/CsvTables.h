// The numbers of kest-render as CSV tables: one header row, then one of the core's rows
// (plots/TableRows.h) per line, numbers in the C locale with the shortest text that reads back
// as the same double. Each table is what one command of a window computes, from a simulator in
// the state of a new window that has accepted the settings.
#pragma once

#include <string>

struct SimulatorState;

// frequency_hz,level_db,x,y: each frequency of the response's sweep, the summed level of the
// enabled sections and the logical canvas point that the plot draws.
std::string ResponseTable(SimulatorState& sim);
// index,sample,x,y: the block that the waveform command synthesizes (the phase and the states
// advance) and the point each sample is drawn at.
std::string WaveformTable(SimulatorState& sim);
// bin,frequency_hz,level_db,x,y: bins 0 to 1000 of the spectrum command, the level in whole dB
// as the command stores it (the states are cleared and advanced as the command does).
std::string SpectrumTable(SimulatorState& sim);
// point,peak_hz,gain_db,gain,inv_q,f0_hz,omega_44100,omega_40960,b0,b1,b2,a1,a2: each section
// that takes part in the sound (section 1 always), with the direct-form biquad of the same
// response at 44100 samples per second (a0 = 1).
std::string CoefficientsTable(SimulatorState& sim);
