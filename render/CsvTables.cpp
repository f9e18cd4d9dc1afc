// The four tables, each computed by the core functions that the window's command calls.
#include "render/CsvTables.h"

#include <charconv>
#include <vector>

#include "engine/BlockSynthesis.h"
#include "engine/DirectForm.h"
#include "engine/ResonanceCascade.h"
#include "engine/SimulatorState.h"
#include "plots/Fft2048.h"
#include "plots/ResponseCurve.h"
#include "plots/SpectrumCurve.h"
#include "plots/WaveformCurve.h"
#include "settings/PeakShape.h"

namespace {

// std::to_chars: the C locale always, and for a double the shortest exact text.
template <class Number>
void AppendNumber(std::string& out, Number v) {
  // The longest shortest-form double has 24 characters, as in -1.7976931348623157e+308, so 32 are
  // enough and the error code needs no test. to_chars writes no terminating zero, hence the append
  // up to result.ptr.
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, result.ptr);
}

// The comma fold runs from left to right and puts a comma before each field except the first: 0,
// 5, 3 become "0,5,3" and a line feed.
template <class... Numbers>
void AppendRow(std::string& out, Numbers... fields) {
  bool first = true;
  ((out += first ? "" : ",", first = false, AppendNumber(out, fields)), ...);
  out += '\n';
}

}  // namespace

// The frequency and level are written in full, while x and y are the curve's point after
// GridToCanvas has placed it on the canvas.
std::string ResponseTable(SimulatorState& sim) {
  std::string out = "frequency_hz,level_db,x,y\n";
  for (const ResponsePoint& point : SweepResponse(sim.Points(), kResponseScale, 0.0, 0.0).points) {
    const CPoint p = GridToCanvas(point.grid.x, point.grid.y);
    AppendRow(out, point.freq, point.level, p.x, p.y);
  }
  return out;
}

// Synthesizes a real block on sim, so a second call gives the block that follows and not the same
// one.
std::string WaveformTable(SimulatorState& sim) {
  short block[kBlockSamples];
  // The whole block is computed before the first row, since the loop only reads it.
  SynthesizeSamples(sim.Points(), sim.m_dWaveFreq, sim.m_dPhase, block, kBlockSamples);
  std::string out = "index,sample,x,y\n";
  for (int n = 0; n < kBlockSamples; ++n) {
    const GridPoint g = WaveformGridPoint(n, block[n]);
    const CPoint p = GridToCanvas(g.x, g.y);
    AppendRow(out, n, block[n], p.x, p.y);
  }
  return out;
}

std::string SpectrumTable(SimulatorState& sim) {
  // Both buffers pass from step to step: the impulse response is written to them,
  // ComputeSpectrumLevels turns them into levels, and SpectrumCurve makes the points from those.
  // The three calls need this order.
  std::vector<double> re(kFftSize);
  std::vector<double> im(kFftSize);
  short levels[kSpectrumBins];
  SimulateImpulseResponse(sim.Points(), re.data(), im.data());
  ComputeSpectrumLevels(re.data(), im.data(), levels);
  std::string out = "bin,frequency_hz,level_db,x,y\n";
  for (const SpectrumPoint& point : SpectrumCurve(levels)) {
    const CPoint p = GridToCanvas(point.grid.x, point.grid.y);
    AppendRow(out, point.bin, point.freqHz, point.level, p.x, p.y);
  }
  return out;
}

// Writes a row for each point that has a section in the cascade.
std::string CoefficientsTable(SimulatorState& sim) {
  const ResonanceCascade cascade = SoundCascade(sim.Points());
  std::string out =
      "point,peak_hz,gain_db,gain,inv_q,f0_hz,omega_44100,omega_40960,b0,b1,b2,a1,a2\n";
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) {
    const ResonanceSection* section = cascade.SectionOf(nPoint);
    // A point without a section gets no row, so the numbers in the first column can have gaps:
    // with sections for 1 and 4 only, the rows are 1 and 4.
    if (section == nullptr) continue;
    // The state's arrays are indexed in two ways: the frequency and both gains through P5First,
    // m_dPointInvQ and the two omegas through P1First. With the wrong helper a row could show
    // another point's value.
    const double freq = sim.m_dPointFreq[P5First(nPoint)];
    const double gain = sim.m_dPointGain[P5First(nPoint)];
    const DirectFormCoefficients df = EquivalentDirectForm(*section);
    // The arguments follow the header's columns one for one. f0 is worked out here from gain and
    // freq; the other columns come from the state and the section.
    AppendRow(out, nPoint, freq, sim.m_dPointGainDb[P5First(nPoint)], gain,
              sim.m_dPointInvQ[P1First(nPoint)], ShapeForPeak(gain, freq).f0,
              sim.m_dPointOmega[P1First(nPoint)], sim.m_dPointOmegaFft[P1First(nPoint)], df.b0,
              df.b1, df.b2, df.a1, df.a2);
  }
  return out;
}
