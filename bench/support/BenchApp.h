// Runs the registered benchmarks inside the real application under Qt's offscreen platform,
// with the settings in a temporary directory, as the tests run it.
#pragma once

#include <functional>

// Starts the application, calls prepare (false aborts with exit code 1), runs the benchmarks
// that the command line selects, and closes the application again.
int RunBenchmarksInApp(int argc, char** argv, const std::function<bool()>& prepare = {});
