// The module's functions for the page's worker, in C: a window's state and its commands, its
// settings dialog, its plot rows and its settings file. Texts are UTF-8; a returned text lives
// until the window's next call that returns one.
#include <emscripten/emscripten.h>

#include "PageResources.h"
#include "PageWindow.h"
#include "settings/SettingsFileBytes.h"
#include "settings/SettingsValues.h"

namespace {

const char* Hand(PageWindow* w, std::string text) {
  w->text = std::move(text);
  return w->text.c_str();
}

int Report(PageWindow* w, const std::optional<PageRefusal>& refusal) {
  Hand(w, refusal ? refusal->message : std::string());
  return refusal ? refusal->nIDControl : 0;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE PageWindow* kest_new_window() { return new PageWindow; }
EMSCRIPTEN_KEEPALIVE void kest_delete_window(PageWindow* w) { delete w; }
EMSCRIPTEN_KEEPALIVE const char* kest_resources(PageWindow* w) {
  return Hand(w, PageResourcesJson());
}

// 1 when playback starts and two blocks are to be primed; 0 when it ran already.
EMSCRIPTEN_KEEPALIVE int kest_run(PageWindow* w) { return Run(*w) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void kest_stop(PageWindow* w) { Stop(*w); }
EMSCRIPTEN_KEEPALIVE int kest_playing(PageWindow* w) { return w->bPlaying ? 1 : 0; }
// The next 4000 samples of the live signal, in the window's block.
EMSCRIPTEN_KEEPALIVE const short* kest_next_block(PageWindow* w) {
  NextBlock(*w);
  return w->block;
}

EMSCRIPTEN_KEEPALIVE void kest_dialog_open(PageWindow* w) { w->dialog.Open(SettingsOf(w->sim)); }
EMSCRIPTEN_KEEPALIVE void kest_dialog_set_text(PageWindow* w, int nID, const char* text) {
  w->dialog.SetText(nID, text);
}
EMSCRIPTEN_KEEPALIVE void kest_dialog_set_checked(PageWindow* w, int nID, int bChecked) {
  w->dialog.SetChecked(nID, bChecked != 0);
}
// The refused control's id, its message in kest_dialog_message; 0 when nothing was refused.
EMSCRIPTEN_KEEPALIVE int kest_dialog_click(PageWindow* w, int nID) {
  return Report(w, w->dialog.ClickEnable(nID));
}
// As kest_dialog_click; on 0 the dialog has ended and the window has accepted its values.
EMSCRIPTEN_KEEPALIVE int kest_dialog_ok(PageWindow* w) {
  const std::optional<PageRefusal> refusal = w->dialog.Ok();
  if (!refusal) AcceptSettings(w->sim, w->dialog.Values());
  return Report(w, refusal);
}
EMSCRIPTEN_KEEPALIVE const char* kest_dialog_message(PageWindow* w) { return w->text.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* kest_dialog_text(PageWindow* w, int nID) {
  return w->dialog.Text(nID).c_str();
}
EMSCRIPTEN_KEEPALIVE int kest_dialog_checked(PageWindow* w, int nID) {
  return w->dialog.Checked(nID) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int kest_dialog_enabled(PageWindow* w, int nID) {
  return w->dialog.Enabled(nID) ? 1 : 0;
}

// kind: 0 the frequency response, 1 the waveform, 2 the spectrum. Returns the number of rows.
EMSCRIPTEN_KEEPALIVE int kest_plot(PageWindow* w, int kind) {
  PlotCommand(*w, static_cast<PlotKind>(kind));
  return static_cast<int>(w->rows.size()) / PlotColumns(w->plot);
}
EMSCRIPTEN_KEEPALIVE const double* kest_plot_rows(PageWindow* w) { return w->rows.data(); }
EMSCRIPTEN_KEEPALIVE int kest_plot_columns(int kind) {
  return PlotColumns(static_cast<PlotKind>(kind));
}

// The errors, empty when the file's size bytes were read and its values accepted.
EMSCRIPTEN_KEEPALIVE const char* kest_import(PageWindow* w, const char* name, const char* bytes,
                                             int size) {
  return Hand(w, ImportSettings(*w, name, std::string(bytes, static_cast<std::size_t>(size))));
}
// More bytes than a settings file has: the page reads no further.
EMSCRIPTEN_KEEPALIVE int kest_max_settings_bytes() {
  return static_cast<int>(kMaxSettingsFileBytes);
}
EMSCRIPTEN_KEEPALIVE const char* kest_export(PageWindow* w) { return Hand(w, ExportSettings(*w)); }

}  // extern "C"
