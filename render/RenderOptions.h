// The command line of kest-render: kest-render [options] [SETTINGS].
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "plots/PlotKind.h"

// The narrowest and widest pictures: below 3 pixels the canvas is 0 pixels high, and the
// widest, 8192 x 3840, keeps the memory for drawing it within half a gigabyte.
inline constexpr int kMinPictureWidth = 3;
inline constexpr int kMaxPictureWidth = 8192;
inline constexpr int kDefaultPictureWidth = 640;

struct RenderOptions {
  bool help = false;
  bool version = false;
  std::string settings;  // "-" for standard input; empty: a new window's settings
  std::string wav;       // each output: a path, "-" for standard output, empty if not asked
  std::int64_t blocks = 0;
  std::string response;
  std::string waveform;
  std::string spectrum;
  std::string coefficients;
  std::string png;
  PlotKind plot = PlotKind::Response;
  int width = kDefaultPictureWidth;

  // The outputs asked for, in the order of the options above.
  std::vector<std::string> Outputs() const;
};

// A command line that cannot be run: what is wrong, in words for the user.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Options may come in any order, as "--name value" or "--name=value"; "--" ends them. Throws
// UsageError for an unknown option, a missing or bad value, an option given twice and options
// that make no sense together.
RenderOptions ParseCommandLine(const std::vector<std::string>& args);

// The most seconds that --seconds takes: their whole blocks fill the largest WAV file.
double MaxWavSeconds();

// The usage line, and the whole help text.
extern const char* const kUsageLine;
std::string HelpText();
