// Whether this machine's libm computes what the page computes: glibc's x86-64 code for CPUs
// with FMA and AVX2, which it picks on such a CPU. Elsewhere kest-render's last bits are others,
// and the comparisons with it do not apply.
'use strict';
const fs = require('fs');

function libmHasFma() {
  if (process.arch !== 'x64') return false;
  const flags = fs.readFileSync('/proc/cpuinfo', 'utf8').match(/^flags\s*:(.*)$/m);
  const set = new Set(flags ? flags[1].trim().split(/\s+/) : []);
  return set.has('fma') && set.has('avx2');
}

// Exits 77 (skipped) with the reason unless libm computes as the page does.
function skipUnlessLibmHasFma() {
  if (libmHasFma()) return;
  console.log('this CPU has no FMA: its libm computes what the page does not');
  process.exit(77);
}

module.exports = { skipUnlessLibmHasFma };
