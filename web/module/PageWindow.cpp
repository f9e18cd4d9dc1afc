// The page's window: playback's state, the plot commands' rows and the settings file.
#include "PageWindow.h"

#include "plots/TableRows.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileBytes.h"
#include "settings/SettingsFileWriter.h"

// Works on the PageWindow it is given, which holds all the state between calls. Run resets the
// phase that NextBlock synthesizes from, even during playback, when it returns false. PlotCommand
// replaces the rows, and the settings functions carry values between the simulation and a file's
// text.
bool Run(PageWindow& w) {
  w.sim.m_dPhase = 0.0;
  if (w.bPlaying) return false;
  w.bPlaying = true;
  return true;
}

void Stop(PageWindow& w) { w.bPlaying = false; }

void NextBlock(PageWindow& w) {
  SynthesizeSamples(w.sim.Points(), w.sim.m_dWaveFreq, w.sim.m_dPhase, w.block, kBlockSamples);
}

// Must match the number of values PlotCommand adds per row; the spectrum has its bin besides the
// frequency.
int PlotColumns(PlotKind kind) { return kind == PlotKind::Spectrum ? 5 : 4; }

void PlotCommand(PageWindow& w, PlotKind kind) {
  w.plot = kind;
  w.rows.clear();
  // The comma fold pushes the columns from left to right.
  auto add = [&w](auto... columns) { (w.rows.push_back(double(columns)), ...); };
  switch (kind) {
    case PlotKind::Response:
      for (const ResponseRow& r : ResponseRows(w.sim)) {
        add(r.freqHz, r.levelDb, r.canvas.x, r.canvas.y);
      }
      break;
    case PlotKind::Wave:
      for (const WaveformRow& r : WaveformRows(w.sim))
        add(r.index, r.sample, r.canvas.x, r.canvas.y);
      break;
    case PlotKind::Spectrum:
      for (const SpectrumRow& r : SpectrumRows(w.sim)) {
        add(r.bin, r.freqHz, r.levelDb, r.canvas.x, r.canvas.y);
      }
      break;
  }
}

std::string ImportSettings(PageWindow& w, const std::string& name, const std::string& bytes) {
  if (bytes.size() > kMaxSettingsFileBytes) return name + ": " + kSettingsFileTooLarge + "\n";
  const SettingsText read = ReadSettingsText(bytes);
  std::string errors;
  for (const std::string& line : SettingsErrorLines(name, read.errors)) errors += line + "\n";
  // A single error leaves the simulation's settings as they were.
  if (errors.empty()) AcceptSettings(w.sim, read.values);
  return errors;
}

std::string ExportSettings(const PageWindow& w) { return SettingsFileText(SettingsOf(w.sim)); }
