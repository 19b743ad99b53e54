// Which keys type text, what the terminal sends for the keys that edit or control, and the field
// that stands in for the terminal's until it is ready. The terminal's input (input.js) asks one
// test of every key, and takes the keys from the one field or the other as the terminal sends
// them: what a learner types from the first key is edited and echoed once, the same way.

// Whether `event` types text into a field: a key of one character with no modifier but Shift, or
// a key that an input method or an on-screen keyboard handles.
export const typesText = (event) =>
  event.keyCode === 229 ||
  event.isComposing ||
  ([...event.key].length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey);

// What the terminal (xterm.js) sends for a key that edits or controls, or '' where the line sees
// nothing of it: a Ctrl- letter as its control character, Alt as an Escape before the key.
function terminalKeys({ key, keyCode, ctrlKey, altKey, shiftKey, metaKey }) {
  const alt = altKey ? '\x1b' : '';
  if (key === 'Backspace') {
    return alt + (ctrlKey ? '\b' : '\x7f');
  }
  if (key === 'Enter') {
    return `${alt}\r`;
  }
  if (key === 'Tab') {
    return shiftKey ? '\x1b[Z' : '\t';
  }
  if (key === 'Escape') {
    return `${alt}\x1b`;
  }
  const letter = keyCode >= 65 && keyCode <= 90; // the letter's key, whatever the layout
  if (ctrlKey && letter && !altKey && !shiftKey && !metaKey) {
    return String.fromCharCode(keyCode - 64);
  }
  return '';
}

// The terminal's input field before the terminal is ready, in its place: a field from the start,
// so that a tap opens an on-screen keyboard, which gives input.js what the terminal gives it. It
// sends a key that input.js leaves to it as the terminal would, and a paste as the terminal does.
export class EarlyField {
  sent = new Set(); // who takes what the field sends
  forField = () => true; // which key events the field sends

  // The field, named `label`, at the top of `place`.
  constructor(place, label) {
    this.textarea = document.createElement('textarea');
    this.textarea.className = 'early-field';
    this.textarea.setAttribute('aria-label', label);
    this.textarea.setAttribute('autocapitalize', 'off');
    this.textarea.setAttribute('autocorrect', 'off');
    this.textarea.spellcheck = false;
    this.textarea.addEventListener('keydown', (event) => this.keyDown(event));
    place.prepend(this.textarea);
  }

  // The field, as the terminal's element, where input.js listens for compositions and pastes.
  get element() {
    return this.textarea;
  }

  onData(listener) {
    this.sent.add(listener);
    return { dispose: () => this.sent.delete(listener) };
  }

  attachCustomKeyEventHandler(handler) {
    this.forField = handler;
  }

  hasSelection() {
    return false; // the field holds the line's end, never a selection of the screen
  }

  paste(text) {
    this.send(text.replace(/\r?\n/g, '\r'));
  }

  remove() {
    this.textarea.remove();
  }

  keyDown(event) {
    if (!this.forField(event)) {
      return;
    }
    const keys = terminalKeys(event);
    if (keys !== '') {
      event.preventDefault();
      this.send(keys);
    }
  }

  send(keys) {
    this.sent.forEach((listener) => listener(keys));
  }
}
