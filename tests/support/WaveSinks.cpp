// WaveSinks: the factory that makes the test sinks.
#include "tests/support/WaveSinks.h"

#include <cstring>

#include "tests/support/RefusingWaveBackend.h"

namespace {

// Frames in a sink's buffer: 50 ms at 44100/s, less than a block, as the ALSA backend's
// 90 ms buffer is.
constexpr long kBufferFrames = 2205;
// Frames per second at normal speed. A speed of 2 makes 88200, at which the 2205-frame buffer
// holds 25 ms instead of 50.
constexpr double kStreamRate = 44100.0;

}  // namespace

// The factory keeps a pointer to this object, so the object must stay where it is for as long as
// the factory is set.
WaveSinks::WaveSinks(double dSpeed) : m_dSpeed(dSpeed) {
  SetWaveBackendFactory([this]() -> std::unique_ptr<WaveBackend> {
    ++m_nMade;
    // A refused backend gets no tape, so Made() can exceed Count(), and sink numbers count only
    // the sinks that opened.
    if (m_refusal != MMSYSERR_NOERROR) return std::make_unique<RefusingWaveBackend>(m_refusal);
    m_tapes.push_back(std::make_shared<MemoryWaveSink::Tape>());
    // The settings are copied when the sink is made, so changing them later leaves existing sinks
    // as they were.
    m_tapes.back()->nVanishAfter = m_nVanishAfter;
    m_tapes.back()->nRefusedReopens = m_nRefusedReopens;
    m_tapes.back()->bNoPositionBeforeData = m_bNoPositionBeforeData;
    // The tape is shared with the sink, so a test can still read it after the backend is
    // destroyed.
    return std::make_unique<MemoryWaveSink>(m_tapes.back(), kStreamRate * m_dSpeed, kBufferFrames);
  });
}

WaveSinks::~WaveSinks() { SetWaveBackendFactory(nullptr); }

std::vector<short> WaveSinks::Samples(int nSink) const {
  return Read(nSink, [](const MemoryWaveSink::Tape& tape) {
    // The division rounds down, so an odd last byte is left out.
    std::vector<short> samples(tape.bytes.size() / sizeof(short));
    // An empty tape has no data pointer to copy from.
    if (!samples.empty()) {
      std::memcpy(samples.data(), tape.bytes.data(), samples.size() * sizeof(short));
    }
    return samples;
  });
}

int WaveSinks::Drops(int nSink) const {
  return Read(nSink, [](const MemoryWaveSink::Tape& tape) { return tape.nDrops; });
}

unsigned long WaveSinks::Underruns(int nSink) const {
  return Read(nSink, [](const MemoryWaveSink::Tape& tape) { return tape.nUnderruns; });
}

bool WaveSinks::Closed(int nSink) const {
  return Read(nSink, [](const MemoryWaveSink::Tape& tape) { return tape.bClosed; });
}

std::vector<std::size_t> WaveSinks::OpenedAt(int nSink) const {
  return Read(nSink, [](const MemoryWaveSink::Tape& tape) {
    std::vector<std::size_t> samples;
    // The tape counts bytes: an opening at byte 400 is reported as sample 200.
    for (std::size_t nByte : tape.openedAt) samples.push_back(nByte / sizeof(short));
    return samples;
  });
}

std::vector<MemoryWaveSink::Tape::Clock::time_point> WaveSinks::OpenAttempts(int nSink) const {
  return Read(nSink, [](const MemoryWaveSink::Tape& tape) { return tape.openAttempts; });
}

WaveStreamName WaveSinks::StreamName(int nSink) const {
  return Read(nSink, [](const MemoryWaveSink::Tape& tape) { return tape.name; });
}
