// kest's options, and the options of Qt that QApplication takes out of the arguments itself.
#include "app/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/base/QuotedName.h"
#include "platform/framework/resources/Resources.h"

// Sorts the arguments into a request for help, for the version, an unknown option or a normal run,
// and prints the answer to the first three. ReadProgramOptions only classifies and prints nothing;
// main passes its result to AnswerProgramOptions unless the kind is Run. Qt's options are
// recognised here only to be skipped, so a Qt option absent from the tables below is refused
// before QApplication sees it.
const char* const kKestUsageLine = "usage: kest [OPTION]... [FILE]";

namespace {

// Qt 6's options, each also written with two dashes. The first take the next argument as their
// value (the last two of them also as -name=value); the others are flags.
constexpr std::string_view kQtValued[] = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qwindowgeometry",
                                          "geometry",
                                          "qwindowicon",
                                          "icon",
                                          "qwindowtitle",
                                          "title",
                                          "session",
                                          "display",
                                          "name",
                                          "visual",
                                          "style",
                                          "stylesheet"};
// qmljsdebugger is in this table alone, so it passes only with an equals sign; a bare
// -qmljsdebugger is an unknown option.
constexpr std::string_view kQtValuedWithEquals[] = {"style", "stylesheet", "qmljsdebugger"};
constexpr std::string_view kQtFlags[] = {"reverse",     "widgetcount", "nograb", "dograb",
                                         "testability", "qdebug",      "qdevel"};

template <std::size_t N>
bool OneOf(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The name of an option without its dashes: "-x" and "--x" alike.
std::string_view OptionName(std::string_view arg) {
  // Needs an argument that starts with a dash, which the caller has checked. At most two dashes
  // go: "---style" becomes "-style" and matches no table.
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  return arg;
}

}  // namespace

ProgramOptions ReadProgramOptions(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    // A lone "-" or an empty argument counts as a file name, not as an option.
    if (arg.size() < 2 || arg[0] != '-') continue;
    if (arg == "-h" || arg == "--help") return {ProgramOptions::Help, {}};
    if (arg == "--version") return {ProgramOptions::Version, {}};
    const std::string_view name = OptionName(arg);
    if (OneOf(kQtFlags, name)) continue;
    // A valued option in last place has nothing to take, so it falls through and is reported as
    // unknown.
    if (OneOf(kQtValued, name) && i + 1 < args.size()) {
      // Steps over the value: in "-title --help" the second word is a title and prints no help.
      ++i;
      continue;
    }
    const auto eq = name.find('=');
    // For "-style=fusion" the equals sign is at 5 and the first five characters give "style".
    // "-platform=x" is refused, as platform is not in this table.
    if (eq != std::string_view::npos && OneOf(kQtValuedWithEquals, name.substr(0, eq))) continue;
    return {ProgramOptions::UnknownOption, arg};
  }
  return {};
}

std::string KestVersionLine() {
  const WORD* v = AfxVersionResource().productVersion;
  return "kest " + std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) +
         "." + std::to_string(v[3]);
}

int AnswerProgramOptions(const ProgramOptions& options, std::ostream& out, std::ostream& err) {
  switch (options.kind) {
    case ProgramOptions::Help:
      // The raw string begins with a line break, which ends the usage line.
      out << kKestUsageLine << R"(
Hear and see a chain of up to five resonances. Each window is a simulator of its own: every
enabled point (a peak frequency in Hz and a peak height in dB) becomes a second-order low-pass
section, a sine drives the cascade and plays on the sound card, and the window plots the
frequency response, the next 4000 samples or the spectrum of the chain.

With no FILE, kest starts with one new window; with a FILE, with that file open (its content
is not read: every window starts from the defaults).

Options:
  -h, --help     print this help and exit
  --version      print the name and version and exit
  --             end the options: what follows is a file name (as is ./-name)
Qt's own options work as in every Qt program: -platform NAME, -display DISPLAY,
-style STYLE, -reverse and the others.

Settings: the four most recent files, in $XDG_CONFIG_HOME/Kest.ini (~/.config/Kest.ini when
XDG_CONFIG_HOME is not set). The manual: man kest; without a window: kest-render --help.
)";
      return 0;
    case ProgramOptions::Version:
      out << KestVersionLine() << "\n";
      return 0;
    case ProgramOptions::UnknownOption:
      err << "kest: unknown option " << QuotedName(options.unknownOption) << "\n"
          << kKestUsageLine << "\nTry 'kest --help' for more.\n";
      return 2;
    // Writes nothing; main starts the application itself for this kind.
    case ProgramOptions::Run:
      break;
  }
  return 0;
}
