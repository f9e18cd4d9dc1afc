// The page's WebAssembly module in Node.js, and its window wrapper, from a build's web folder.
'use strict';
const fs = require('fs');
const path = require('path');

async function loadKestWindow(webDir) {
  const createKestModule = require(path.resolve(webDir, 'kest.js'));
  // The module's own loader would fetch the file, which Node.js cannot do from a path.
  const module = await createKestModule({ wasmBinary: fs.readFileSync(path.join(webDir, 'kest.wasm')) });
  const { KestWindow } = require(path.resolve(webDir, 'kest-window.js'));
  return () => new KestWindow(module);
}

module.exports = { loadKestWindow };
