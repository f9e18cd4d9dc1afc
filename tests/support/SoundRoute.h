// The way to the sound server that a test program plays through, chosen by KEST_SOUND_ROUTE:
// unset, ALSA's pulse plugin to the test PulseAudio server; "pipewire", ALSA's pipewire plugin
// to the test PipeWire server; "pipewire-pulse", ALSA's pulse plugin to that server's
// pipewire-pulse. scripts/test-env.sh starts the servers and writes the ALSA configurations.
#pragma once

#include <QString>

enum class SoundRoute { PulseAudio, PipeWire, PipeWirePulse };

SoundRoute CurrentSoundRoute();
bool IsPipeWireRoute();
// The test PipeWire server's runtime directory; empty when there is none.
QString PipeWireRuntime();
// Points ALSA at the route's server, and the recorder and pactl at the pulse socket that
// records it. For main, before any thread starts.
void ApplySoundRoute();
