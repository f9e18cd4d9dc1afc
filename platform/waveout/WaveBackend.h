// WaveBackend: the sound sink under a wave-output device's thread. ALSA in the program; tests
// and benchmarks put their own sinks in through the factory hook.
#pragma once

#include <functional>
#include <memory>

#include "platform/waveout/WaveOut.h"

class WaveBackend {
 public:
  virtual ~WaveBackend() = default;

  // Opens the sink for a PCM format: MMSYSERR_NOERROR, WAVERR_BADFORMAT when it refuses the
  // format, MMSYSERR_NODRIVER when there is no device, MMSYSERR_ALLOCATED when it is busy.
  virtual MMRESULT Open(const WAVEFORMATEX& format) = 0;
  // Takes up to nFrames whole frames without waiting: the number taken (0 when it is full),
  // or -1 when the device is gone.
  virtual long Write(const char* pData, long nFrames) = 0;
  // Waits for room for more frames, at most nTimeoutMs and no longer than until nWakeFd becomes
  // readable (it is not read); false when the device is gone.
  virtual bool WaitForRoom(int nTimeoutMs, int nWakeFd) = 0;
  // Frames taken but not yet consumed (played, or mixed by a sound server), or -1 when the
  // device is gone.
  virtual long Queued() = 0;
  // Drops every frame not yet played, at once.
  virtual void Drop() = 0;
  // Underruns since the sink opened: times it ran dry while playing. Safe from any thread.
  virtual unsigned long Underruns() const = 0;
};

// Makes the backend of each device that waveOutOpen opens. An empty function restores ALSA.
using WaveBackendFactory = std::function<std::unique_ptr<WaveBackend>()>;
void SetWaveBackendFactory(WaveBackendFactory factory);
std::unique_ptr<WaveBackend> CreateWaveBackend();
