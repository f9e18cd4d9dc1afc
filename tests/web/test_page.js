// The page in headless Chromium, driven by keyboard as a person would, against kest-render on
// the same settings: the sound that the worklet plays (tapped off its output), a settings
// change from the next block, 停止, a refusal for each field, each plot's points and pixels,
// the address round trip, the settings file both ways.
// node test_page.js WEB_DIR KEST_RENDER
'use strict';
const { skipUnlessLibmHasFma } = require('./cpu');
const fs = require('fs');
const path = require('path');
const { Browser } = require('./cdp');
const { PageDriver } = require('./page_driver');
const { serve } = require('./server');
const { renderReference } = require('./kest_render');
const { loadKestWindow } = require('./module');
const { spawnSync } = require('child_process');
const { limitedArgv, runLimited, withTempDir, withTimeout } = require('./limits');

const [webDir, kestRender] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A vowel: three points and a 120 Hz source, as the dialog's fields and as a settings file.
const kVowelFields = { 1004: '700', 1005: '20', 1006: true, 1007: '1200', 1008: '15', 1009: true,
  1010: '2600', 1011: '10', 1024: '120' };
const kVowelFile = '[Point1]\nFreq=700\nGain=20\n[Point2]\nEnable=1\nFreq=1200\nGain=15\n' +
  '[Point3]\nEnable=1\nFreq=2600\nGain=10\n[Wave]\nFreq=120\n';

// Where expected begins in recorded, and how many of its samples follow there exactly.
function findStream(recorded, expected) {
  const first = expected.findIndex((v) => v !== 0);
  for (let at = first; at < recorded.length; at++) {
    if (recorded[at] !== expected[first]) continue;
    let n = 0;
    while (at - first + n < recorded.length && n < expected.length && recorded[at - first + n] === expected[n]) n++;
    if (n >= 4000) return { start: at - first, length: n };
  }
  return null;
}

function sameRows(a, b) {
  if (a.length !== b.length) return `${a.length} numbers against ${b.length}`;
  const i = a.findIndex((v, k) => !Object.is(v, b[k]));
  return i < 0 ? null : `number ${i} is ${a[i]}, kest-render's ${b[i]}`;
}

const cases = [];
const check = (name, body) => cases.push({ name, body });

check('the sound played is kest-render\'s, and 停止 ends it', async ({ browser, url, dir }) => {
  const d = await PageDriver.open(browser, url);
  await d.fillSettings(kVowelFields);
  await d.tap();
  await d.command('run');
  await sleep(1500);
  await d.command('stop');
  const { blocksPlayed } = await d.stats();
  await sleep(400);
  const after = await d.stats();
  const recorded = await d.tapped();
  const reference = renderReference(kestRender, dir, kVowelFile, 40);
  const found = findStream(recorded, reference.samples);
  if (after.underruns !== 0) throw new Error(`${after.underruns} underruns`);
  if (!found) throw new Error('kest-render\'s sound is not in what was played');
  const tail = recorded.slice(found.start + found.length);
  if (tail.some((v) => v !== 0)) {
    const at = found.start + found.length;
    throw new Error(`after ${found.length} samples the sound is not kest-render's: ` +
      `${Array.from(recorded.slice(at, at + 8))} instead of ` +
      `${Array.from(reference.samples.slice(found.length, found.length + 8))}`);
  }
  if (found.length < 8000) throw new Error(`only ${found.length} samples played`);
  if (after.blocksPlayed !== blocksPlayed) throw new Error('blocks played after 停止');
  return `${found.length} samples, ${blocksPlayed} blocks`;
});

check('a settings change is heard from the next block', async ({ browser, url, newWindow }) => {
  const d = await PageDriver.open(browser, url);
  await d.tap();
  await d.command('run');
  await sleep(600);
  // Counted as OK is pressed: typing into the fields takes blocks of its own, more of them on a
  // busy machine.
  await d.fillSettings(kVowelFields, { ok: false });
  const { blocksPlayed } = await d.stats();
  await d.page.press('Enter');
  await sleep(800);
  await d.command('stop');
  const recorded = await d.tapped();
  // The window's sound with the change after k blocks, for the k that the recording shows.
  for (let k = blocksPlayed; k <= blocksPlayed + 4; k++) {
    const w = newWindow();
    w.run();
    const model = new Int16Array(40 * 4000);
    for (let b = 0; b < 40; b++) {
      if (b === k) w.importSettings('vowel.ini', kVowelFile);
      model.set(w.nextBlock(), b * 4000);
    }
    w.close();
    const found = findStream(recorded, model);
    if (found && found.length > (k + 2) * 4000 && recorded.slice(found.start + found.length).every((v) => v === 0)) {
      return `changed after block ${k}; ${blocksPlayed} had played at OK`;
    }
  }
  throw new Error('the sound changes nowhere within three blocks of OK');
});

