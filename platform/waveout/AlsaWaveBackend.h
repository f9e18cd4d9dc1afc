// AlsaWaveBackend: ALSA's "default" PCM (PipeWire or PulseAudio on a desktop, the hardware
// elsewhere), non-blocking, with a buffer of no more than a block so that what is queued is
// heard soon, and the stream named for the desktop's mixer. Underruns are recovered and
// counted; a device that cannot recover is gone until it is opened again, with ALSA's
// configuration read afresh, so that a sound server that started later is found.
#pragma once

#include <atomic>

#include "platform/waveout/WaveBackend.h"

struct _snd_pcm;

class AlsaWaveBackend : public WaveBackend {
 public:
  AlsaWaveBackend() = default;
  ~AlsaWaveBackend() override;
  AlsaWaveBackend(const AlsaWaveBackend&) = delete;
  AlsaWaveBackend& operator=(const AlsaWaveBackend&) = delete;

  MMRESULT Open(const WAVEFORMATEX& format, const WaveStreamName& name) override;
  void Close() override;
  long Write(const char* pData, long nFrames) override;
  bool WaitForRoom(int nWakeFd, int nTimeoutMs) override;
  bool HasRoom(long nQueued) const override;
  long Queued() override;
  void Drop() override;
  unsigned long Underruns() const override { return m_nUnderruns.load(); }
  unsigned long Recoveries() const override { return m_nRecoveries; }

 private:
  // Brings the PCM back after an error; false when it cannot (the device is gone).
  bool Recover(int nError);
  // Recovers after poll reported an error on the PCM; false when it cannot.
  bool RecoverFromPollError();

  _snd_pcm* m_pPcm = nullptr;
  bool m_bOpenedBefore = false;
  long m_nBufferFrames = 0;
  long m_nPeriodFrames = 0;  // the room that wakes a wait
  bool m_bFull = false;      // the last write filled the buffer
  std::atomic<unsigned long> m_nUnderruns{0};
  unsigned long m_nRecoveries = 0;
};
