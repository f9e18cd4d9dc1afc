// The options, their values and the rules between them.
#include "render/RenderOptions.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <tuple>

#include "platform/base/AtomicFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/QuotedName.h"
#include "render/WavFile.h"

// Turns the argument list into a RenderOptions or throws UsageError. The loop in ParseCommandLine
// only collects: paths go straight into the options, while the other values stay as text in a
// Given. After the loop come the rules between options, which need the whole command line whatever
// its order, and then the conversions with their range checks. The test for two outputs to one
// file runs last and looks at the file system. Sound lengths are counted in whole blocks, so
// seconds are rounded up to blocks before they are compared with the limit.
const char* const kUsageLine = "usage: kest-render [options] [SETTINGS]";

namespace {

// Values as text until the loop is done, since whether one is allowed depends on options that may
// follow it. An unset member means not given, which differs from the empty text of "--blocks=".
struct Given {
  std::optional<std::string> blocks;
  std::optional<std::string> seconds;
  std::optional<std::string> plot;
  std::optional<std::string> width;
};

// Nothing unless the whole text is one number that fits 64 bits: "12x" stops at the x and is
// refused, and so are a leading space or plus sign. "-5" does parse, so callers check the range.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
  std::int64_t v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return v;
}

// Whole blocks, the last one whole too; beyond the most blocks, one more than those.
std::int64_t BlocksOfSeconds(double seconds) {
  // With blocks of 4000 samples, 1 second is 44100 / 4000 = 11.025, which becomes 12 blocks or
  // 48000 samples.
  const double blocks = std::ceil(seconds * 44100.0 / kBlockSamples);
  // Compared as a double before the cast, because converting a double beyond the range of int64 is
  // undefined. The one extra block is enough for callers to see that the limit is passed.
  return blocks > static_cast<double>(kMaxWavBlocks) ? kMaxWavBlocks + 1
                                                     : static_cast<std::int64_t>(blocks);
}

// One of the two must be given, or the seconds branch reads an unset optional; ParseCommandLine
// checks this before it calls.
std::int64_t BlocksOf(const Given& given) {
  const std::string max = std::to_string(kMaxWavBlocks);
  if (given.blocks) {
    const auto n = WholeNumber(*given.blocks);
    if (!n || *n < 0 || *n > kMaxWavBlocks) {
      throw UsageError("--blocks " + QuotedName(*given.blocks) +
                       ": a whole number of blocks from 0 to " + max +
                       " (a WAV file holds no more)");
    }
    return *n;
  }
  const std::optional<double> seconds = ParseDouble(*given.seconds);
  // The limit is tested on the rounded blocks, so both options accept exactly the same lengths.
  if (!seconds || *seconds < 0.0 || BlocksOfSeconds(*seconds) > kMaxWavBlocks) {
    throw UsageError("--seconds " + QuotedName(*given.seconds) +
                     ": a number of seconds from 0 to " + FormatDouble(MaxWavSeconds()) +
                     " (a WAV file holds no more)");
  }
  return BlocksOfSeconds(*seconds);
}

PlotKind PlotOf(const std::string& name) {
  if (name == "response") return PlotKind::Response;
  if (name == "waveform") return PlotKind::Wave;
  if (name == "spectrum") return PlotKind::Spectrum;
  throw UsageError("--plot " + QuotedName(name) + ": response, waveform or spectrum");
}

// The range is checked on the 64-bit number, so a huge width cannot wrap into range in the cast to
// int. The picture's height is width * 300 / 640 in whole numbers: 3 gives 1, but 2 gives 0.
int WidthOf(const std::string& text) {
  const auto w = WholeNumber(text);
  if (!w || *w < kMinPictureWidth || *w > kMaxPictureWidth) {
    throw UsageError("--width " + QuotedName(text) + ": a whole number of pixels from " +
                     std::to_string(kMinPictureWidth) + " to " + std::to_string(kMaxPictureWidth) +
                     " (a view narrower than 3 pixels shows a canvas 0 pixels high)");
  }
  return static_cast<int>(*w);
}

