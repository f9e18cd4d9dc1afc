// The settings dialog built from the window's template: every control where the template puts
// it, in dialog units, in template order (the tab order), each group box a fieldset around the
// controls inside it and each label the label of the edit after it. The exchange and the
// checks are the module's; the page shows their report in a message box and puts the focus on
// the refused field with its text selected, as the window's dialog does.
'use strict';

// A "&" marks the access key: "設定(&S)" shows S underlined.
function textWithMnemonic(element, text) {
  const at = text.indexOf('&');
  if (at < 0 || at + 1 >= text.length) {
    element.textContent = text;
    return '';
  }
  const key = document.createElement('u');
  key.textContent = text[at + 1];
  element.replaceChildren(text.slice(0, at), key, text.slice(at + 2));
  return text[at + 1].toLowerCase();
}

// The dialog units of the dialog's font, as the window reckons them: a quarter of the
// alphabet's mean letter width and an eighth of the font's height, in CSS pixels.
function setDialogUnits(dialog) {
  const style = getComputedStyle(dialog);
  const context = document.createElement('canvas').getContext('2d');
  context.font = `${style.fontSize} ${style.fontFamily}`;
  const m = context.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
  const baseX = Math.floor((Math.round(m.width) + 26) / 52);
  const baseY = Math.round(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
  dialog.style.setProperty('--dialog-unit-x', `${baseX / 4}px`);
  dialog.style.setProperty('--dialog-unit-y', `${baseY / 8}px`);
}

function place(element, c) {
  element.style.left = `calc(${c.x} * var(--dialog-unit-x))`;
  element.style.top = `calc(${c.y} * var(--dialog-unit-y))`;
  element.style.width = `calc(${c.cx} * var(--dialog-unit-x))`;
  element.style.height = `calc(${c.cy} * var(--dialog-unit-y))`;
}

function inside(c, g) {
  return c.x >= g.x && c.y >= g.y && c.x + c.cx <= g.x + g.cx && c.y + c.cy <= g.y + g.cy;
}

class SettingsDialog {
  // template: the module's dialog; kest: the worker's window; messageBox(text) resolves once
  // the message box is closed.
  constructor(dialog, template, kest, messageBox) {
    this.dialog = dialog;
    this.kest = kest;
    this.messageBox = messageBox;
    this.edits = new Map();
    this.boxes = new Map();
    this.build(template);
  }

  build(t) {
    setDialogUnits(this.dialog);
    const caption = document.createElement('h2');
    caption.className = 'caption';
    caption.id = 'settings-caption';
    caption.textContent = t.caption;
    this.dialog.setAttribute('aria-labelledby', caption.id);
    const form = document.createElement('form');
    form.className = 'client';
    form.style.width = `calc(${t.cx} * var(--dialog-unit-x))`;
    form.style.height = `calc(${t.cy} * var(--dialog-unit-y))`;
    const groups = t.controls.filter((c) => c.kind === 'GroupBox').map((g) => {
      const fieldset = document.createElement('fieldset');
      const legend = document.createElement('legend');
      legend.textContent = g.text;
      fieldset.append(legend);
      place(fieldset, g);
      form.append(fieldset);
      return { g, fieldset };
    });
    let label = null;
    t.controls.forEach((c, index) => {
      if (c.kind === 'GroupBox') return;
      const group = groups.find(({ g }) => inside(c, g));
      const parent = group ? group.fieldset : form;
      const element = this.control(c, index, label);
      label = c.kind === 'Static' ? element : null;
      element.classList.add('control');
      // Inside a fieldset the template's dialog coordinates count from the fieldset's corner.
      place(element, group ? { ...c, x: c.x - group.g.x, y: c.y - group.g.y } : c);
      parent.append(element);
    });
    form.addEventListener('submit', (e) => {
      e.preventDefault();
      this.ok();
    });
    this.dialog.addEventListener('cancel', () => this.close());
    this.dialog.replaceChildren(caption, form);
  }

  control(c, index, label) {
    const id = `control-${c.id >= 0 ? c.id : `static-${index}`}`;
    switch (c.kind) {
      case 'Static': {
        const element = document.createElement('label');
        element.textContent = c.text;
        element.id = id;
        return element;
      }
      case 'Edit': {
        const input = document.createElement('input');
        input.type = 'text';
        input.id = id;
        input.inputMode = 'decimal';
        input.autocomplete = 'off';
        input.spellcheck = false;
        if (label) label.htmlFor = id;
        this.edits.set(c.id, input);
        return input;
      }
      case 'CheckBox': {
        const element = document.createElement('label');
        element.className = 'check';
        const input = document.createElement('input');
        input.type = 'checkbox';
        input.id = id;
        input.addEventListener('change', () => this.click(c.id));
        element.append(input, c.text);
        this.boxes.set(c.id, input);
        return element;
      }
      default: {
        const button = document.createElement('button');
        button.id = id;
        textWithMnemonic(button, c.text);
        if (c.kind === 'DefPushButton') {
          button.type = 'submit';
        } else {
          button.type = 'button';
          button.addEventListener('click', () => this.close());
        }
        return button;
      }
    }
  }

  input() {
    const texts = {};
    const checked = {};
    for (const [id, input] of this.edits) texts[id] = input.value;
    for (const [id, box] of this.boxes) checked[id] = box.checked;
    return { texts, checked };
  }

  ids() {
    return { editIds: [...this.edits.keys()], boxIds: [...this.boxes.keys()] };
  }

  show(state) {
    for (const [id, input] of this.edits) {
      input.value = state.texts[id];
      input.disabled = !state.enabled[id];
    }
    for (const [id, box] of this.boxes) box.checked = state.checked[id];
  }

  async open() {
    this.show(await this.kest.call('dialogOpen', this.ids()));
    this.dialog.showModal();
    this.boxes.values().next().value.focus();
  }

  async refuse(refusal) {
    await this.messageBox(refusal.message);
    const field = this.edits.get(refusal.id);
    field.focus();
    field.select();
  }

  async click(id) {
    const { state, refusal } = await this.kest.call('dialogClick', { id, input: this.input(), ...this.ids() });
    this.show(state);
    if (refusal) await this.refuse(refusal);
  }

  async ok() {
    const { refusal } = await this.kest.call('dialogOk', { input: this.input() });
    if (refusal) {
      await this.refuse(refusal);
      return;
    }
    this.close();
    this.onAccepted();
  }

  close() {
    if (this.dialog.open) this.dialog.close();
    this.onClosed();
  }
}
