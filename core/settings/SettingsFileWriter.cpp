// Writing a settings file.
#include "settings/SettingsFileWriter.h"

#include "platform/base/NumberText.h"

std::string SettingsFileText(const SettingsValues& v) {
  std::string out;
  for (int n = 1; n <= kPoints; ++n) {
    out += "[Point" + std::to_string(n) + "]\n";
    out += "Enable=" + std::to_string(v.enable[n - 1]) + "\n";
    out += "Freq=" + FormatDouble(v.freq[n - 1]) + "\n";
    out += "Gain=" + FormatDouble(v.gainDb[n - 1]) + "\n";
  }
  out += "[Wave]\n";
  out += "Freq=" + FormatDouble(v.waveFreq) + "\n";
  out += "Duty=" + FormatDouble(v.waveDuty) + "\n";
  out += "Rise=" + FormatDouble(v.waveRise) + "\n";
  out += "Fall=" + FormatDouble(v.waveFall) + "\n";
  return out;
}
