// The page playing for a while in headless Chromium with every core the process may use busy:
//   node bench/web/playback.js BUILD_DIR [SECONDS]
// One busy loop per core (nproc counts those this process is allowed, e.g. by taskset), at the
// browser's own priority; the page's 実行 by its access key, then its player's counts: the
// blocks played and the worklet's underruns, render quanta that found no sample queued. The
// same once more without the load. Goal: no underrun.
'use strict';
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { Browser } = require('../../tests/web/cdp');
const { PageDriver } = require('../../tests/web/page_driver');
const { serve } = require('../../tests/web/server');
const { startLimited } = require('../../tests/web/limits');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function play(url, seconds) {
  const browser = await Browser.launch({ timeoutMs: (seconds + 120) * 1000 });
  try {
    const d = await PageDriver.open(browser, url);
    await d.command('run');
    const start = Date.now();
    await d.page.waitFor('kest.audio.player !== null');
    await sleep(seconds * 1000);
    const stats = await d.stats();
    await d.command('stop');
    return { ...stats, seconds: (Date.now() - start) / 1000 };
  } finally {
    await browser.close();
  }
}

function report(name, r) {
  const expected = Math.floor((r.seconds * 44100) / 4000);
  console.log(`  ${name}: ${r.blocksPlayed} blocks played in ${r.seconds.toFixed(1)} s ` +
    `(${expected} in real time), ${r.underruns} underruns`);
}

async function main() {
  const build = path.resolve(process.argv[2] || 'build-ci');
  const seconds = Number(process.argv[3] || 60);
  const cores = Number(execFileSync('nproc', { encoding: 'utf8' }));
  const server = await serve(path.join(build, 'web'));
  try {
    const load = [];
    for (let i = 0; i < cores; i++) {
      load.push(startLimited(['sh', '-c', 'while :; do :; done'], { timeoutMs: (seconds + 120) * 1000 }));
    }
    let loaded;
    try {
      loaded = await play(server.url, seconds);
    } finally {
      load.forEach((child) => child.killGroup());
    }
    const [load1] = os.loadavg();
    const idle = await play(server.url, seconds);
    console.log(`${seconds} s of playback, headless Chromium:`);
    report(`${cores} cores busy (load average ${load1.toFixed(1)} after)`, loaded);
    report('no load', idle);
  } finally {
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
