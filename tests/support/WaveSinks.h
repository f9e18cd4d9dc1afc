// WaveSinks: while alive, every device that waveOutOpen opens plays into a new memory sink,
// or, after Refuse, fails to open with the chosen error. It keeps the tape of each sink.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "tests/support/MemoryWaveSink.h"

class WaveSinks {
 public:
  // A sink that plays dSpeed times as fast as the stream's own rate, from a 50 ms buffer.
  explicit WaveSinks(double dSpeed = 1.0);
  ~WaveSinks();
  WaveSinks(const WaveSinks&) = delete;
  WaveSinks& operator=(const WaveSinks&) = delete;

  // Later opens fail with this result.
  void Refuse(MMRESULT result) { m_refusal = result; }
  // Later sinks go away, as a stopped sound server does, after taking this many frames, and
  // then refuse this many opens before they are back.
  void VanishAfter(long long nFrames, int nRefusedReopens = 0) {
    m_nVanishAfter = nFrames;
    m_nRefusedReopens = nRefusedReopens;
  }
  // Later sinks cannot say how far they have played before they are given frames.
  void KnowNoPositionBeforeData() { m_bNoPositionBeforeData = true; }

  // Backends made so far (refused ones included).
  int Made() const { return m_nMade; }
  // Sinks opened so far, oldest first.
  int Count() const { return static_cast<int>(m_tapes.size()); }
  std::vector<short> Samples(int nSink) const;
  int Drops(int nSink) const;
  unsigned long Underruns(int nSink) const;
  bool Closed(int nSink) const;
  // Where on the tape each opening of the sink began, in samples.
  std::vector<std::size_t> OpenedAt(int nSink) const;
  std::vector<MemoryWaveSink::Tape::Clock::time_point> OpenAttempts(int nSink) const;
  WaveStreamName StreamName(int nSink) const;

 private:
  const double m_dSpeed;
  MMRESULT m_refusal = MMSYSERR_NOERROR;
  long long m_nVanishAfter = -1;
  int m_nRefusedReopens = 0;
  bool m_bNoPositionBeforeData = false;
  // What fn returns from one sink's tape, read under its lock.
  template <typename Fn>
  auto Read(int nSink, Fn fn) const {
    const MemoryWaveSink::Tape& tape = *m_tapes.at(nSink);
    std::lock_guard lock(tape.mutex);
    return fn(tape);
  }

  int m_nMade = 0;
  std::vector<std::shared_ptr<MemoryWaveSink::Tape>> m_tapes;
};
