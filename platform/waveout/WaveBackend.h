// WaveBackend: the sound sink under a wave-output device's thread. ALSA in the program; tests
// and benchmarks put their own sinks in through the factory hook.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/waveout/WaveOut.h"

// What a desktop's mixer shows for a stream: the application, the window it plays for, and
// the name of the application's desktop entry, which is its id and its icon's name.
struct WaveStreamName {
  std::string application;
  std::string title;
  std::string desktopId;
};

class WaveBackend {
 public:
  virtual ~WaveBackend() = default;

  // Opens the sink for a PCM format: MMSYSERR_NOERROR, WAVERR_BADFORMAT when it refuses the
  // format, MMSYSERR_NODRIVER when there is no device, MMSYSERR_ALLOCATED when it is busy.
  // A sink that was closed may be opened again.
  virtual MMRESULT Open(const WAVEFORMATEX& format, const WaveStreamName& name) = 0;
  // Lets the device go (a gone device included); what it had not played is lost.
  virtual void Close() = 0;
  // Takes up to nFrames whole frames without waiting: the number taken (0 when it is full),
  // or -1 when the device is gone.
  virtual long Write(const char* pData, long nFrames) = 0;
  // Sleeps until there is room for more frames, nWakeFd becomes readable (it is not read) or
  // nTimeoutMs have passed; false when the device is gone.
  virtual bool WaitForRoom(int nWakeFd, int nTimeoutMs) = 0;
  // Whether a device holding nQueued frames (see Queued) has the room that WaitForRoom waits
  // for, so that a wait would not sleep.
  virtual bool HasRoom(long nQueued) const = 0;
  // Frames taken but not yet consumed (played, or mixed by a sound server), or -1 when the
  // device is gone.
  virtual long Queued() = 0;
  // Drops every frame not yet played, at once.
  virtual void Drop() = 0;
  // Underruns since the sink was made: times it ran dry while playing. Safe from any thread.
  virtual unsigned long Underruns() const = 0;
  // Times the sink brought itself back after an error, underruns included; what it held then
  // was not played. Read by the thread that has the backend.
  virtual unsigned long Recoveries() const { return 0; }
};

// Makes the backend of each device that waveOutOpen opens. An empty function restores ALSA.
using WaveBackendFactory = std::function<std::unique_ptr<WaveBackend>()>;
void SetWaveBackendFactory(WaveBackendFactory factory);
std::unique_ptr<WaveBackend> CreateWaveBackend();
