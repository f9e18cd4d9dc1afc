// A new window's simulation without the window.
#include "engine/SimulatorState.h"

#include "settings/NewWindow.h"

SimulatorState::SimulatorState() : m_dPhase(0.0) { EnterNewWindow(*this); }

PointArrays SimulatorState::Points() { return PointArraysOf(*this); }
