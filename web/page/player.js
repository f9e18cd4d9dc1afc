// The page's wave device, an AudioWorklet: it plays the window's blocks of 4000 samples in the
// order written, each sample s as s / 32768, and hands each block back once played. A stop
// drops what is queued at once. While a stream plays, a render quantum that finds no sample
// queued is an underrun, and counted.
'use strict';

class KestPlayer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.at = 0;
    this.streaming = false;
    this.underruns = 0;
    this.blocksPlayed = 0;
    this.port.onmessage = (e) => {
      if (e.data.window) {
        this.window = e.data.window;
        this.window.onmessage = (m) => this.receive(m.data);
      }
      if (e.data.stats) {
        this.port.postMessage({ underruns: this.underruns, blocksPlayed: this.blocksPlayed });
      }
    };
  }

  receive(m) {
    if (m.block) {
      this.queue.push(m.block);
      this.streaming = true;
    }
    if (m.reset) {
      this.queue = [];
      this.at = 0;
      this.streaming = false;
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    while (i < out.length && this.queue.length > 0) {
      const block = this.queue[0];
      const n = Math.min(out.length - i, block.length - this.at);
      for (let k = 0; k < n; k++) out[i + k] = block[this.at + k] / 32768;
      i += n;
      this.at += n;
      if (this.at === block.length) {
        this.queue.shift();
        this.at = 0;
        this.blocksPlayed++;
        this.window.postMessage({ done: block }, [block.buffer]);
      }
    }
    if (i < out.length) {
      if (this.streaming) this.underruns++;
      out.fill(0, i);
    }
    return true;
  }
}

registerProcessor('kest-player', KestPlayer);
