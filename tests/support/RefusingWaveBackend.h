// RefusingWaveBackend: a wave backend for tests that fails to open with a chosen error, as a
// missing device or one that refuses the format does.
#pragma once

#include "platform/waveout/WaveBackend.h"

class RefusingWaveBackend : public WaveBackend {
 public:
  explicit RefusingWaveBackend(MMRESULT result) : m_result(result) {}
  MMRESULT Open(const WAVEFORMATEX&, const WaveStreamName&) override { return m_result; }
  void Close() override {}
  long Write(const char*, long) override { return -1; }
  bool WaitForRoom(int, int) override { return false; }
  bool HasRoom(long) const override { return true; }
  long Queued() override { return -1; }
  void Drop() override {}
  unsigned long Underruns() const override { return 0; }

 private:
  MMRESULT m_result;
};
