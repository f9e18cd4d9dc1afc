// The page's document window: the module's window lives here, off the page's thread, with its
// whole state (points, settings dialog, signal). The page asks for its commands; the player
// returns each block it has played, and the window refills it while it plays, as the window's
// refill answers the device's done message: two blocks go round between them.
'use strict';
importScripts('kest.js', 'kest-window.js');

let kest = null;
let player = null;
const ready = createKestModule().then((module) => {
  kest = new KestWindow(module);
});

function send(block) {
  player.postMessage({ block }, [block.buffer]);
}

const commands = {
  resources: () => kest.resources(),
  dialogOpen: ({ editIds, boxIds }) => {
    kest.dialogOpen();
    return kest.dialogState(editIds, boxIds);
  },
  dialogClick: ({ id, input, editIds, boxIds }) => {
    kest.dialogInput(input);
    const refusal = kest.dialogClick(id);
    return { state: kest.dialogState(editIds, boxIds), refusal };
  },
  dialogOk: ({ input }) => {
    kest.dialogInput(input);
    return { refusal: kest.dialogOk() };
  },
  plot: ({ kind }) => kest.plot(kind),
  connect: ({ port }) => {
    player = port;
    player.onmessage = (e) => {
      // A block played: refilled and written again while playing; after a stop, dropped.
      if (!kest.playing()) return;
      const block = e.data.done;
      block.set(kest.nextBlock());
      send(block);
    };
  },
  run: () => {
    if (!kest.run()) return;
    const first = kest.nextBlock();
    const second = kest.nextBlock();
    send(first);
    send(second);
  },
  stop: () => {
    const wasPlaying = kest.playing();
    kest.stop();
    if (wasPlaying) player.postMessage({ reset: true });
  },
  importSettings: ({ name, bytes }) => kest.importSettings(name, bytes),
  maxSettingsBytes: () => kest.maxSettingsBytes(),
  exportSettings: () => kest.exportSettings(),
};

onmessage = async (e) => {
  await ready;
  const { id, command, args } = e.data;
  try {
    postMessage({ id, result: commands[command](args) });
  } catch (error) {
    postMessage({ id, error: String(error) });
  }
};