// A value each field refuses, and the framework's report of it.
const kNotANumber = '数値を入力してください。';
const range = (a, b) => `${a} から ${b} までの数値を入力してください。`;
const kRefusals = [
  [1004, '10001', range(0, 10000)], [1007, 'x', kNotANumber], [1010, '-1', range(0, 10000)],
  [1013, '1e5', range(0, 10000)], [1022, '', kNotANumber], [1005, '50.1', range(-50, 50)],
  [1008, '-51', range(-50, 50)], [1011, 'inf', kNotANumber], [1014, '100', range(-50, 50)],
  [1023, '0x10', kNotANumber], [1024, '20000', range(0, 10000)], [1025, '101', range(0, 100)],
  [1026, '-0.5', range(0, 100)], [1027, 'nan', kNotANumber],
];
check('OK refuses each field with the dialog\'s message and the focus on it', async ({ browser, url }) => {
  const d = await PageDriver.open(browser, url);
  for (const [id, text, message] of kRefusals) {
    const enable = { 1007: 1006, 1008: 1006, 1010: 1009, 1011: 1009, 1013: 1012, 1014: 1012, 1022: 1021, 1023: 1021 }[id];
    await d.fillSettings({ ...(enable ? { [enable]: true } : {}), [id]: text });
    const shown = await d.messageText();
    if (shown !== message) throw new Error(`field ${id} with "${text}": ${JSON.stringify(shown)}`);
    await d.page.press('Enter');
    await d.page.waitFor(`document.activeElement.id === 'control-${id}'`);
    const selected = await d.page.evaluate('document.activeElement.selectionStart === 0 && document.activeElement.selectionEnd === document.activeElement.value.length');
    if (!selected) throw new Error(`field ${id}'s text is not selected`);
    if (!(await d.dialogOpen())) throw new Error(`the dialog closed on field ${id}`);
    await d.page.press('Escape');
    await d.page.waitFor("!document.getElementById('settings').open");
  }
  // Several wrong: the first in the dialog's exchange order, all frequencies before any gain
  // and fall before rise.
  await d.fillSettings({ 1006: true });
  await d.page.waitFor("location.hash.includes('Point2.Enable=1')");
  for (const [fields, first] of [[{ 1005: '99', 1007: '-1' }, 1007], [{ 1026: '200', 1027: '300' }, 1027]]) {
    await d.fillSettings(fields);
    await d.messageText();
    await d.page.press('Enter');
    await d.page.waitFor(`document.activeElement.id === 'control-${first}'`);
    await d.page.press('Escape');
  }
  return `${kRefusals.length} fields`;
});

check('each plot has kest-render\'s points and the window\'s pixels', async ({ browser, url, dir }) => {
  const d = await PageDriver.open(browser, url, { width: 1000, height: 700, deviceScaleFactor: 2 });
  await d.fillSettings(kVowelFields);
  const reference = renderReference(kestRender, dir, kVowelFile, 1);
  const width = await d.page.evaluate("document.getElementById('plot').width");
  const results = [];
  for (const [name, plot, kind] of [['response', 'response', 0], ['waveform', 'wave', 1], ['spectrum', 'fft', 2]]) {
    const shown = await d.plot(plot);
    const diff = sameRows(shown.rows, Array.from(reference.tables[kind].rows));
    if (diff) throw new Error(`${name}: ${diff}`);
    const png = path.join(dir, `${name}.png`);
    runLimited([kestRender, path.join(dir, 'settings.ini'), '--png', png, '--plot', name, '--width', String(width)]);
    const differing = await d.page.evaluate(`(async () => {
      const image = new Image();
      image.src = 'data:image/png;base64,${fs.readFileSync(png).toString('base64')}';
      await image.decode();
      const canvas = document.getElementById('plot');
      const theirs = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
      theirs.drawImage(image, 0, 0);
      const a = theirs.getImageData(0, 0, canvas.width, canvas.height).data;
      const b = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let n = 0;
      for (let i = 0; i < a.length; i += 4) if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
      return image.width === canvas.width && image.height === canvas.height ? n : -1;
    })()`);
    if (differing !== 0) throw new Error(`${name}: ${differing} pixels differ from kest-render's picture`);
    results.push(`${name} ${shown.rows.length / shown.columns} points`);
  }
  return `${results.join(', ')}, ${width} pixels wide`;
});

