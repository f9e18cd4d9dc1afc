// A second worklet on the page's graph: it hands back every float sample that reaches it from
// the player, in chunks, to whoever listens on its port.
'use strict';

class KestTap extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunk = [];
  }

  process(inputs) {
    const input = inputs[0][0];
    if (input) this.chunk.push(...input);
    else for (let i = 0; i < 128; i++) this.chunk.push(0);
    if (this.chunk.length >= 4096) {
      this.port.postMessage(Float32Array.from(this.chunk));
      this.chunk = [];
    }
    return true;
  }
}

registerProcessor('kest-tap', KestTap);
