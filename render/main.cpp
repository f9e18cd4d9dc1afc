// kest-render: the simulator of a new Kest window without the window.
#include <iostream>
#include <string>
#include <vector>

#include "render/OutputFile.h"
#include "render/PictureModule.h"
#include "render/Render.h"
#include "render/RenderOptions.h"

// Turns the arguments into options and hands them to RunRender, whose result becomes the exit
// status. A UsageError ends the run with status 2 and its message on standard error. Help wins
// over version, and both return before any rendering.
int main(int argc, char** argv) {
  OutputFile::KeepStandardStreams();
  RenderOptions options;
  try {
    options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "kest-render: " << e.what() << "\n"
              << kUsageLine << "\nTry 'kest-render --help' for more.\n";
    return 2;
  }
  if (options.help) {
    std::cout << HelpText();
    return 0;
  }
  if (options.version) {
    std::cout << "kest-render " << KEST_VERSION << "\n";
    return 0;
  }
  return RunRender(options, DrawWithPictureModule, std::cerr);
}
