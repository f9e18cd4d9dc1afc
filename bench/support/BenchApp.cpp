// The application around the benchmarks.
#include "bench/support/BenchApp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "app/KestApp.h"
#include "platform/framework/app/QtSetup.h"
#include "platform/framework/window/Wnd.h"

// Sets the environment first, because Qt picks its platform when QApplication is constructed, then
// starts theApp, runs the benchmarks and closes the main window. No application event loop is
// started here, so pending events are processed by hand after start-up and after WM_CLOSE.
int RunBenchmarksInApp(int argc, char** argv, const std::function<bool()>& prepare) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Declared before app, so the directory outlives it and is removed last.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  QApplication app(argc, argv);
  AfxSetUpQt(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!theApp.InitApplication() || !theApp.InitInstance()) return 1;
  QApplication::processEvents();
  if (prepare && !prepare()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (theApp.m_pMainWnd != nullptr) theApp.m_pMainWnd->SendMessage(WM_CLOSE);
  QApplication::processEvents();
  theApp.ExitInstance();
  return 0;
}
