// The run: settings, then the files' new contents, all of them put in place, then standard
// output and devices, and the old files dropped only once everything is written.
#include "render/Render.h"

#include <unistd.h>

#include <csignal>
#include <memory>
#include <vector>

#include "engine/SimulatorState.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/QuotedName.h"
#include "render/CsvTables.h"
#include "render/OutputFile.h"
#include "render/WavFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileBytes.h"

namespace {

std::string SettingsName(const std::string& path) {
  return path == "-" ? std::string("standard input") : QuotedName(path);
}

// A new window that has accepted the settings.
std::unique_ptr<SimulatorState> NewWindow(const SettingsValues& values) {
  auto sim = std::make_unique<SimulatorState>();
  AcceptSettings(*sim, values);
  return sim;
}

// The first blocks that Run plays, streamed block by block.
void WriteSound(const SettingsValues& values, std::int64_t nBlocks, OutputFile& out) {
  // The header carries the length and goes out first, so the count must be known before any sound
  // is made. The cast to 32 bits relies on the upper bound that BlocksOf puts on --blocks and
  // --seconds.
  const auto header = WavHeader(static_cast<std::uint32_t>(nBlocks * kBlockSamples));
  out.Write(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
  const auto sim = NewWindow(values);
  short block[kBlockSamples];
  std::string bytes;
  // The simulator is made once, outside the loop, so each block starts from the state that the one
  // before left. With no blocks, the header alone is written.
  for (std::int64_t b = 0; b < nBlocks; ++b) {
    SynthesizeSamples(sim->Points(), sim->m_dWaveFreq, sim->m_dPhase, block, kBlockSamples);
    bytes.clear();
    AppendSamples(block, kBlockSamples, bytes);
    out.Write(bytes);
  }
}

struct Output {
  std::string path;
  // Called only after every output has been opened.
  std::function<void(OutputFile&)> write;
  bool binary;
};

// The functions returned hold references to values and makePicture, so both must outlive the list.
// The block count, plot and width are copied into them.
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
    for (const std::string& line : SettingsErrorLines(name, settings.errors)) {
      err << "kest-render: " << line << "\n";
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
  const auto report = [&err](const std::vector<FileNotice>& notices) {
    for (const FileNotice& n : notices)
      err << "kest-render: warning: " << FileNoticeText(n) << "\n";
  };
  try {
    std::vector<std::unique_ptr<OutputFile>> files;
    for (const Output& o : outputs) files.push_back(std::make_unique<OutputFile>(o.path));
    const auto write = [&](std::size_t i) {
      try {
        outputs[i].write(*files[i]);
      } catch (const OutputError&) {
        throw;
      } catch (const std::exception& e) {
        throw OutputError(outputs[i].path, e.what());
      }
      files[i]->Finish();
    };
    // Every file's content complete and synced, then all files in place at once with their old
    // contents kept, then standard output and devices, where nothing can be taken back: a
    // failure up to there puts every old file back. Only then are the old ones dropped.
    std::vector<AtomicFile*> replacements;
    std::vector<std::size_t> replaced;  // the output of each replacement
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (files[i]->IsInPlace()) continue;
      write(i);
      replacements.push_back(files[i]->Replacement());
      replaced.push_back(i);
    }
    AtomicGroup group(std::move(replacements));
    std::vector<FileNotice> notices;
    std::size_t failed = 0;
    if (const int error = group.Place(&failed, &notices)) {
      report(notices);
      throw OutputError(outputs[replaced[failed]].path, "cannot write: " + FileErrorText(error));
    }
    try {
      for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i]->IsInPlace()) write(i);
      }
    } catch (const OutputError&) {
      report(group.Undo());
      throw;
    }
    report(group.Keep());
  } catch (const OutputError& e) {
    err << "kest-render: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
