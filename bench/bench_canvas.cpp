// Canvas benchmarks on a real view under the offscreen platform: one full repaint (the paint
// event with OnDraw and the copy to the screen) and the plot commands' way of drawing, a
// client DC with the canvas mapping and its own pen for every segment.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cmath>

#include "app/KestApp.h"
#include "bench/support/BenchApp.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/frames/MDIFrameWnd.h"
#include "platform/framework/window/ClientDC.h"
#include "view/KestCanvas.h"
#include "view/KestView.h"

namespace {

CKestView* g_view = nullptr;

void SetClientWidth(int width) {
  QWidget* frame = g_view->GetParentFrame()->m_hWnd;
  const QSize want(width, width * 300 / 640 + 20);
  for (int i = 0; i < 4 && g_view->ClientWidget()->size() != want; ++i) {
    frame->resize(frame->size() + want - g_view->ClientWidget()->size());
    QApplication::processEvents();
  }
}

// The end points of the waveform plot's 3999 segments: 4000 samples of a 1 kHz sine at
// 44100 samples per second across three grid units, about the centre line.
std::vector<CPoint> WaveformPoints() {
  std::vector<CPoint> points;
  const double pi = 4.0 * std::atan(1.0);
  for (int i = 0; i < CKestView::kBlockSamples; ++i) {
    const double s = std::sin(2.0 * pi * 1000.0 * i / 44100.0);
    points.emplace_back(static_cast<int>(3.0 * i / 4000.0 * 240.0 + 20.0),
                        static_cast<int>(s * 250.0 + 320.0));
  }
  return points;
}

void ShowPlot(bool wave) {
  g_view->m_bResponsePlot = wave ? 0 : 1;
  g_view->m_bWavePlot = wave ? 1 : 0;
  g_view->m_ptPlot.RemoveAll();
  if (!wave) return;
  const std::vector<CPoint> points = WaveformPoints();
  for (std::size_t i = 1; i < points.size(); ++i) {
    g_view->m_ptPlot.Add(points[i - 1]);
    g_view->m_ptPlot.Add(points[i]);
  }
}

// Invalidate, then the paint event: OnDraw into the surface and the copy to the screen.
void BM_FullRepaint(benchmark::State& state) {
  SetClientWidth(static_cast<int>(state.range(0)));
  ShowPlot(state.range(1) != 0);
  for (auto _ : state) {
    g_view->Invalidate(TRUE);
    g_view->ClientWidget()->repaint();
  }
  ShowPlot(false);
}
BENCHMARK(BM_FullRepaint)
    ->ArgNames({"width", "waveform"})
    ->Args({640, 0})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

// The waveform plot's 3999 segments, each with its own client DC, mapping and pen.
void BM_ClientDCSegments(benchmark::State& state) {
  SetClientWidth(static_cast<int>(state.range(0)));
  const std::vector<CPoint> points = WaveformPoints();
  for (auto _ : state) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      CClientDC dc(g_view);
      ApplyCanvasMapping(g_view, &dc);
      CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(points[i - 1]);
      dc.LineTo(points[i]);
      dc.SelectObject(old);
    }
  }
  state.counters["segments"] = static_cast<double>(points.size() - 1);
}
BENCHMARK(BM_ClientDCSegments)
    ->ArgName("width")
    ->Arg(640)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksInApp(argc, argv, [] {
    auto* main = dynamic_cast<CMDIFrameWnd*>(theApp.m_pMainWnd);
    CMDIChildWnd* child = main != nullptr ? main->MDIGetActive() : nullptr;
    g_view = child != nullptr ? dynamic_cast<CKestView*>(child->GetActiveView()) : nullptr;
    return g_view != nullptr;
  });
}
