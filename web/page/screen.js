// Where what is written for the learner to see goes: the programs' output, the echo of what is
// typed and the page's escapes. Until the terminal emulator is ready (it is loaded once the first
// prompt shows, controls.js), it shows at once in a plain text element of the page's own, laid over
// the terminal's place and styled as the terminal (look.js), with the echo's erasing and a cursor
// at its end; then the terminal is given all of it, in order, and the plain text leaves once the
// terminal has drawn it, in the same place. Everything written passes here, whichever shows it;
// the screen's look, the terminal's too. It shows; the keys are input.js's and keys.js's.
import { LineEditor, eraseColumn } from './line_editor.js';
import { fontFamily, fontSizes, systemTheme } from './look.js';

// The escapes written here: a reset, which clears the screen; backspace allowed to climb to the
// end of a wrapped line; colours, standard error's red, then back. They, and the echo's erasing of
// a column, are what the plain text takes apart from the text it shows.
const reset = '\x1bc';
const wrappingBackspace = '\x1b[?45h';
export const red = '\x1b[31m';
export const plain = '\x1b[0m';
const escape = new RegExp(`(\x1bc|\x1b\\[[0-9;?]*[A-Za-z]|${eraseColumn})`);

// A page that is not drawn (a frame out of view, a tab in the background) has no frames: ms after
// which what waits for the next one goes on without it.
const undrawnWait = 100;

// Calls `then` in the next frame that the browser draws, or, where it draws none, soon.
export function inNextFrame(then) {
  let done = false;
  const once = () => {
    if (!done) {
      done = true;
      then();
    }
  };
  requestAnimationFrame(once);
  setTimeout(once, undrawnWait);
}

// Removes the last `length` code units of the text in `element`.
function removeLastText(element, length) {
  let left = length;
  while (left > 0 && element.lastChild !== null) {
    let last = element.lastChild;
    while (last.lastChild !== null) {
      last = last.lastChild;
    }
    const text = last.nodeType === Node.TEXT_NODE ? last.data : '';
    if (text.length > left) {
      last.data = text.slice(0, -left);
      return;
    }
    left -= text.length;
    last.remove();
  }
}

export class Screen {
  written = []; // what was written before the terminal came, for it to show
  emulated = null; // once ready: { terminal, fit }
  fontSize = fontSizes.normal;
  row = new LineEditor(); // the plain text's last line, character by character, as drawn
  erasedColumns = 0; // of its last character, which goes once all of them are

  // `element` is the terminal's place; `field` takes the keys until the terminal is ready.
  constructor(element, field) {
    this.field = field;
    this.early = document.createElement('pre');
    this.early.className = 'early-screen';
    this.early.lang = 'fr';
    this.early.style.fontFamily = fontFamily;
    this.early.style.fontSize = `${this.fontSize}px`;
    this.theme = systemTheme((theme) => this.paint(theme));
    this.paint(this.theme);
    this.decoder = new TextDecoder();
    this.line = this.early; // where text goes: the plain text, or a coloured part of it
    element.append(this.early);
  }

  // How the terminal is to look, as the plain text looks: for terminal.js to open it so.
  get look() {
    return { fontFamily, fontSize: this.fontSize, theme: this.theme };
  }

  get terminal() {
    return this.emulated?.terminal ?? null;
  }

  // Writes `data` (bytes in UTF-8, or text), and calls `shown` once it is taken in, in a later
  // turn of the page's thread, as xterm.js does.
  write(data, shown) {
    if (this.terminal !== null) {
      this.terminal.write(data, shown);
      return;
    }
    this.written.push(data);
    this.showEarly(typeof data === 'string' ? data : this.decoder.decode(data, { stream: true }));
    if (shown !== undefined) {
      setTimeout(shown);
    }
  }

  // Hands the screen to the terminal: `emulated` is { terminal, fit }. Resolves once the
  // terminal shows all that was written before, and the plain text has left.
  attach(emulated) {
    const { terminal, fit } = emulated;
    terminal.options.fontSize = this.fontSize;
    fit.fit();
    this.written.forEach((data) => terminal.write(data));
    this.written = [];
    this.emulated = emulated;
    return new Promise((resolve) =>
      terminal.write('', () =>
        // The terminal draws in the next frame: the plain text leaves in the same one.
        inNextFrame(() => {
          const focused = document.activeElement === this.field;
          this.early.remove();
          if (focused) {
            terminal.focus();
          }
          resolve();
        }),
      ),
    );
  }

  // Clears the screen, in turn with what was written before: what the last run left goes.
  clear() {
    this.write(reset + wrappingBackspace);
  }

  focus() {
    (this.terminal ?? this.field).focus();
  }

  setFontSize(size) {
    this.fontSize = size;
    this.early.style.fontSize = `${size}px`;
    if (this.emulated !== null) {
      this.terminal.options.fontSize = size;
      this.emulated.fit.fit();
    }
  }

  paint(theme) {
    this.theme = theme;
    this.early.style.color = theme.foreground;
    this.early.style.background = theme.background;
    if (this.emulated !== null) {
      this.terminal.options.theme = theme;
    }
  }

  showEarly(text) {
    for (const piece of text.split(escape)) {
      if (piece === reset) {
        this.early.textContent = '';
        this.line = this.early;
        this.row.take();
      } else if (piece === eraseColumn) {
        this.eraseEarlyColumn();
      } else if (piece === red) {
        this.line = document.createElement('span');
        this.line.style.color = this.theme.red;
        this.early.append(this.line);
      } else if (piece.startsWith('\x1b')) {
        this.line = this.early; // back to the plain colour; nothing else shows here
      } else if (piece !== '') {
        this.showEarlyText(piece.replaceAll('\r', ''));
      }
    }
    this.early.scrollTop = this.early.scrollHeight; // the cursor's line in view, as a terminal's
  }

  showEarlyText(text) {
    this.line.append(text);
    const lineEnd = text.lastIndexOf('\n');
    if (lineEnd !== -1) {
      this.row.take();
    }
    for (const character of text.slice(lineEnd + 1)) {
      this.row.insert(character);
    }
    this.erasedColumns = 0;
  }

  // Erases a column of the plain text's last line: its last character, once all its columns are.
  eraseEarlyColumn() {
    const { last } = this.row;
    if (last === undefined) {
      return;
    }
    this.erasedColumns += 1;
    if (this.erasedColumns >= last.columns) {
      this.row.eraseCharacter();
      removeLastText(this.early, last.text.length);
      this.erasedColumns = 0;
    }
  }
}
