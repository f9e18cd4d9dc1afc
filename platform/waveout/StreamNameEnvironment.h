// StreamNameEnvironment: names the program's sound streams for the desktop's mixer through the
// environment that the sound servers' ALSA plugins read when a device opens: PulseAudio's
// takes its client's properties from PULSE_PROP_* (the _OVERRIDE_ form replaces the name it
// gives itself), PipeWire's the stream's properties from PIPEWIRE_ALSA. Only what is the same
// for every window goes there: no thread may change the environment while others can read it,
// so it is set once, before any thread starts. Variables the user has set are left as they are.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/waveout/WaveBackend.h"

// The variables and their values for a stream's name; empty names are left out.
std::vector<std::pair<std::string, std::string>> StreamNameVariables(const WaveStreamName& name);
// Names every stream after the application and its desktop entry (the title is not used).
// Call before the first thread starts.
void SetStreamNameEnvironment(const WaveStreamName& name);
