// Writing a settings file.
#include "settings/SettingsFileWriter.h"

#include <cstdint>
#include <cstring>

#include "engine/SimulatorState.h"
#include "platform/base/NumberText.h"

namespace {

// With memcpy, not std::bit_cast, which emscripten's C++ library lacks.
bool SameBits(double a, double b) {
  std::uint64_t bitsA = 0;
  std::uint64_t bitsB = 0;
  std::memcpy(&bitsA, &a, sizeof a);
  std::memcpy(&bitsB, &b, sizeof b);
  return bitsA == bitsB;
}

}  // namespace

std::string SettingsFileText(const SettingsValues& v) {
  const SettingsValues newWindow = SettingsOf(SimulatorState());
  std::string out;
  for (int n = 1; n <= kPoints; ++n) {
    const int i = n - 1;
    out += "[Point" + std::to_string(n) + "]\n";
    out += "Enable=" + std::to_string(v.enable[i]) + "\n";
    // A disabled point with a new window's values reads back the same without them, and
    // kest-render then has nothing to note about values that are not used.
    if (v.enable[i] != 1 && SameBits(v.freq[i], newWindow.freq[i]) &&
        SameBits(v.gainDb[i], newWindow.gainDb[i])) {
      continue;
    }
    out += "Freq=" + FormatDouble(v.freq[i]) + "\n";
    out += "Gain=" + FormatDouble(v.gainDb[i]) + "\n";
  }
  out += "[Wave]\n";
  out += "Freq=" + FormatDouble(v.waveFreq) + "\n";
  out += "Duty=" + FormatDouble(v.waveDuty) + "\n";
  out += "Rise=" + FormatDouble(v.waveRise) + "\n";
  out += "Fall=" + FormatDouble(v.waveFall) + "\n";
  return out;
}
