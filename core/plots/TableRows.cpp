// The tables' rows, each computed by the core functions that the window's command calls.
#include "plots/TableRows.h"

#include "engine/BlockSynthesis.h"
#include "engine/ResonanceCascade.h"
#include "engine/SimulatorState.h"
#include "plots/Fft2048.h"
#include "plots/ResponseCurve.h"
#include "plots/SpectrumCurve.h"
#include "plots/WaveformCurve.h"
#include "settings/PeakShape.h"

// Turns a simulator's points and signal state into table rows: a core computation runs first, then
// its values are paired with their canvas points or coefficients. The response and coefficient
// tables only read the simulator. The waveform and spectrum tables step the section states in its
// arrays, so the order in which those two are called changes the waveform's numbers.
std::vector<ResponseRow> ResponseRows(SimulatorState& sim) {
  std::vector<ResponseRow> rows;
  // Binding the loop to the member keeps the whole temporary sweep alive; the two zeros only seed
  // re and im, which no row uses.
  for (const ResponsePoint& point : SweepResponse(sim.Points(), kResponseScale, 0.0, 0.0).points) {
    rows.push_back({point.freq, point.level, GridToCanvas(point.grid.x, point.grid.y)});
  }
  return rows;
}

std::vector<WaveformRow> WaveformRows(SimulatorState& sim) {
  short block[kBlockSamples];
  SynthesizeSamples(sim.Points(), sim.m_dWaveFreq, sim.m_dPhase, block, kBlockSamples);
  std::vector<WaveformRow> rows;
  rows.reserve(kBlockSamples);
  for (int n = 0; n < kBlockSamples; ++n) {
    const GridPoint g = WaveformGridPoint(n, block[n]);
    rows.push_back({n, block[n], GridToCanvas(g.x, g.y)});
  }
  return rows;
}

std::vector<SpectrumRow> SpectrumRows(SimulatorState& sim) {
  std::vector<double> re(kFftSize);
  std::vector<double> im(kFftSize);
  // StoreSpectrumLevels writes all 2000 levels, so the array needs that size although the curve
  // reads only bins 0 to 1000.
  short levels[kSpectrumBins];
  SimulateImpulseResponse(sim.Points(), re.data(), im.data());
  ComputeSpectrumLevels(re.data(), im.data(), levels);
  std::vector<SpectrumRow> rows;
  for (const SpectrumPoint& point : SpectrumCurve(levels)) {
    rows.push_back(
        {point.bin, point.freqHz, point.level, GridToCanvas(point.grid.x, point.grid.y)});
  }
  return rows;
}

std::vector<CoefficientsRow> CoefficientsRows(SimulatorState& sim) {
  // Built only to read its constants: no Step is called, so the states stay as they are.
  const ResonanceCascade cascade = SoundCascade(sim.Points());
  std::vector<CoefficientsRow> rows;
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    const ResonanceSection* section = cascade.SectionOf(nPoint);
    // Rows are not indexed by point: with only points 1 and 3 enabled there are two rows, numbered
    // 1 and 3.
    if (section == nullptr) continue;
    const double freq = sim.m_dPointFreq[P5First(nPoint)];
    const double gain = sim.m_dPointGain[P5First(nPoint)];
    // f0 is not stored with the point, so it is formed again from the gain and peak frequency, as
    // DeriveCoefficients does.
    rows.push_back({nPoint, freq, sim.m_dPointGainDb[P5First(nPoint)], gain,
                    sim.m_dPointInvQ[P1First(nPoint)], ShapeForPeak(gain, freq).f0,
                    sim.m_dPointOmega[P1First(nPoint)], sim.m_dPointOmegaFft[P1First(nPoint)],
                    EquivalentDirectForm(*section)});
  }
  return rows;
}