// What a path writes, however it is spelt: the file its links lead to, or for a file not yet
// there, its folder and name. Nothing for a path that cannot be resolved (its open fails).
std::optional<std::tuple<dev_t, ino_t, std::string>> FileWritten(const std::string& path) {
  std::string target;
  if (path == "-" || ResolveLinks(path, &target) != 0) return std::nullopt;
  struct stat st {};
  // Device and inode identify an existing file, so two hard links to it compare equal as well. The
  // empty name keeps this result apart from that of a file not yet there.
  if (stat(target.c_str(), &st) == 0) return std::make_tuple(st.st_dev, st.st_ino, std::string());
  // For "out/a.csv" the folder is "out/" and the name "a.csv". Without a slash the folder is "."
  // and npos + 1 wraps to 0, so the name below is the whole target.
  const auto slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  if (stat(dir.c_str(), &st) != 0) return std::nullopt;
  return std::make_tuple(st.st_dev, st.st_ino, target.substr(slash + 1));
}

// Two outputs must not name one file: the second would silently replace the first.
void CheckDistinct(const std::vector<std::string>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      // "./a.csv" and "a.csv" are equal by spelling alone. This comparison is also what finds "-"
      // given twice, for which FileWritten returns nothing.
      const auto a = std::filesystem::path(outputs[i]).lexically_normal();
      const auto b = std::filesystem::path(outputs[j]).lexically_normal();
      if (a != b) {
        const auto file = FileWritten(outputs[i]);
        // Two empty optionals compare equal, so without the first test two paths that cannot be
        // resolved would count as one file.
        if (!file || file != FileWritten(outputs[j])) continue;
      }
      if (outputs[i] == "-") throw UsageError("two outputs to standard output (-)");
      throw UsageError("two outputs to the same file " + QuotedName(outputs[i]) +
                       (a == b ? std::string() : " (as " + QuotedName(outputs[j]) + ")"));
    }
  }
}

}  // namespace

// The division may round up to a value that needs one block more than the limit. Stepping down one
// double at a time ends at a length that BlocksOf accepts, which is the one its message names.
double MaxWavSeconds() {
  double seconds = static_cast<double>(kMaxWavBlocks * kBlockSamples) / 44100.0;
  while (BlocksOfSeconds(seconds) > kMaxWavBlocks) seconds = std::nextafter(seconds, 0.0);
  return seconds;
}

// An empty path means the output was not asked for.
std::vector<std::string> RenderOptions::Outputs() const {
  std::vector<std::string> outputs;
  for (const std::string* o : {&wav, &response, &waveform, &spectrum, &coefficients, &png}) {
    if (!o->empty()) outputs.push_back(*o);
  }
  return outputs;
}

