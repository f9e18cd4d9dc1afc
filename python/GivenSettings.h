// Settings values from Python objects, checked as the settings dialog checks them on OK. Each
// int given keeps its digits, so that a refusal echoes the value as it was written.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "python/Arguments.h"
#include "settings/SettingsValues.h"

struct GivenValues {
  explicit GivenValues(const SettingsValues& v) : values(v) {}

  SettingsValues values;
  // The digits of the ints given, field by field (point 1 first); empty for other numbers.
  std::string enable[kPoints];
  std::string freq[kPoints];
  std::string gainDb[kPoints];
  std::string waveFreq, waveDuty, waveRise, waveFall;
};

// Point n's flag, frequency and gain, each left as it is where None is given.
void PutPoint(GivenValues& g, int nPoint, pybind11::handle enable, pybind11::handle freq,
              pybind11::handle gain, const Where (&where)[3]);
// The source's frequency, duty, rise and fall, each left as it is where None is given.
void PutWave(GivenValues& g, pybind11::handle freq, pybind11::handle duty, pybind11::handle rise,
             pybind11::handle fall, const Where (&where)[4]);

// A new window's values with the sequences given put in: points, five (enable, freq_hz,
// gain_db), and wave, (freq_hz, duty, rise, fall), each may be None.
GivenValues ValuesFrom(pybind11::handle points, pybind11::handle wave, const char* function);

// The values, or ValueError naming the first field that the dialog refuses, the value as given
// and what the field allows.
SettingsValues Checked(const GivenValues& g);
void CheckAsTheDialog(const SettingsValues& values);

// A new window's values.
SettingsValues NewWindowValues();
