// SoundRoute: the route's ALSA configuration and pulse socket in the environment.
#include "tests/support/SoundRoute.h"

#include <QtGlobal>

// Reads the sound route from the environment on each call and turns it into ALSA and pulse
// settings. An unset or unknown value means PulseAudio, for which ApplySoundRoute leaves the
// environment as it is.
SoundRoute CurrentSoundRoute() {
  const QString route = qEnvironmentVariable("KEST_SOUND_ROUTE");
  if (route == QLatin1String("pipewire")) return SoundRoute::PipeWire;
  if (route == QLatin1String("pipewire-pulse")) return SoundRoute::PipeWirePulse;
  return SoundRoute::PulseAudio;
}

bool IsPipeWireRoute() { return CurrentSoundRoute() != SoundRoute::PulseAudio; }

QString PipeWireRuntime() { return qEnvironmentVariable("KEST_PIPEWIRE_RUNTIME"); }

void ApplySoundRoute() {
  if (!IsPipeWireRoute() || PipeWireRuntime().isEmpty()) return;
  const QString runtime = PipeWireRuntime();
  const QString config = CurrentSoundRoute() == SoundRoute::PipeWire
                             ? QStringLiteral("/alsa-pipewire.conf")
                             : QStringLiteral("/alsa-pipewire-pulse.conf");
  qputenv("ALSA_CONFIG_PATH", (runtime + config).toUtf8());
  // Both PipeWire routes share this socket and differ only in the ALSA configuration; child
  // processes started later inherit the two variables.
  qputenv("PULSE_SERVER", QStringLiteral("unix:%1/pulse/native").arg(runtime).toUtf8());
}
