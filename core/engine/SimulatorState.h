// What one window simulates, without the window: its points as entered and derived, its source
// settings and its signal state, in CKestView's arrays and names, with the values of a new
// window. Simulations without a view (the engine's tests, a headless renderer) run on it.
#pragma once

#include "engine/Points.h"

struct SimulatorState {
  SimulatorState();

  PointArrays Points();

  double m_dPointOmega[kPoints];
  double m_dPointInvQ[kPoints];
  double m_dStateX[kPoints];
  double m_dStateY[kPoints];
  double m_dPhase;
  double m_dPointOmegaFft[kPoints];
  double m_dPointGainDb[kPoints];
  double m_dPointGain[kPoints];
  int m_bPointEnable[kPoints];
  double m_dPointFreq[kPoints];
  double m_dWaveFreq;
  double m_dWaveDuty;
  double m_dWaveRise;
  double m_dWaveFall;
};
