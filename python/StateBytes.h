// The whole state of a simulator as bytes and back: every entered, derived and signal value of
// SimulatorState, little-endian, bit for bit, behind a version byte.
#pragma once

#include <optional>
#include <string>

#include "engine/SimulatorState.h"

std::string StateBytes(const SimulatorState& sim);
// Nothing when the bytes are not a state that StateBytes wrote.
std::optional<SimulatorState> StateFromBytes(const std::string& bytes);
