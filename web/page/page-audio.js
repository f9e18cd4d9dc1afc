// The page's sound: an AudioContext at 44100 Hz with the player worklet, made on the first
// 実行 (a browser starts sound only from a user's action), its device port handed to the
// window in the worker.
'use strict';

class PageAudio {
  constructor(kest) {
    this.kest = kest;
    this.context = null;
    this.player = null;
  }

  // Ready to play: the context running and the player connected to the window.
  async start() {
    if (!this.context) {
      this.context = new AudioContext({ sampleRate: 44100 });
      await this.context.audioWorklet.addModule('player.js');
      this.player = new AudioWorkletNode(this.context, 'kest-player', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [1],
      });
      this.player.connect(this.context.destination);
      const channel = new MessageChannel();
      this.player.port.postMessage({ window: channel.port1 }, [channel.port1]);
      await this.kest.call('connect', { port: channel.port2 }, [channel.port2]);
    }
    if (this.context.state !== 'running') await this.context.resume();
  }

  // The player's counts: { underruns, blocksPlayed }.
  stats() {
    if (!this.player) return Promise.resolve({ underruns: 0, blocksPlayed: 0 });
    return new Promise((resolve) => {
      const listener = (e) => {
        this.player.port.removeEventListener('message', listener);
        resolve(e.data);
      };
      this.player.port.addEventListener('message', listener);
      this.player.port.start();
      this.player.port.postMessage({ stats: true });
    });
  }
}
