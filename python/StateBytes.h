// The whole state of a simulator as bytes and back: what its settings dialog would show (every
// point's flag, frequency and gain, and the source) and its signal (the source's phase and each
// section's two state values), little-endian, behind a version byte. The derived values are not
// stored: in every window they are the derivation of the stored points, and so they are again.
#pragma once

#include <string>

#include "engine/SimulatorState.h"

std::string StateBytes(const SimulatorState& sim);

// The state that StateBytes wrote, or ValueError naming the first field that is not what a
// window holds: another version, a value that the dialog refuses, a phase that the source does
// not reach, a section state that is not finite or beyond what the sections reach.
SimulatorState StateFromBytes(const std::string& bytes);
