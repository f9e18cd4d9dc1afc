// The page as a person drives it, by keyboard alone: the commands by their access keys, the
// settings dialog field by field in its tab order; and what a test reads off it: the dialog's
// fields, the message box, the current plot, the player's counts, a tap on its sound.
'use strict';
const fs = require('fs');
const path = require('path');

const kAccess = { settings: 's', response: 'f', run: 'r', stop: 'e', wave: 'w', fft: 't', open: 'o', save: 'a' };

class PageDriver {
  constructor(page) {
    this.page = page;
  }

  static async open(browser, url, metrics) {
    const driver = new PageDriver(await browser.open(url, metrics));
    await driver.page.waitFor('window.kest && window.kest.ready');
    return driver;
  }

  // A command by its access key, Alt+letter.
  async command(name) {
    await this.page.press(kAccess[name], 1);
  }

  async focusedId() {
    return this.page.evaluate('document.activeElement && document.activeElement.id');
  }

  // Opens the settings dialog and sets fields, visiting them in tab order from the first:
  // values maps control ids to text for an edit, true or false for an enable box. Ends on OK
  // with Enter (the default button), once the page has answered it, unless ok is false.
  async fillSettings(values, { ok = true } = {}) {
    await this.command('settings');
    await this.page.waitFor("document.getElementById('settings').open && document.activeElement.id === 'control-1003'");
    for (let step = 0; step < 60; step++) {
      const id = await this.focusedId();
      if (id === 'control-1') break;
      const control = Number(id.replace('control-', ''));
      if (control in values) {
        const want = values[control];
        if (typeof want === 'boolean') {
          const checked = await this.page.evaluate(`document.activeElement.checked`);
          if (checked !== want) {
            await this.page.press(' ');
            // The box's click reads and rewrites every field: wait for its edits to follow it.
            await this.page.waitFor(`!document.getElementById('control-${control + 1}').disabled === ${want}`);
          }
        } else {
          // Tabbing into an edit selects its text, so typing replaces it.
          await this.page.press('Backspace');
          await this.page.type(want);
        }
      }
      await this.page.press('Tab');
    }
    if (!ok) return;
    await this.page.press('Enter');
    // The worker checks the fields: the dialog closes, or the message box opens, a moment later,
    // and a key pressed before then goes to the dialog.
    await this.page.waitFor("!document.getElementById('settings').open || document.getElementById('message').open");
  }

  // The message box's text once it shows, or null when none shows within ms.
  async messageText(ms = 5000) {
    try {
      return await this.page.waitFor("document.getElementById('message').open && document.getElementById('message-text').textContent", ms);
    } catch {
      return null;
    }
  }

  async dialogOpen() {
    return this.page.evaluate("document.getElementById('settings').open");
  }

  async dialogTexts(ids) {
    return this.page.evaluate(`JSON.stringify(${JSON.stringify(ids)}.map((id) => document.getElementById('control-' + id).value))`).then(JSON.parse);
  }

  // The rows of the plot shown after the command, once it has come.
  async plot(name) {
    await this.page.evaluate('window.kest.plot = null');
    await this.command(name);
    await this.page.waitFor('window.kest.plot !== null');
    return this.page.evaluate('({ columns: kest.plot.columns, rows: Array.from(kest.plot.rows) })');
  }

  // The player's counts.
  async stats() {
    return this.page.evaluate('kest.audio.stats()');
  }

  // Makes the sound graph (as the first 実行 would) and puts the tap worklet on the player's
  // output; its samples collect in the page until taken.
  async tap() {
    const source = fs.readFileSync(path.join(__dirname, 'tap-worklet.js'), 'utf8');
    await this.page.evaluate(`(async () => {
      await kest.audio.start();
      const url = URL.createObjectURL(new Blob([${JSON.stringify(source)}], { type: 'text/javascript' }));
      await kest.audio.context.audioWorklet.addModule(url);
      const tap = new AudioWorkletNode(kest.audio.context, 'kest-tap',
        { numberOfInputs: 1, numberOfOutputs: 1, channelCount: 1, channelCountMode: 'explicit' });
      window.tapped = [];
      tap.port.onmessage = (e) => window.tapped.push(e.data);
      kest.audio.player.connect(tap);
      tap.connect(kest.audio.context.destination);
    })()`);
  }

  // The tapped samples so far, each float * 32768: the 16-bit samples played.
  async tapped() {
    const values = await this.page.evaluate(`(() => {
      const all = [];
      for (const chunk of window.tapped) for (const v of chunk) all.push(v * 32768);
      return all;
    })()`);
    return Int16Array.from(values);
  }
}

module.exports = { PageDriver };
