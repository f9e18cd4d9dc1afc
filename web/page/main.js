// The page: one document window. The six commands of the window's menu bar in its order and
// words, the settings dialog, the canvas; the settings in the page's address, so that a link
// opens a window with the same settings, and kest-render's settings file read and written.
'use strict';

const kPlotKinds = ['response', 'wave', 'spectrum'];
const kFileName = 'kest.ini';

// The worker's window, command by command.
class WorkerWindow {
  constructor(worker) {
    this.worker = worker;
    this.next = 1;
    this.waiting = new Map();
    worker.onmessage = (e) => {
      const { id, result, error } = e.data;
      const { resolve, reject } = this.waiting.get(id);
      this.waiting.delete(id);
      if (error) reject(new Error(error));
      else resolve(result);
    };
  }

  call(command, args = {}, transfer = []) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.worker.postMessage({ id, command, args }, transfer);
    });
  }
}

// Alt and a command's underlined letter give the command, as on the window's menu bar; not
// while a dialog is open. Handled here rather than by accesskey, whose modifiers differ from
// browser to browser.
class AccessKeys {
  constructor() {
    this.buttons = new Map();
    document.addEventListener('keydown', (e) => {
      if (!e.altKey || e.ctrlKey || e.metaKey || document.querySelector('dialog[open]')) return;
      const button = this.buttons.get(e.key.toLowerCase());
      if (!button) return;
      e.preventDefault();
      button.click();
    });
  }

  add(button, key) {
    if (!key) return;
    this.buttons.set(key, button);
    button.setAttribute('aria-keyshortcuts', `Alt+${key.toUpperCase()}`);
  }
}

// The address's fragment holds the settings file's keys: #Point1.Freq=700&Wave.Freq=120.
function settingsFromFragment(fragment) {
  let text = '';
  let section = null;
  for (const [name, value] of new URLSearchParams(fragment)) {
    const dot = name.indexOf('.');
    const wanted = dot < 0 ? '' : name.slice(0, dot);
    if (wanted !== section) {
      section = wanted;
      if (section) text += `[${section}]\n`;
    }
    text += `${name.slice(dot + 1)}=${value}\n`;
  }
  return text;
}

function fragmentFromSettings(text) {
  const params = new URLSearchParams();
  let section = '';
  for (const line of text.split('\n')) {
    const header = /^\[(.*)\]$/.exec(line);
    if (header) section = header[1];
    else if (line.includes('=')) {
      const at = line.indexOf('=');
      params.append(`${section}.${line.slice(0, at)}`, line.slice(at + 1));
    }
  }
  return params.toString();
}

function messageBox(caption, text) {
  const box = document.getElementById('message');
  document.getElementById('message-caption').textContent = caption;
  document.getElementById('message-text').textContent = text;
  box.showModal();
  document.getElementById('message-ok').focus();
  return new Promise((resolve) => box.addEventListener('close', resolve, { once: true }));
}

async function start() {
  const kest = new WorkerWindow(new Worker('worker.js'));
  const audio = new PageAudio(kest);
  const resources = await kest.call('resources');
  const maxBytes = await kest.call('maxSettingsBytes');
  const title = resources.title;
  const canvasElement = document.getElementById('plot');
  const canvas = new PlotCanvas(canvasElement, resources);
  const page = { kest, audio, canvas, plot: null };
  window.kest = page;

  const plot = async (kind) => {
    page.plot = await kest.call('plot', { kind });
    const { columns, rows } = page.plot;
    const points = [];
    for (let i = 0; i < rows.length; i += columns) points.push([rows[i + columns - 2], rows[i + columns - 1]]);
    canvas.show(kPlotKinds[kind], points);
    canvasElement.setAttribute('aria-label', commandNames[kind]);
  };

  const showSettings = () => history.replaceState(null, '', `#${fragmentFromSettings(settingsText)}`);
  let settingsText = '';
  const accepted = async () => {
    settingsText = await kest.call('exportSettings');
    showSettings();
  };
  // bytes: a file's, or the address's settings as a text. The address and the file to save
  // follow the window, which a refusal leaves as it was. The page goes on behind the message
  // box, which keeps the rest of the page from the user until it is closed.
  const importSettings = async (name, bytes) => {
    const errors = await kest.call('importSettings', { name, bytes });
    await accepted();
    if (errors) messageBox(title, errors);
  };

  const dialog = new SettingsDialog(document.getElementById('settings'), resources.dialog, kest,
    (text) => messageBox(title, text));
  let focusAfterDialog = null;
  dialog.onAccepted = accepted;
  dialog.onClosed = () => focusAfterDialog?.focus();

  const handlers = {
    32771: () => dialog.open(),
    32774: () => plot(0),
    32772: async () => {
      await audio.start();
      await kest.call('run');
    },
    32773: () => kest.call('stop'),
    32775: () => plot(1),
    32776: () => plot(2),
  };
  const commandNames = {};
  const accessKeys = new AccessKeys();
  const bar = document.getElementById('commands');
  for (const c of resources.commands) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = `command-${c.id}`;
    accessKeys.add(button, textWithMnemonic(button, c.text));
    if (c.prompt) button.title = c.prompt;
    button.addEventListener('click', () => {
      focusAfterDialog = button;
      handlers[c.id]();
    });
    bar.append(button);
    const kind = [32774, 32775, 32776].indexOf(c.id);
    if (kind >= 0) commandNames[kind] = button.textContent;
  }
  canvasElement.setAttribute('aria-label', commandNames[0]);

  const fileBar = document.getElementById('file-commands');
  const fileInput = document.getElementById('open-file');
  const [openCommand, saveCommand] = resources.fileCommands;
  for (const [c, action] of [[openCommand, () => fileInput.click()], [saveCommand, () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([settingsText], { type: 'text/plain' }));
    link.download = kFileName;
    link.click();
    // Not at once: the download reads the object after the click has returned.
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }]]) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = `command-${c.id}`;
    accessKeys.add(button, textWithMnemonic(button, c.text));
    button.title = c.prompt;
    button.addEventListener('click', action);
    fileBar.append(button);
  }
  fileInput.addEventListener('change', async () => {
    const file = fileInput.files[0];
    fileInput.value = '';
    // The bytes as kest-render reads them, no further than a settings file can go.
    if (file) await importSettings(file.name, new Uint8Array(await file.slice(0, maxBytes).arrayBuffer()));
  });

  // The client width in device pixels; again when the window's size or its screen's
  // device-pixel ratio changes.
  const main = document.querySelector('main');
  const resize = () => {
    canvas.resize(Math.round(main.clientWidth * devicePixelRatio), devicePixelRatio);
    performance.mark('kest-plot');
  };
  new ResizeObserver(resize).observe(main);
  const watchRatio = () => matchMedia(`(resolution: ${devicePixelRatio}dppx)`)
    .addEventListener('change', () => {
      resize();
      watchRatio();
    }, { once: true });
  watchRatio();

  const fromAddress = () => (location.hash.length > 1
    ? importSettings('#', settingsFromFragment(location.hash.slice(1))) : accepted());
  window.addEventListener('hashchange', () => {
    if (location.hash.slice(1) !== fragmentFromSettings(settingsText)) fromAddress();
  });
  await fromAddress();
  page.ready = true;
}

start();
