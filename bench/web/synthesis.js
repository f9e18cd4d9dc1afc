// The page's synthesis per sample, WebAssembly in Node.js against the native one, side by side:
//   node bench/web/synthesis.js BUILD_DIR [ROUNDS]
// The module's window plays bench_engine's five sections (BM_SynthesizeBlock/5: the same points
// and a new window's 1000 Hz source) block after block; rounds alternate with bench_engine's, and
// the medians are compared. Goal: at most 1.5 times the native time.
'use strict';
const path = require('path');
const { execFileSync } = require('child_process');
const { loadKestWindow } = require('../../tests/web/module');

const kBlock = 4000;
const kFive = '[Point1]\nFreq=1000\nGain=10\n[Point2]\nEnable=1\nFreq=500\nGain=20\n' +
  '[Point3]\nEnable=1\nFreq=2000\nGain=15\n[Point4]\nEnable=1\nFreq=3000\nGain=30\n' +
  '[Point5]\nEnable=1\nFreq=4500\nGain=12\n';

function nativeNsPerSample(build) {
  const out = execFileSync(path.join(build, 'bench', 'bench_engine'),
    ['--benchmark_filter=^BM_SynthesizeBlock/5$', '--benchmark_format=json',
      '--benchmark_min_time=0.3'], { encoding: 'utf8', timeout: 120000 });
  const [result] = JSON.parse(out).benchmarks;
  if (result.time_unit !== 'ns') throw new Error(`bench_engine's unit is ${result.time_unit}`);
  return result.real_time / kBlock;
}

function wasmNsPerSample(w, seconds = 0.3) {
  let blocks = 0;
  const start = process.hrtime.bigint();
  const until = start + BigInt(seconds * 1e9);
  let now = start;
  while (now < until) {
    for (let i = 0; i < 10; i++) w.m._kest_next_block(w.w);
    blocks += 10;
    now = process.hrtime.bigint();
  }
  return Number(now - start) / (blocks * kBlock);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const build = path.resolve(process.argv[2] || 'build-ci');
  const rounds = Number(process.argv[3] || 7);
  const newWindow = await loadKestWindow(path.join(build, 'web'));
  const w = newWindow();
  const errors = w.importSettings('five.ini', kFive);
  if (errors) throw new Error(errors);
  w.run();
  wasmNsPerSample(w, 1); // warm: the engine's optimizing compiler takes over
  const native = [];
  const wasm = [];
  for (let r = 0; r < rounds; r++) {
    native.push(nativeNsPerSample(build));
    wasm.push(wasmNsPerSample(w));
  }
  const n = median(native);
  const m = median(wasm);
  console.log(`five sections, ns per sample (median of ${rounds} alternating rounds):`);
  console.log(`  native SynthesizeSamples  ${n.toFixed(2)} ns`);
  console.log(`  WebAssembly (Node.js ${process.versions.node})  ${m.toFixed(2)} ns   ${(m / n).toFixed(3)}x the native`);
  w.close();
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