check('the address opens a window with the same settings', async ({ browser, url }) => {
  const d = await PageDriver.open(browser, url);
  await d.fillSettings({ ...kVowelFields, 1025: '12.5', 1026: '0', 1027: '100' });
  const address = await d.page.waitFor("location.hash.includes('Point3.Freq=2600') && location.href");
  const ids = [1004, 1005, 1007, 1008, 1010, 1011, 1024, 1025, 1026, 1027];
  await d.fillSettings({}, { ok: false });
  const before = await d.dialogTexts(ids);
  const again = await PageDriver.open(browser, address);
  await again.fillSettings({}, { ok: false });
  const after = await again.dialogTexts(ids);
  if (JSON.stringify(before) !== JSON.stringify(after)) throw new Error(`${before} against ${after}`);
  const a = await d.page.evaluate('kest.kest.call("exportSettings")');
  const b = await again.page.evaluate('kest.kest.call("exportSettings")');
  if (a !== b) throw new Error('the settings files differ');
  // What the address carries goes through the checks: a refused value leaves a new window's,
  // which the address then shows.
  const bad = await PageDriver.open(browser, `${url}#Point1.Freq=20000&Wave.Freq=%3Cb%3E`);
  const message = await bad.messageText();
  if (!message || !message.includes('Freq=20000') || !message.includes('<b>')) throw new Error(`refusal: ${message}`);
  const fresh = await PageDriver.open(browser, url);
  const [shown, newWindow] = await Promise.all([bad, fresh].map((p) => p.page.evaluate('location.hash')));
  if (shown !== newWindow) throw new Error(`after the refusal the address is ${shown}, a new window's ${newWindow}`);
  return address.slice(address.indexOf('#'), address.indexOf('#') + 40) + '…';
});

check('the settings file goes both ways with kest-render', async ({ browser, url, dir }) => {
  const d = await PageDriver.open(browser, url);
  await d.page.browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await d.fillSettings(kVowelFields);
  await d.page.waitFor("location.hash.includes('Point3.Freq=2600')");
  await d.command('save');
  const saved = path.join(dir, 'kest.ini');
  await withTimeout((async () => { while (!fs.existsSync(saved)) await sleep(20); })(), 10000, 'the saved file');
  await sleep(100);
  const ours = renderReference(kestRender, dir, fs.readFileSync(saved, 'utf8'), 3);
  const theirs = renderReference(kestRender, dir, kVowelFile, 3);
  const diff = sameRows(Array.from(ours.samples), Array.from(theirs.samples));
  if (diff) throw new Error(`kest-render plays the saved file otherwise: ${diff}`);
  // A file for kest-render opened in a new page, through the file chooser.
  const file = path.join(dir, 'vowel.ini');
  fs.writeFileSync(file, kVowelFile);
  const e = await PageDriver.open(browser, url);
  const { result } = await e.page.send('Runtime.evaluate', { expression: "document.getElementById('open-file')" });
  await e.page.send('DOM.setFileInputFiles', { files: [file], objectId: result.objectId });
  await e.page.waitFor("location.hash.includes('Point3.Freq=2600')");
  const rows = await e.plot('fft');
  const spectrum = sameRows(rows.rows, Array.from(theirs.tables[2].rows));
  if (spectrum) throw new Error(`the opened file's spectrum: ${spectrum}`);
  // Files that kest-render refuses, refused with its words: a value out of range, bytes that
  // are not UTF-8, a file too large to be a settings file.
  const refusals = [Buffer.from('[Point1]\nGain=60\n'), Buffer.from('[Point1]\nFreq=7\xff0\n', 'latin1'),
    Buffer.alloc((1 << 20) + 1, '\n')];
  for (const bytes of refusals) {
    fs.writeFileSync(file, bytes);
    const [cmd, ...args] = limitedArgv([kestRender, file]);
    const theirs = spawnSync(cmd, args, { timeout: 30000, killSignal: 'SIGKILL', encoding: 'utf8' });
    const expected = theirs.stderr.replaceAll('kest-render: ', '').replaceAll(`${dir}/`, '');
    if (theirs.status !== 2 || !expected.startsWith('vowel.ini:')) throw new Error(`kest-render: ${theirs.stderr}`);
    await e.page.send('DOM.setFileInputFiles', { files: [file], objectId: result.objectId });
    const message = await e.messageText();
    if (message !== expected) throw new Error(`refusal: ${message}, kest-render's ${expected}`);
    await e.page.press('Enter');
    await e.page.waitFor("!document.getElementById('message').open");
  }
  return `saved and opened, ${refusals.length} files refused`;
});

async function main() {
  skipUnlessLibmHasFma();
  const newWindow = await loadKestWindow(webDir);
  const server = await serve(path.resolve(webDir));
  const browser = await Browser.launch();
  let passed = 0;
  let failed = 0;
  try {
    for (const c of cases) {
      await withTempDir('kest-web-page-', async (dir) => {
        try {
          const said = await withTimeout(c.body({ browser, url: server.url, dir, newWindow }), 120000, c.name);
          console.log(`ok: ${c.name} (${said})`);
          passed++;
        } catch (e) {
          console.log(`FAILED: ${c.name}: ${e.message}`);
          failed++;
        }
      });
    }
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
