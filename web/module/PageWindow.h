// One page's document window without the window: the simulation of a new window, its playback
// state, its settings dialog and the rows of its current plot, as the page's worker drives it.
#pragma once

#include <string>
#include <vector>

#include "PageDialog.h"
#include "engine/BlockSynthesis.h"
#include "engine/SimulatorState.h"
#include "plots/PlotKind.h"

struct PageWindow {
  SimulatorState sim;
  bool bPlaying = false;
  short block[kBlockSamples]{};
  PageDialog dialog;
  PlotKind plot = PlotKind::Response;
  // The current plot's rows, one after the other, PlotColumns(plot) numbers each: the columns
  // of kest-render's table of the plot.
  std::vector<double> rows;
  // The last text handed to the page.
  std::string text;
};

// 実行: the source back to phase 0; whether playback starts (it was stopped).
bool Run(PageWindow& w);
// 停止.
void Stop(PageWindow& w);
// The next block of the live signal into w.block.
void NextBlock(PageWindow& w);

// The plot command of kind: the plot made current and its rows computed from the live
// simulation, which the waveform advances and the spectrum leaves with its impulse response.
void PlotCommand(PageWindow& w, PlotKind kind);
int PlotColumns(PlotKind kind);

// Reads a settings file's bytes as kest-render does; on success the values are accepted as the
// dialog's OK accepts them, and the result is empty. Else the errors, "name:line: text" a line.
std::string ImportSettings(PageWindow& w, const std::string& name, const std::string& bytes);
// The settings file of the window's dialog values.
std::string ExportSettings(const PageWindow& w);
