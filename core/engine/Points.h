// The five resonance points: their numbering, and where a simulator keeps their values. The
// entered values and the linear gain are stored point 5 first, the section coefficients and
// states point 1 first, as CKestView's members are.
#pragma once

inline constexpr int kPoints = 5;

// Array index of point n (1 to 5) in an array that holds point 1 first.
constexpr int P1First(int nPoint) { return nPoint - 1; }
// Array index of point n (1 to 5) in an array that holds point 5 first.
constexpr int P5First(int nPoint) { return kPoints - nPoint; }

// The per-point arrays of one simulator, kPoints values each; the core reads and writes the
// caller's arrays through these and keeps nothing of its own.
struct PointArrays {
  int* enable;       // point 5 first: 1 means enabled
  double* freq;      // point 5 first: peak frequency in Hz, as entered
  double* gainDb;    // point 5 first: peak gain in dB, as entered
  double* gain;      // point 5 first: linear peak gain
  double* invQ;      // point 1 first: 1/q of the section
  double* omega;     // point 1 first: natural angular frequency per sample at 44100/s
  double* omegaFft;  // point 1 first: natural angular frequency per sample at 40960/s
  double* stateX;    // point 1 first: first state value of the section
  double* stateY;    // point 1 first: second state value, the section's output
};

// The per-point arrays of a simulator that keeps them under CKestView's member names.
template <class Simulator>
PointArrays PointArraysOf(Simulator& s) {
  return PointArrays{s.m_bPointEnable,   s.m_dPointFreq, s.m_dPointGainDb,
                     s.m_dPointGain,     s.m_dPointInvQ, s.m_dPointOmega,
                     s.m_dPointOmegaFft, s.m_dStateX,    s.m_dStateY};
}
