// kest-render's outputs for a settings text, read back: the samples of its WAV file and the
// rows of its three plot tables, as numbers.
'use strict';
const fs = require('fs');
const path = require('path');
const { runLimited } = require('./limits');

// The samples of a PCM WAV file's data chunk.
function wavSamples(bytes) {
  let at = 12;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('latin1', at, at + 4);
    const size = bytes.readUInt32LE(at + 4);
    if (id === 'data') {
      const data = bytes.subarray(at + 8, at + 8 + size);
      return new Int16Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.length));
    }
    at += 8 + size + (size & 1);
  }
  throw new Error('no data chunk');
}

// A CSV table's header and its rows as one array of numbers, row after row.
function csvRows(text) {
  const lines = text.trim().split('\n');
  const header = lines[0].split(',');
  const rows = new Float64Array((lines.length - 1) * header.length);
  lines.slice(1).forEach((line, i) => line.split(',').forEach((v, j) => {
    rows[i * header.length + j] = Number(v);
  }));
  return { header, rows };
}

// What kest-render makes of the settings, each output from a new window that accepted them.
function renderReference(kestRender, dir, settingsText, blocks) {
  const ini = path.join(dir, 'settings.ini');
  fs.writeFileSync(ini, settingsText);
  const out = (name) => path.join(dir, name);
  runLimited([kestRender, ini, '--wav', out('sound.wav'), '--blocks', String(blocks),
    '--response', out('response.csv'), '--waveform', out('waveform.csv'),
    '--spectrum', out('spectrum.csv')]);
  return {
    samples: wavSamples(fs.readFileSync(out('sound.wav'))),
    tables: ['response', 'waveform', 'spectrum'].map(
      (name) => csvRows(fs.readFileSync(out(`${name}.csv`), 'utf8'))),
  };
}

module.exports = { renderReference, wavSamples, csvRows };
