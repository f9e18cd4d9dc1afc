// kest's own options, read before Qt starts so that none of them needs a display: --help,
// --version, and an error for an option that is neither the program's nor Qt's. Every other
// argument is left to Qt and to the framework, which opens the file named.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct ProgramOptions {
  enum Kind { Run, Help, Version, UnknownOption } kind = Run;
  std::string unknownOption;  // as given, for UnknownOption
};

// The first of -h/--help, --version or an unknown option decides; "--" ends the options, and
// the value of a Qt option that takes one is never read as an option.
ProgramOptions ReadProgramOptions(const std::vector<std::string>& args);

// Answers Help and Version on standard output (exit status 0), an unknown option on standard
// error with the usage hint (exit status 2).
int AnswerProgramOptions(const ProgramOptions& options, std::ostream& out, std::ostream& err);

// The first line of the help, and the name and version that --version prints.
extern const char* const kKestUsageLine;
std::string KestVersionLine();
