// StreamNameEnvironment: names a stream for the sound server's ALSA plugin while the device is
// opened, through the environment that the plugins read then. PulseAudio's plugin takes its
// client's properties from PULSE_PROP_* (the _OVERRIDE_ form replaces the name it gives
// itself) and cannot name the stream itself, so the window's title goes into the application
// name there; PipeWire's takes the stream's properties from PIPEWIRE_ALSA. Variables the user
// has set are left as they are.
#pragma once

#include <QByteArray>
#include <mutex>
#include <vector>

#include "platform/waveout/WaveBackend.h"

class StreamNameEnvironment {
 public:
  // Sets the variables; one instance at a time in the process, the others wait.
  explicit StreamNameEnvironment(const WaveStreamName& name);
  // Removes them again.
  ~StreamNameEnvironment();
  StreamNameEnvironment(const StreamNameEnvironment&) = delete;
  StreamNameEnvironment& operator=(const StreamNameEnvironment&) = delete;

 private:
  void Set(const char* pszVariable, const QByteArray& value);

  std::unique_lock<std::mutex> m_lock;
  std::vector<QByteArray> m_set;
};
