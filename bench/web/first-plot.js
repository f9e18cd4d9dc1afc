// Time from navigation to the page's first plot in headless Chromium, the page served from a
// local server: node bench/web/first-plot.js BUILD_DIR [ROUNDS]
// The first plot is the canvas drawn after the module has started in its worker (the page's
// 'kest-plot' mark); the time counts from the navigation's start. Each round opens a new tab: the
// first in a fresh profile (nothing cached), the others in the same browser. Goal: 300 ms.
'use strict';
const path = require('path');
const { Browser } = require('../../tests/web/cdp');
const { serve } = require('../../tests/web/server');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function firstPlotMs(browser, url) {
  const page = await browser.open(url);
  await page.waitFor("performance.getEntriesByName('kest-plot').length > 0");
  const ms = await page.evaluate("performance.getEntriesByName('kest-plot')[0].startTime");
  await page.close();
  return ms;
}

async function main() {
  const build = path.resolve(process.argv[2] || 'build-ci');
  const rounds = Number(process.argv[3] || 11);
  const server = await serve(path.join(build, 'web'));
  const cold = [];
  const warm = [];
  let product = '';
  try {
    for (let r = 0; r < 3; r++) {
      const browser = await Browser.launch();
      try {
        ({ product } = await browser.send('Browser.getVersion'));
        cold.push(await firstPlotMs(browser, server.url));
        if (r === 0) {
          for (let i = 0; i < rounds; i++) warm.push(await firstPlotMs(browser, server.url));
        }
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.close();
  }
  console.log(`navigation to first plot, headless ${product}, local server:`);
  console.log(`  fresh profile     ${cold.map((v) => v.toFixed(0)).join(', ')} ms (median ${median(cold).toFixed(0)} ms)`);
  console.log(`  cached, new tabs  median ${median(warm).toFixed(0)} ms of ${warm.length}, slowest ${Math.max(...warm).toFixed(0)} ms`);
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
