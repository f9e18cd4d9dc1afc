// What a new window simulates before its first settings dialog.
#pragma once

#include "engine/Points.h"

// The source settings: frequency in Hz; duty, rise and fall in percent.
struct SourceSettings {
  double freq;
  double duty;
  double rise;
  double fall;
};
inline constexpr SourceSettings kNewWindowSource{1000.0, 50.0, 50.0, 50.0};

// The points of a new window, entered and derived: point 1 enabled at 1000 Hz and 10 dB,
// points 2 to 5 disabled at 0 Hz and 0 dB; every section state at rest.
void EnterNewWindowPoints(const PointArrays& points);

// Gives a simulator that keeps its values under CKestView's member names the points and the
// source settings of a new window.
template <class Simulator>
void EnterNewWindow(Simulator& s) {
  EnterNewWindowPoints(PointArraysOf(s));
  s.m_dWaveFreq = kNewWindowSource.freq;
  s.m_dWaveDuty = kNewWindowSource.duty;
  s.m_dWaveRise = kNewWindowSource.rise;
  s.m_dWaveFall = kNewWindowSource.fall;
}
