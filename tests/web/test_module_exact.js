// The browser's module computes what the desktop computes: for a few hundred random settings,
// the module's window plays the samples of kest-render's WAV file and its plot commands give
// the rows of kest-render's tables, every number the same. Counts what differs, per output.
// node test_module_exact.js WEB_DIR KEST_RENDER [COUNT]
'use strict';
const { skipUnlessLibmHasFma } = require('./cpu');
const { loadKestWindow } = require('./module');
const { renderReference } = require('./kest_render');
const { randomSettingsText } = require('./random_settings');
const { withTempDir } = require('./limits');

const kBlocks = 11;
const kTables = ['response', 'waveform', 'spectrum'];

function countDifferent(a, b) {
  if (a.length !== b.length) return Math.max(a.length, b.length);
  let n = 0;
  for (let i = 0; i < a.length; i++) if (!Object.is(a[i], b[i])) n++;
  return n;
}

async function main() {
  skipUnlessLibmHasFma();
  const [webDir, kestRender, countArg] = process.argv.slice(2);
  const count = Number(countArg || 300);
  const newWindow = await loadKestWindow(webDir);
  const differing = { samples: 0, response: 0, waveform: 0, spectrum: 0 };
  const settingsDiffering = { samples: 0, response: 0, waveform: 0, spectrum: 0 };
  let samples = 0;
  let rows = 0;
  await withTempDir('kest-web-exact-', async (dir) => {
    for (let i = 0; i < count; i++) {
      const text = randomSettingsText(1, i);
      const reference = renderReference(kestRender, dir, text, kBlocks);
      const fresh = () => {
        const w = newWindow();
        const errors = w.importSettings('settings.ini', text);
        if (errors) throw new Error(`settings ${i} refused: ${errors}`);
        return w;
      };
      const player = fresh();
      player.run();
      const sound = new Int16Array(kBlocks * 4000);
      for (let b = 0; b < kBlocks; b++) sound.set(player.nextBlock(), b * 4000);
      const d = countDifferent(sound, reference.samples);
      differing.samples += d;
      settingsDiffering.samples += d ? 1 : 0;
      samples += sound.length;
      kTables.forEach((name, kind) => {
        const w = fresh();
        const plot = w.plot(kind);
        w.close();
        const n = countDifferent(plot.rows, reference.tables[kind].rows);
        differing[name] += n;
        settingsDiffering[name] += n ? 1 : 0;
        rows += plot.rows.length / plot.columns;
        if (n && !differing.first) differing.first = { settings: i, name, text };
      });
      player.close();
      if (d && !differing.first) differing.first = { settings: i, name: 'samples', text };
    }
  });
  console.log(`${count} settings, ${samples} samples, ${rows} table rows`);
  for (const name of ['samples', ...kTables]) {
    console.log(`${name}: ${differing[name]} numbers differ, in ${settingsDiffering[name]} settings`);
  }
  const failed = Object.values(settingsDiffering).some((n) => n > 0);
  if (differing.first) console.log('first difference:', JSON.stringify(differing.first));
  console.log(failed ? '0 passed, 1 failed' : '1 passed, 0 failed');
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
