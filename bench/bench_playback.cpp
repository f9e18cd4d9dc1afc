// Playback benchmarks on the test sound server (run through bench/playback.sh, which also sets
// the real binary beside bare ALSA clients): the latency from a settings change to its first
// sample in the recorded monitor, and a soak run of four playing windows, one of them drawing
// its waveform every 100 ms, with the underruns, the CPU share and the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/KestApp.h"
#include "bench/support/BenchApp.h"
#include "platform/framework/frames/MDIFrameWnd.h"
#include "platform/waveout/WaveBackend.h"
#include "res/resource.h"
#include "tests/support/ReferenceStream.h"
#include "tests/support/SoundRecorder.h"
#include "tests/support/StreamMatch.h"
#include "view/KestView.h"

namespace {

constexpr int kBlock = CKestView::kBlockSamples;

CMDIFrameWnd* MainFrame() { return dynamic_cast<CMDIFrameWnd*>(theApp.m_pMainWnd); }

std::vector<CKestView*> Views() {
  std::vector<CKestView*> views;
  for (CMDIChildWnd* child : MainFrame()->ChildFrames()) {
    if (auto* view = dynamic_cast<CKestView*>(child->GetActiveView())) views.push_back(view);
  }
  return views;
}

// Runs the event loop, so that refills happen, for ms milliseconds.
void Pump(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until done() holds, looking every millisecond, for at most ms.
template <typename Done>
void PumpUntil(int ms, Done done) {
  QEventLoop loop;
  QTimer poll;
  QElapsedTimer t;
  t.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done() || t.elapsed() > ms) loop.quit();
  });
  poll.start(1);
  loop.exec();
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// From a change of the source frequency, made as the settings command makes it, to the moment
// the first sample of the block computed with it has arrived in the recording.
void BM_SettingsChangeToFirstRecordedSample(benchmark::State& state) {
  SoundRecorder recorder;
  if (!recorder.Start()) {
    state.SkipWithError("no test sound server (run bench/playback.sh)");
    return;
  }
  CKestView* view = Views().front();
  CKestView reference;
  std::vector<short> stream;
  view->OnRun();
  Pump(1000);
  CatchUp(reference, *view, stream, 1000);
  const StreamMatch start = FindStream(recorder.Samples(), stream, 0, kBlock);
  if (start.nRecord < 0) {
    state.SkipWithError("the stream is not in the recording");
    view->OnStop();
    return;
  }
  const long nOffset = start.nRecord - start.nStream;

  double dWorstMs = 0.0;
  int nChange = 0;
  for (auto _ : state) {
    // Changes land at every point of the block cycle.
    Pump(23 * (nChange % 4) + 150);
    view->m_dWaveFreq = nChange++ % 2 == 0 ? 440.0 : 1000.0;
    const auto changed = std::chrono::steady_clock::now();
    const int nOld = CatchUp(reference, *view, stream, 1000);
    CopyParameters(*view, reference);
    const long nFirst = nOffset + static_cast<long>(stream.size());
    PumpUntil(5000, [&] { return recorder.Count() > nFirst; });
    const auto heard = std::chrono::steady_clock::now();
    PumpUntil(5000, [&] { return recorder.Count() > nFirst + kBlock / 2; });
    AppendBlocks(reference, stream, 1);
    const std::vector<short> recording = recorder.Samples();
    if (nOld < 0 || static_cast<long>(recording.size()) <= nFirst + kBlock / 2 ||
        !std::equal(stream.end() - kBlock, stream.end() - kBlock / 2, recording.begin() + nFirst)) {
      const std::string error =
          "the recording does not follow the synthesized stream; underruns: " +
          std::to_string(WaveOutUnderruns(view->m_hWaveOut));
      state.SkipWithError(error.c_str());
      break;
    }
    const double dSeconds = std::chrono::duration<double>(heard - changed).count();
    dWorstMs = std::max(dWorstMs, dSeconds * 1000.0);
    state.SetIterationTime(dSeconds);
  }
  state.counters["worst_ms"] = dWorstMs;
  state.counters["underruns"] = static_cast<double>(WaveOutUnderruns(view->m_hWaveOut));
  view->OnStop();
}
BENCHMARK(BM_SettingsChangeToFirstRecordedSample)
    ->Iterations(24)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Four windows playing for a minute while one of them draws its waveform every 100 ms.
void BM_FourWindowsPlaying(benchmark::State& state) {
  while (Views().size() < 4) MainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
  const std::vector<CKestView*> views = Views();
  for (CKestView* view : views) view->OnRun();
  for (CKestView* view : views) {
    if (view->m_bPlaying != 1) {
      state.SkipWithError("a window did not open its device");
      return;
    }
  }
  const double dSeconds = static_cast<double>(state.range(0));
  unsigned long nUnderruns = 0;
  double dCpu = 0.0;
  for (auto _ : state) {
    const double dCpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < dSeconds * 1000.0) {
      views.front()->SendMessage(WM_COMMAND, ID_WAVEFORM);
      Pump(100);
    }
    dCpu = (CpuSeconds() - dCpuBefore) / (static_cast<double>(wall.elapsed()) / 1000.0);
    for (CKestView* view : views) nUnderruns += WaveOutUnderruns(view->m_hWaveOut);
  }
  for (CKestView* view : views) view->OnStop();
  state.counters["underruns"] = static_cast<double>(nUnderruns);
  state.counters["cpu_percent_of_one_core"] = dCpu * 100.0;
  state.counters["peak_rss_mb"] = PeakMegabytes();
}
BENCHMARK(BM_FourWindowsPlaying)
    ->ArgName("seconds")
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksInApp(argc, argv); }
