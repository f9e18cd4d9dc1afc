// Headless Chromium over the DevTools protocol, on the pipe that --remote-debugging-pipe opens
// (file descriptors 3 and 4, messages ended by a NUL byte): start it in a fresh profile with
// the flags a closed network needs, open a page, evaluate in it, press keys, take pictures.
// Every call has a deadline; the browser is killed and its profile removed at the end.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startLimited, withTimeout } = require('./limits');

const kFlags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--remote-debugging-pipe', '--autoplay-policy=no-user-gesture-required',
  // The sound goes to no device, at the device's pace: the same on every machine, whatever sound
  // server the environment names.
  '--disable-audio-output'];

class Browser {
  // options.extraFlags: more command-line flags; options.timeoutMs: the browser's deadline.
  static async launch({ extraFlags = [], timeoutMs = 300000, chromium = 'chromium' } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kest-chromium-'));
    const flags = [...kFlags, `--user-data-dir=${profile}`, ...extraFlags];
    // Chromium will not start as root with its sandbox, and only root needs it off.
    if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
    const child = startLimited([chromium, ...flags, 'about:blank'],
      { timeoutMs, stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    await withTimeout(browser.send('Browser.getVersion'), 30000, 'Chromium to start');
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    child.stderr.on('data', (d) => {
      this.stderr = (this.stderr + d).slice(-20000);
    });
    let buffer = '';
    child.stdio[4].on('data', (data) => {
      buffer += data;
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(buffer.slice(0, end)));
        buffer = buffer.slice(end + 1);
      }
    });
    child.on('exit', () => {
      for (const { reject } of this.waiting.values()) reject(new Error(`Chromium ended\n${this.stderr}`));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiter = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${JSON.stringify(message.error)}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined, timeoutMs = 60000) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    const reply = new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
    this.child.stdio[3].write(`${JSON.stringify(message)}\0`);
    return withTimeout(reply, timeoutMs, method);
  }

  // A new tab at url, once its load event has fired.
  async open(url, { width = 1000, height = 700, deviceScaleFactor = 1 } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
    await page.navigate(url);
    return page;
  }

  // Ends the browser, killing its processes if it does not end by itself, and removes its profile.
  async close() {
    try {
      await this.send('Browser.close', {}, undefined, 10000);
      await withTimeout(this.exited, 10000, 'Chromium to end');
    } catch {
      // Killed below.
    }
    this.child.killGroup();
    await withTimeout(this.exited, 30000, 'Chromium to end');
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown') this.errors.push(m.params.exceptionDetails.exception?.description);
      if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error') {
        this.errors.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      }
    });
  }

  send(method, params = {}, timeoutMs = 60000) {
    return this.browser.send(method, params, this.sessionId, timeoutMs);
  }

  // Closes the tab.
  close() {
    return this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }

  // Navigates and waits for the load event.
  async navigate(url) {
    const loaded = new Promise((resolve) => {
      const listener = (m) => {
        if (m.sessionId === this.sessionId && m.method === 'Page.loadEventFired') {
          this.browser.listeners.splice(this.browser.listeners.indexOf(listener), 1);
          resolve();
        }
      };
      this.browser.listeners.push(listener);
    });
    await this.send('Page.navigate', { url });
    await withTimeout(loaded, 30000, `loading ${url}`);
  }

  // The value of an expression (awaited when it is a promise), by value.
  async evaluate(expression, timeoutMs = 60000) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }, timeoutMs);
    if (r.exceptionDetails) {
      throw new Error(`${expression.slice(0, 200)}: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    }
    return r.result.value;
  }

  // Polls an expression until it is truthy.
  async waitFor(expression, timeoutMs = 30000) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.evaluate(expression);
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out after ${timeoutMs} ms waiting for ${expression}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  // A key pressed and released, as the keyboard sends it: key as KeyboardEvent.key names it,
  // modifiers 1 Alt, 2 Ctrl, 4 Meta, 8 Shift.
  async press(key, modifiers = 0) {
    const named = { Tab: 9, Enter: 13, Escape: 27, ' ': 32, Backspace: 8, Delete: 46, End: 35,
      Home: 36, '.': 190, '-': 189, '+': 187 };
    const code = named[key] ?? key.toUpperCase().charCodeAt(0);
    const base = { key, modifiers, windowsVirtualKeyCode: code, nativeVirtualKeyCode: code,
      code: key.length === 1 ? (/[a-z]/i.test(key) ? `Key${key.toUpperCase()}` : key === ' ' ? 'Space' : '') : key };
    const text = key === 'Enter' ? '\r' : key.length === 1 && !(modifiers & 2) ? key : undefined;
    await this.send('Input.dispatchKeyEvent', { ...base, type: text ? 'keyDown' : 'rawKeyDown', text });
    await this.send('Input.dispatchKeyEvent', { ...base, type: 'keyUp' });
  }

  // Text typed into the focused field, a key at a time.
  async type(text) {
    for (const c of text) await this.press(c);
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }
}

module.exports = { Browser };
