// Children of the web tests run bounded: each with a deadline, after which it is killed, and
// a limit on the size of any file it writes; temporary folders are removed however a test ends.
'use strict';
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const kMaxFileBlocks = 1 << 17; // ulimit -f counts 512-byte blocks: 64 MiB

// argv under sh with the file-size limit, so that the limit holds for the child alone.
function limitedArgv(argv) {
  return ['sh', '-c', `ulimit -f ${kMaxFileBlocks} && exec "$@"`, 'sh', ...argv];
}

// Runs argv to its end within timeoutMs; throws with its output when it fails or times out.
function runLimited(argv, { timeoutMs = 60000, input } = {}) {
  const [cmd, ...args] = limitedArgv(argv);
  const r = spawnSync(cmd, args, { input, timeout: timeoutMs, killSignal: 'SIGKILL', maxBuffer: 1 << 28 });
  if (r.error || r.status !== 0) {
    const why = r.error ? r.error.message : r.signal ? `signal ${r.signal}` : `exit ${r.status}`;
    throw new Error(`${argv.join(' ')}: ${why}\n${r.stderr}`);
  }
  return r.stdout;
}

// Starts argv in the background in a process group of its own; the group is killed after
// timeoutMs whatever happens, and by child.killGroup(). stdio as spawn's.
function startLimited(argv, { timeoutMs, stdio = 'ignore' }) {
  const [cmd, ...args] = limitedArgv(argv);
  const child = spawn(cmd, args, { stdio, detached: true });
  child.killGroup = () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // The group has ended already.
    }
  };
  const timer = setTimeout(child.killGroup, timeoutMs);
  child.on('exit', () => clearTimeout(timer));
  return child;
}

// Calls body(dir) with a new temporary folder and removes the folder afterwards.
async function withTempDir(prefix, body) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  try {
    return await body(dir);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Rejects after ms with what was being waited for, unless promise settles first.
function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

module.exports = { limitedArgv, runLimited, startLimited, withTempDir, withTimeout };
