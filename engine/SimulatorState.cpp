// A new window's simulation without the window.
#include "engine/SimulatorState.h"

#include "settings/NewWindow.h"

// Starts the phase at zero and copies the source settings from kNewWindowSource; the body then
// passes the point arrays to EnterNewWindowPoints through Points().
SimulatorState::SimulatorState()
    : m_dPhase(0.0),
      m_dWaveFreq(kNewWindowSource.freq),
      m_dWaveDuty(kNewWindowSource.duty),
      m_dWaveRise(kNewWindowSource.rise),
      m_dWaveFall(kNewWindowSource.fall) {
  EnterNewWindowPoints(Points());
}

PointArrays SimulatorState::Points() {
  // Matched by position, so this order must follow PointArrays.
  return PointArrays{m_bPointEnable, m_dPointFreq,     m_dPointGainDb, m_dPointGain, m_dPointInvQ,
                     m_dPointOmega,  m_dPointOmegaFft, m_dStateX,      m_dStateY};
}
