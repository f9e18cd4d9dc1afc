// The values that the settings dialog shows and returns: the five points as entered and the
// source settings. A simulator fills them when the dialog opens and takes them back on OK, the
// same way whether the values come from the dialog or from elsewhere (a settings file).
#pragma once

#include "engine/Points.h"
#include "settings/PointDerivation.h"

struct SettingsValues {
  int enable[kPoints];     // point 1 first: 1 means enabled
  double freq[kPoints];    // point 1 first: peak frequency in Hz
  double gainDb[kPoints];  // point 1 first: peak gain in dB
  double waveFreq;         // source frequency in Hz
  double waveDuty;         // percent
  double waveRise;         // percent
  double waveFall;         // percent

  bool operator==(const SettingsValues&) const = default;
};

// What the dialog shows for a simulator that keeps its values under CKestView's member names:
// every point, enabled or not, and the source settings.
template <class Simulator>
SettingsValues SettingsOf(const Simulator& s) {
  SettingsValues v{};
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    v.enable[nPoint - 1] = s.m_bPointEnable[P5First(nPoint)];
    v.freq[nPoint - 1] = s.m_dPointFreq[P5First(nPoint)];
    v.gainDb[nPoint - 1] = s.m_dPointGainDb[P5First(nPoint)];
  }
  v.waveFreq = s.m_dWaveFreq;
  v.waveDuty = s.m_dWaveDuty;
  v.waveRise = s.m_dWaveRise;
  v.waveFall = s.m_dWaveFall;
  return v;
}

// Stores accepted values: every enable flag; the frequency and gain of each enabled point,
// point 1 first, with its derived coefficients (a disabled point keeps what it had); then the
// source settings.
template <class Simulator>
void AcceptSettings(Simulator& s, const SettingsValues& v) {
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    AcceptPoint(PointArraysOf(s), nPoint, v.enable[nPoint - 1], v.freq[nPoint - 1],
                v.gainDb[nPoint - 1]);
  }
  s.m_dWaveFreq = v.waveFreq;
  s.m_dWaveDuty = v.waveDuty;
  s.m_dWaveRise = v.waveRise;
  s.m_dWaveFall = v.waveFall;
}
