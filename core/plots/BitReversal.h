// The index permutation of the 2048-point FFT: bit b of an 11-bit index becomes bit 10 - b.
#pragma once

constexpr int BitReversed11(int i) {
  int c = i;
  int a = 2048;
  int j = 0;
  for (int bit = 0; bit < 11; ++bit) {
    a = a / 2;
    j = j + a * (c % 2);
    c = c / 2;
  }
  return j;
}