RenderOptions ParseCommandLine(const std::vector<std::string>& args) {
  RenderOptions options;
  Given given;
  std::vector<std::string> operands;
  // clang-format off
  const struct {
    const char* name;
    // Each row sets exactly one of path and value and leaves the other null; the code after the
    // lookup tests path alone to tell which to use.
    std::string* path;
    std::optional<std::string>* value;
  } valued[] = {
      {"--wav", &options.wav, nullptr},           {"--blocks", nullptr, &given.blocks},
      {"--seconds", nullptr, &given.seconds},     {"--response", &options.response, nullptr},
      {"--waveform", &options.waveform, nullptr}, {"--spectrum", &options.spectrum, nullptr},
      {"--coefficients", &options.coefficients, nullptr},
      {"--png", &options.png, nullptr},           {"--plot", nullptr, &given.plot},
      {"--width", nullptr, &given.width},
  };
  // clang-format on
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // What follows is taken as operands even with a leading dash, so "-- -x.ini" names the
      // settings file -x.ini.
      operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    // A lone "-" is an operand, standard input, and not an option.
    if (arg.size() < 2 || arg[0] != '-' || arg == "-") {
      operands.push_back(arg);
      continue;
    }
    const auto eq = arg.find('=');
    // Without an equals sign eq is npos and the name is the whole argument. Only the first one
    // splits: "--wav=a=b.wav" names the file a=b.wav.
    const std::string name = arg.substr(0, eq);
    const auto option = std::find_if(std::begin(valued), std::end(valued),
                                     [&](const auto& o) { return name == o.name; });
    if (option == std::end(valued)) throw UsageError("unknown option " + QuotedName(name));
    std::string value;
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, which lets "--wav -" work; "--wav
      // --png" likewise names a file --png. The increment keeps the loop from reading it again as
      // an option.
      value = args[++i];
    } else {
      throw UsageError(name + " needs a value");
    }
    // A non-empty path can stand for "already given" because an empty one is refused below. The
    // other values may be empty text, so they need has_value.
    const bool twice =
        option->path != nullptr ? !option->path->empty() : option->value->has_value();
    if (twice) throw UsageError(name + " is given twice");
    if (option->path != nullptr) {
      if (value.empty()) throw UsageError(name + " needs a file name (- for standard output)");
      *option->path = value;
    } else {
      *option->value = value;
    }
  }
  // Before the rules, so "--help --plot wave" still gives help, though an unknown option or a
  // missing value has already thrown. The blocks, plot, width and settings are not filled in on
  // this return.
  if (options.help || options.version) return options;

  if (operands.size() > 1)
    throw UsageError("more than one settings file: " + QuotedName(operands[1]));
  if (!operands.empty()) options.settings = operands[0];

  if (given.blocks && given.seconds) throw UsageError("--blocks and --seconds together");
  if (options.wav.empty() && (given.blocks || given.seconds)) {
    throw UsageError(std::string(given.blocks ? "--blocks" : "--seconds") + " without --wav");
  }
  if (!options.wav.empty()) {
    if (!given.blocks && !given.seconds) throw UsageError("--wav needs --blocks or --seconds");
    options.blocks = BlocksOf(given);
  }
  if (options.png.empty() && (given.plot || given.width)) {
    throw UsageError(std::string(given.plot ? "--plot" : "--width") + " without --png");
  }
  if (!options.png.empty()) {
    if (!given.plot) throw UsageError("--png needs --plot response, waveform or spectrum");
    options.plot = PlotOf(*given.plot);
    // Without --width the default in options stays.
    if (given.width) options.width = WidthOf(*given.width);
  }
  // A settings file alone is enough: that run only checks it.
  if (options.settings.empty() && options.Outputs().empty()) {
    throw UsageError("nothing to do: name an output, or a settings file to check");
  }
  CheckDistinct(options.Outputs());
  return options;
}

// The limits in this text, such as 4000 samples and widths 3 to 8192, are typed out and do not
// follow the constants, so a change to one needs a change here.
std::string HelpText() {
  return std::string(kUsageLine) + R"(
The simulator of a new Kest window without the window: its sound as a WAV file, its plots as
CSV tables or as the picture the window shows, and its sections' coefficients.

SETTINGS is an INI file (- reads standard input) whose values are taken as the settings
dialog takes them on OK; every key is optional and what is missing keeps a new window's value:
  [Point1]          Point1 to Point5
  Enable=1          0 or 1
  Freq=1000         0 to 10000 (Hz)
  Gain=10           -50 to 50 (dB)
  [Wave]
  Freq=1000         0 to 10000 (Hz)
  Duty=50           0 to 100 (%); Rise and Fall likewise

Outputs (any together; - writes to standard output):
  --wav FILE              the sound that 実行(&R) plays, PCM 16-bit mono 44100 Hz, with
    --blocks N            its first N blocks of 4000 samples, or
    --seconds S           S seconds, rounded up to whole blocks
  --response FILE.csv     frequency_hz,level_db,x,y
  --waveform FILE.csv     index,sample,x,y
  --spectrum FILE.csv     bin,frequency_hz,level_db,x,y
  --coefficients FILE.csv point,peak_hz,gain_db,gain,inv_q,f0_hz,omega_44100,omega_40960,
                          b0,b1,b2,a1,a2 (the direct-form biquad at 44100 Hz, a0 = 1)
  --png FILE              the picture of a view after a plot command, with
    --plot KIND           response, waveform or spectrum
    --width W             client width in pixels, 3 to 8192 (default 640); the picture is
                          W x W*300/640
  --help, --version

With no output, the settings file is only checked. Files are written whole or not at all,
through symbolic links, keeping their mode and owner: every new file is complete and synced
before all of them take their old files' places at once, and standard output and devices,
where nothing can be taken back, are written last, so that an output that fails, Ctrl+C,
SIGTERM or SIGHUP leaves every file as it was. A file is replaced only where you could open it
for writing; a file with other hard links is refused, since a new file would part it from them.
Exit status: 0 done; 1 an output could not be written; 2 a bad command line, or a
settings file that is bad or cannot be read (nothing is written then).
)";
}
