// glibc's functions as the page's module builds them compute what this system's libm computes:
// natively on many random arguments, and in WebAssembly, with its software fma, the same
// results as natively on fewer (their digests).
// node test_libm.js NATIVE_CHECK WASM_CHECK_JS [NATIVE_COUNT] [WASM_COUNT]
'use strict';
const { spawnSync } = require('child_process');
const { limitedArgv, runLimited } = require('./limits');

function digests(output) {
  return output.split('\n').filter((line) => line.includes('digest'));
}

function main() {
  const [native, wasm, nativeCount = '10000000', wasmCount = '200000'] = process.argv.slice(2);
  const [cmd, ...args] = limitedArgv([native, '0']);
  const probe = spawnSync(cmd, args, { timeout: 60000, killSignal: 'SIGKILL', encoding: 'utf8' });
  if (probe.status === 77) {
    console.log(probe.stdout.trim());
    process.exitCode = 77;
    return;
  }
  let failed = 0;
  let passed = 0;
  try {
    const out = runLimited([native, nativeCount], { timeoutMs: 300000 }).toString();
    console.log(out.trim());
    passed++;
  } catch (e) {
    console.log(String(e.message));
    failed++;
  }
  const nativeDigests = digests(runLimited([native, wasmCount], { timeoutMs: 300000 }).toString());
  const wasmDigests = digests(
    runLimited([process.execPath, wasm, wasmCount], { timeoutMs: 300000 }).toString());
  const differing = nativeDigests.filter((line, i) => line !== wasmDigests[i]);
  if (nativeDigests.length === 0 || differing.length > 0 || wasmDigests.length !== nativeDigests.length) {
    console.log(`WebAssembly differs from native on ${wasmCount} arguments a range:`);
    console.log(`native:\n${nativeDigests.join('\n')}\nWebAssembly:\n${wasmDigests.join('\n')}`);
    failed++;
  } else {
    console.log(`WebAssembly as native on ${wasmCount} arguments a range:\n${wasmDigests.join('\n')}`);
    passed++;
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main();
