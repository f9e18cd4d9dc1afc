// A document window in the WebAssembly module: the module's C functions wrapped for the
// page's worker, and for the tests, which load it in Node.js.
'use strict';

class KestWindow {
  // module: what createKestModule() resolved to.
  constructor(module) {
    this.m = module;
    this.w = module._kest_new_window();
  }

  // The window's memory back to the module.
  close() {
    this.m._kest_delete_window(this.w);
  }

  text(pointer) {
    return this.m.UTF8ToString(pointer);
  }

  // Calls f with each string in the module's memory, freed afterwards.
  withStrings(strings, f) {
    const pointers = strings.map((s) => {
      const size = this.m.lengthBytesUTF8(s) + 1;
      const p = this.m._malloc(size);
      this.m.stringToUTF8(s, p, size);
      return p;
    });
    try {
      return f(...pointers);
    } finally {
      pointers.forEach((p) => this.m._free(p));
    }
  }

  // The dialog template, the commands, the canvas and its grids (see web/module/PageResources.h).
  resources() {
    return JSON.parse(this.text(this.m._kest_resources(this.w)));
  }

  // 実行: true when playback starts, and two blocks are to be primed.
  run() {
    return this.m._kest_run(this.w) === 1;
  }

  stop() {
    this.m._kest_stop(this.w);
  }

  playing() {
    return this.m._kest_playing(this.w) === 1;
  }

  // The next 4000 samples of the live signal, a copy.
  nextBlock() {
    const p = this.m._kest_next_block(this.w);
    return new Int16Array(this.m.HEAP16.buffer, p, 4000).slice();
  }

  // The dialog's controls by id: { texts: {id: text}, checked: {id: bool}, enabled: {id: bool} }.
  dialogState(editIds, boxIds) {
    const state = { texts: {}, checked: {}, enabled: {} };
    for (const id of editIds) {
      state.texts[id] = this.text(this.m._kest_dialog_text(this.w, id));
      state.enabled[id] = this.m._kest_dialog_enabled(this.w, id) === 1;
    }
    for (const id of boxIds) state.checked[id] = this.m._kest_dialog_checked(this.w, id) === 1;
    return state;
  }

  dialogOpen() {
    this.m._kest_dialog_open(this.w);
  }

  // What the user has in the controls: { texts: {id: text}, checked: {id: bool} }.
  dialogInput({ texts, checked }) {
    for (const [id, text] of Object.entries(texts)) {
      this.withStrings([text], (p) => this.m._kest_dialog_set_text(this.w, Number(id), p));
    }
    for (const [id, on] of Object.entries(checked)) {
      this.m._kest_dialog_set_checked(this.w, Number(id), on ? 1 : 0);
    }
  }

  refusal(id) {
    return id === 0 ? null : { id, message: this.text(this.m._kest_dialog_message(this.w)) };
  }

  // A click on an enable box: the refusal { id, message } or null.
  dialogClick(id) {
    return this.refusal(this.m._kest_dialog_click(this.w, id));
  }

  // OK: the refusal, or null when the window has accepted the values.
  dialogOk() {
    return this.refusal(this.m._kest_dialog_ok(this.w));
  }

  // The plot command of kind 0 (f特), 1 (波形) or 2 (FFT): its rows, the columns of
  // kest-render's table, as one array row after row.
  plot(kind) {
    const n = this.m._kest_plot(this.w, kind);
    const columns = this.m._kest_plot_columns(kind);
    const p = this.m._kest_plot_rows(this.w);
    return { kind, columns, rows: new Float64Array(this.m.HEAPF64.buffer, p, n * columns).slice() };
  }

  // A settings file read as kest-render reads it: its errors, or '' when it was accepted.
  // A settings file's bytes, a Uint8Array, or a text that goes as UTF-8: '' when they were
  // read and their values accepted, else the errors.
  importSettings(name, bytes) {
    const data = typeof bytes === 'string' ? new TextEncoder().encode(bytes) : bytes;
    const p = this.m._malloc(data.length + 1);
    try {
      this.m.HEAPU8.set(data, p);
      return this.withStrings([name], (n) => this.text(this.m._kest_import(this.w, n, p, data.length)));
    } finally {
      this.m._free(p);
    }
  }

  // How many bytes of a file to read at most: one more than a settings file may have.
  maxSettingsBytes() {
    return this.m._kest_max_settings_bytes() + 1;
  }

  exportSettings() {
    return this.text(this.m._kest_export(this.w));
  }
}

if (typeof module !== 'undefined') module.exports = { KestWindow };
