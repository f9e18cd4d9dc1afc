// The source of the sound: a sine of amplitude 10000 at a fixed frequency, sampled at 44100/s.
// It keeps its phase by value; the caller takes it back with Phase() to continue later.
#pragma once

#include <cmath>

class SineSource {
 public:
  // waveFreq in Hz; phase in radians, that of the next sample.
  SineSource(double waveFreq, double phase)
      : m_twoPi(std::atan(1.0) * 8.0), m_delta(std::atan(1.0) * waveFreq * 8.0), m_phase(phase) {}

  // The next sample, taken at the phase before the advance. The phase wraps once it is more
  // than 2 pi, so a phase of exactly 2 pi stays.
  double Tick() {
    const double u = std::sin(m_phase) * 10000.0;
    m_phase = m_delta / 44100.0 + m_phase;
    if (m_phase / m_twoPi > 1.0) m_phase = m_phase - m_twoPi;
    return u;
  }

  double Phase() const { return m_phase; }

 private:
  double m_twoPi;
  double m_delta;  // 2 pi times the frequency: the phase advances by m_delta / 44100 a sample
  double m_phase;
};
