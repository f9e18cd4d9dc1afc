// The page's window: playback's state, the plot commands' rows and the settings file.
#include "PageWindow.h"

#include "plots/Fft2048.h"
#include "plots/ResponseCurve.h"
#include "plots/SpectrumCurve.h"
#include "plots/WaveformCurve.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileWriter.h"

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

int PlotColumns(PlotKind kind) { return kind == PlotKind::Spectrum ? 5 : 4; }

void PlotCommand(PageWindow& w, PlotKind kind) {
  w.plot = kind;
  w.rows.clear();
  auto add = [&w](auto... columns) { (w.rows.push_back(double(columns)), ...); };
  switch (kind) {
    case PlotKind::Response:
      for (const ResponsePoint& p :
           SweepResponse(w.sim.Points(), kResponseScale, 0.0, 0.0).points) {
        const CPoint c = GridToCanvas(p.grid.x, p.grid.y);
        add(p.freq, p.level, c.x, c.y);
      }
      break;
    case PlotKind::Wave:
      NextBlock(w);
      for (int n = 0; n < kBlockSamples; ++n) {
        const GridPoint g = WaveformGridPoint(n, w.block[n]);
        const CPoint c = GridToCanvas(g.x, g.y);
        add(n, w.block[n], c.x, c.y);
      }
      break;
    case PlotKind::Spectrum: {
      std::vector<double> re(kFftSize);
      std::vector<double> im(kFftSize);
      short levels[kSpectrumBins];
      SimulateImpulseResponse(w.sim.Points(), re.data(), im.data());
      ComputeSpectrumLevels(re.data(), im.data(), levels);
      for (const SpectrumPoint& p : SpectrumCurve(levels)) {
        const CPoint c = GridToCanvas(p.grid.x, p.grid.y);
        add(p.bin, p.freqHz, p.level, c.x, c.y);
      }
      break;
    }
  }
}

std::string ImportSettings(PageWindow& w, const std::string& name, const std::string& text) {
  const SettingsText read = ReadSettingsText(text);
  std::string errors;
  for (const SettingsRemark& e : read.errors) {
    errors += name + ":" + std::to_string(e.line) + ": " + e.text + "\n";
  }
  if (errors.empty()) AcceptSettings(w.sim, read.values);
  return errors;
}

std::string ExportSettings(const PageWindow& w) { return SettingsFileText(SettingsOf(w.sim)); }
