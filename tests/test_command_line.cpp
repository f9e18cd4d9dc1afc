// kest's own options, read before Qt: what each command line asks for, Qt's options and their
// values passed over, and "--" ending the options.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct Case {
  std::vector<std::string> args;
  ProgramOptions::Kind kind;
  std::string unknownOption;
};

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) text += "[" + a + "]";
  return text;
}

}  // namespace

TEST(CommandLine, WhatEachCommandLineAsksFor) {
  using K = ProgramOptions::Kind;
  const Case cases[] = {
      {{}, K::Run, ""},
      {{"some.kst"}, K::Run, ""},
      {{"-"}, K::Run, ""},
      {{"--help"}, K::Help, ""},
      {{"-h"}, K::Help, ""},
      {{"--version"}, K::Version, ""},
      {{"some.kst", "--version"}, K::Version, ""},
      // The first that decides wins.
      {{"--version", "--help"}, K::Version, ""},
      {{"--help", "--bogus"}, K::Help, ""},
      {{"--bogus", "--help"}, K::UnknownOption, "--bogus"},
      {{"-x"}, K::UnknownOption, "-x"},
      {{"--help=1"}, K::UnknownOption, "--help=1"},
      {{"-help"}, K::UnknownOption, "-help"},
      // After "--" everything is a file, however it is named.
      {{"--", "--help"}, K::Run, ""},
      {{"--", "--bogus", "-x"}, K::Run, ""},
      {{"./--help"}, K::Run, ""},
      // Qt's options, with one dash or two, and their values, which are never options.
      {{"-platform", "xcb", "some.kst"}, K::Run, ""},
      {{"--platform", "offscreen"}, K::Run, ""},
      {{"-display", ":1", "-style", "Fusion", "-reverse"}, K::Run, ""},
      {{"-style=Fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:1234"}, K::Run, ""},
      {{"-qwindowtitle", "--help"}, K::Run, ""},
      {{"-session", "-x", "--widgetcount", "-nograb"}, K::Run, ""},
      {{"-display", ":1", "--version"}, K::Version, ""},
      // Qt takes no -name=value of these, nor an option with its value missing.
      {{"-platform=xcb"}, K::UnknownOption, "-platform=xcb"},
      {{"some.kst", "-style"}, K::UnknownOption, "-style"},
      {{"-reverse=1"}, K::UnknownOption, "-reverse=1"},
  };
  for (const Case& c : cases) {
    const ProgramOptions options = ReadProgramOptions(c.args);
    EXPECT_EQ(options.kind, c.kind) << Joined(c.args);
    EXPECT_EQ(options.unknownOption, c.unknownOption) << Joined(c.args);
  }
}

TEST(CommandLine, AnswersOnTheirOwnStreamsWithTheirExitStatus) {
  struct Answer {
    ProgramOptions options;
    int status;
    std::string firstOut;
    std::string firstErr;
  };
  const Answer answers[] = {
      {{ProgramOptions::Help, {}}, 0, kKestUsageLine, ""},
      {{ProgramOptions::Version, {}}, 0, "kest " KEST_VERSION, ""},
      {{ProgramOptions::UnknownOption, "--bogus"}, 2, "", "kest: unknown option --bogus"},
      // Quoted as the shell reads it back, with no escape sequence left for the terminal.
      {{ProgramOptions::UnknownOption, "--\x1b[2J"},
       2,
       "",
       "kest: unknown option '--'$'\\033''[2J'"},
  };
  for (const Answer& a : answers) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(AnswerProgramOptions(a.options, out, err), a.status);
    std::string firstOut;
    std::string firstErr;
    std::getline(std::istringstream(out.str()), firstOut);
    std::getline(std::istringstream(err.str()), firstErr);
    EXPECT_EQ(firstOut, a.firstOut);
    EXPECT_EQ(firstErr, a.firstErr);
  }
  // The error ends with the way to the help.
  std::ostringstream out;
  std::ostringstream err;
  AnswerProgramOptions({ProgramOptions::UnknownOption, "-x"}, out, err);
  EXPECT_NE(err.str().find("\nTry 'kest --help' for more.\n"), std::string::npos) << err.str();
}
