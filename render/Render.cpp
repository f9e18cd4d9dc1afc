// The run: settings, then the files' new contents, then standard output and devices, and the
// renames only once everything is written.
#include "render/Render.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include "engine/SimulatorState.h"
#include "render/CsvTables.h"
#include "render/OutputFile.h"
#include "render/WavFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileBytes.h"

namespace {

constexpr std::size_t kMaxErrorsShown = 10;

std::string SettingsName(const std::string& path) {
  return path == "-" ? std::string("standard input") : path;
}

// A new window that has accepted the settings.
std::unique_ptr<SimulatorState> NewWindow(const SettingsValues& values) {
  auto sim = std::make_unique<SimulatorState>();
  AcceptSettings(*sim, values);
  return sim;
}

// The first blocks that Run plays, streamed block by block.
void WriteSound(const SettingsValues& values, std::int64_t nBlocks, OutputFile& out) {
  const auto header = WavHeader(static_cast<std::uint32_t>(nBlocks * kBlockSamples));
  out.Write(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
  const auto sim = NewWindow(values);
  short block[kBlockSamples];
  std::string bytes;
  for (std::int64_t b = 0; b < nBlocks; ++b) {
    SynthesizeSamples(sim->Points(), sim->m_dWaveFreq, sim->m_dPhase, block, kBlockSamples);
    bytes.clear();
    AppendSamples(block, kBlockSamples, bytes);
    out.Write(bytes);
  }
}

struct Output {
  std::string path;
  std::function<void(OutputFile&)> write;
  bool binary;
};

std::vector<Output> OutputsOf(const RenderOptions& o, const SettingsValues& values,
                              const PictureMaker& makePicture) {
  std::vector<Output> outputs;
  auto table = [&](const std::string& path, std::string (*make)(SimulatorState&)) {
    if (path.empty()) return;
    outputs.push_back(
        {path, [&values, make](OutputFile& f) { f.Write(make(*NewWindow(values))); }, false});
  };
  if (!o.wav.empty()) {
    outputs.push_back(
        {o.wav, [&values, n = o.blocks](OutputFile& f) { WriteSound(values, n, f); }, true});
  }
  table(o.response, ResponseTable);
  table(o.waveform, WaveformTable);
  table(o.spectrum, SpectrumTable);
  table(o.coefficients, CoefficientsTable);
  if (!o.png.empty()) {
    outputs.push_back({o.png,
                       [&values, &makePicture, plot = o.plot, width = o.width](OutputFile& f) {
                         f.Write(makePicture(values, plot, width));
                       },
                       true});
  }
  return outputs;
}

}  // namespace

int RunRender(const RenderOptions& options, const PictureMaker& makePicture, std::ostream& err) {
  SettingsValues values = SettingsOf(SimulatorState());
  if (!options.settings.empty()) {
    const std::string name = SettingsName(options.settings);
    std::string text;
    try {
      text = ReadSettingsFile(options.settings);
    } catch (const std::exception& e) {
      err << "kest-render: " << name << ": " << e.what() << "\n";
      return 2;
    }
    const SettingsText settings = ReadSettingsText(text);
    for (std::size_t i = 0; i < settings.errors.size() && i < kMaxErrorsShown; ++i) {
      err << "kest-render: " << name << ":" << settings.errors[i].line << ": "
          << settings.errors[i].text << "\n";
    }
    if (settings.errors.size() > kMaxErrorsShown) {
      err << "kest-render: " << name << ": " << settings.errors.size() - kMaxErrorsShown
          << " more errors\n";
    }
    if (!settings.errors.empty()) return 2;
    for (const SettingsRemark& note : settings.notes) {
      err << "kest-render: " << name << ":" << note.line << ": note: " << note.text << "\n";
    }
    values = settings.values;
  }

  std::vector<Output> outputs = OutputsOf(options, values, makePicture);
  for (const Output& o : outputs) {
    if (o.binary && o.path == "-" && isatty(STDOUT_FILENO)) {
      err << "kest-render: not writing a binary file to a terminal; redirect standard output or "
             "name a file\n";
      return 2;
    }
  }
  // A reader that goes away is an error to report, not a reason to die with files half done.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    std::vector<std::unique_ptr<OutputFile>> files;
    for (const Output& o : outputs) files.push_back(std::make_unique<OutputFile>(o.path));
    // Standard output and devices last, since what went there cannot be taken back: every file
    // is complete and synced before, and named and renamed into place only after, all at once,
    // so that a run ended while it writes leaves no name behind.
    std::vector<std::size_t> order(outputs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_partition(order.begin(), order.end(),
                          [&files](std::size_t i) { return !files[i]->IsInPlace(); });
    for (const std::size_t i : order) {
      try {
        outputs[i].write(*files[i]);
      } catch (const OutputError&) {
        throw;
      } catch (const std::exception& e) {
        throw OutputError(outputs[i].path, e.what());
      }
      files[i]->Finish();
    }
    for (const auto& file : files) file->Prepare();
    for (const auto& file : files) file->Commit();
  } catch (const OutputError& e) {
    err << "kest-render: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
