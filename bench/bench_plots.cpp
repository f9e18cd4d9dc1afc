// Speed of the three plot commands in a real view of the running application (offscreen),
// each sent as the menu sends it, with one and with five sections, in a client area 1000 and
// 1900 pixels wide; and the repaint that replays each plot. A command runs between two block
// refills of playback, which has 4000 / 44100 s = 90.7 ms of sound queued: its share of that
// budget is Time / 90.7 ms.
//   build/bench/bench_plots --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>

#include "app/KestApp.h"
#include "app/MainFrm.h"
#include "bench/support/BenchApp.h"
#include "res/resource.h"
#include "view/KestView.h"

namespace {

constexpr double kPeakFreqs[] = {1000.0, 500.0, 2000.0, 3000.0, 4500.0};
constexpr double kPeakGainsDb[] = {10.0, 20.0, 15.0, 30.0, 12.0};

CMainFrame* MainFrame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }

CKestView* View() { return static_cast<CKestView*>(MainFrame()->MDIGetActive()->GetActiveView()); }

// Points 1 to nSections enabled at the table's peaks, the others disabled; the client area
// resized to the given width (its height follows the canvas).
CKestView* PrepareView(int nSections, int width) {
  CKestView* view = View();
  for (int nPoint = 1; nPoint <= CKestView::kPoints; ++nPoint) {
    const int i = CKestView::P5First(nPoint);
    view->m_bPointEnable[i] = nPoint <= nSections ? 1 : 0;
    if (nPoint > nSections) continue;
    view->m_dPointFreq[i] = kPeakFreqs[nPoint - 1];
    view->m_dPointGainDb[i] = kPeakGainsDb[nPoint - 1];
    view->DerivePoint(nPoint);
  }
  const int height = width * 300 / 640 + 20;
  QMdiSubWindow* sub = MainFrame()->MDIGetActive()->SubWindow();
  QWidget* client = view->ClientWidget();
  for (int i = 0; i < 4 && client->size() != QSize(width, height); ++i) {
    sub->resize(sub->width() + width - client->width(), sub->height() + height - client->height());
    QApplication::processEvents();
  }
  return view;
}

void Command(UINT id) { MainFrame()->SendMessage(WM_COMMAND, id); }

void BM_Command(benchmark::State& state, UINT id) {
  CKestView* view = PrepareView(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (view->ClientWidget()->width() != state.range(1)) {
    state.SkipWithError("the client area did not take the width");
    return;
  }
  for (auto _ : state) {
    Command(id);
    benchmark::ClobberMemory();
  }
  state.counters["segments"] = static_cast<double>(view->m_ptPlot.GetSize() / 2);
}

void BM_Repaint(benchmark::State& state, UINT id) {
  CKestView* view = PrepareView(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  Command(id);
  for (auto _ : state) {
    view->Invalidate(TRUE);
    view->UpdateWindow();
    benchmark::ClobberMemory();
  }
}

void Shapes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sections", "width"})->Unit(benchmark::kMillisecond);
  for (int width : {1000, 1900}) {
    for (int sections : {1, 5}) b->Args({sections, width});
  }
}

BENCHMARK_CAPTURE(BM_Command, FreqResponse, ID_FREQ_RESPONSE)->Apply(Shapes);
BENCHMARK_CAPTURE(BM_Command, Waveform, ID_WAVEFORM)->Apply(Shapes);
BENCHMARK_CAPTURE(BM_Command, Fft, ID_FFT)->Apply(Shapes);
BENCHMARK_CAPTURE(BM_Repaint, FreqResponse, ID_FREQ_RESPONSE)->Apply(Shapes);
BENCHMARK_CAPTURE(BM_Repaint, Waveform, ID_WAVEFORM)->Apply(Shapes);
BENCHMARK_CAPTURE(BM_Repaint, Fft, ID_FFT)->Apply(Shapes);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksInApp(argc, argv, [] {
    MainFrame()->m_hWnd->resize(2100, 1200);
    QApplication::processEvents();
    return true;
  });
}
