// What the user types, as an xterm.js addon: keys, pastes, and text that an on-screen keyboard,
// dictation or an input method enters without a key press. The line is edited here (line_editor.js)
// and echoed as a terminal echoes it, never by the program; Enter sends it, Ctrl-D sends a partial
// line (on an empty one, the end of input), Ctrl-C interrupts and drops what was typed ahead.
// A long paste is taken a slice at a time, one slice a turn of the page's thread, so that the
// page stays responsive and Ctrl-C gets through. Ctrl-Backspace and Alt-Backspace,
// which the terminal sends as Ctrl-H and Escape then Delete, erase a word as Ctrl-W does, which
// browsers keep to close the tab. The echo of a whole paste goes to
// the screen at once, before anything the program answers.
import { LineEditor } from './line_editor.js';

const encoder = new TextEncoder();
const endOfInput = new Uint8Array(0);
const altBackspace = '\x1b\x7f';
const interrupt = '\x03';
const slice = 1024; // characters of a paste taken in one turn of the page's thread

export class LineInput {
  line = new LineEditor();
  disposables = [];
  escaped = false; // the last key was Escape
  unread = ''; // what was typed or pasted and is still to be taken
  taking = false; // whether a turn to take more of it is to come

  // program: { listening(), send(bytes), interrupt() }, the run that the typing is for.
  constructor(program) {
    this.program = program;
  }

  activate(terminal) {
    this.terminal = terminal;
    this.disposables.push(terminal.onData((keys) => this.type(keys)));
    terminal.attachCustomKeyEventHandler((event) => this.leftToBrowser(event));
    this.listenForText(terminal.textarea);
  }

  dispose() {
    this.disposables.forEach((disposable) => disposable.dispose());
    this.disposables = [];
  }

  // Forgets the line being typed and what is still to be taken: a new run starts afresh.
  clear() {
    this.line.take();
    this.unread = '';
  }

  type(keys) {
    if (!this.program.listening()) {
      return; // no program to talk to
    }
    if (keys === altBackspace) {
      this.terminal.write(this.line.eraseWord());
    } else if (keys === interrupt) {
      this.unread = '';
      this.take(keys);
    } else if (!keys.startsWith('\x1b')) {
      // Not a key that edits nothing here (an arrow, Escape).
      this.unread += keys;
      if (!this.taking) {
        this.takeSlice();
      }
    }
  }

  // Takes the next slice of what is still to be taken, and leaves the rest to a later turn.
  takeSlice() {
    const highSurrogate = (code) => code >= 0xd800 && code <= 0xdbff;
    const end = highSurrogate(this.unread.charCodeAt(slice - 1)) ? slice + 1 : slice; // whole
    const keys = this.unread.slice(0, end);
    this.unread = this.unread.slice(end);
    this.take(keys);
    this.taking = this.unread !== '' && this.program.listening();
    if (this.taking) {
      setTimeout(() => this.takeSlice());
    }
  }

  // Edits the line with `keys`, and echoes them.
  take(keys) {
    let echo = '';
    for (const key of keys) {
      if (key === '\r' || key === '\n') {
        echo += '\r\n';
        this.program.send(encoder.encode(`${this.line.take()}\n`));
      } else if (key === '\x7f') {
        echo += this.line.eraseCharacter();
      } else if (key === '\x15') {
        echo += this.line.eraseLine();
      } else if (key === '\x17' || key === '\b') {
        echo += this.line.eraseWord();
      } else if (key === '\x04') {
        this.program.send(this.line.empty ? endOfInput : encoder.encode(this.line.take()));
      } else if (key === interrupt) {
        this.terminal.write(`${echo}^C\r\n`);
        this.unread = '';
        this.program.interrupt();
        return;
      } else if (key === '\t' || key >= ' ') {
        echo += this.line.insert(key);
      }
    }
    this.terminal.write(echo);
  }

  // Escape, then Tab, leaves the terminal, Ctrl-V pastes, and Ctrl-C (or Ctrl-Shift-C) over a
  // selection copies it: the browser does all three, unless the terminal takes the key.
  leftToBrowser(event) {
    if (event.type !== 'keydown') {
      return true;
    }
    const leaving = this.escaped && event.key === 'Tab';
    this.escaped = event.key === 'Escape';
    const control = event.ctrlKey && !event.altKey;
    const pasting = control && !event.shiftKey && event.key === 'v';
    const copying = control && event.key.toLowerCase() === 'c' && this.terminal.hasSelection();
    return !leaving && !pasting && !copying;
  }

  // In screen-reader mode the terminal hands on only the text that a key press typed; text from an
  // on-screen keyboard, dictation or a word's correction arrives without one, and is taken here,
  // as are the line breaks that some of them enter.
  listenForText(field) {
    let keyPressed = false;
    const listen = (type, handler, capture) => {
      field.addEventListener(type, handler, capture);
      this.disposables.push({ dispose: () => field.removeEventListener(type, handler, capture) });
    };
    listen('keydown', () => (keyPressed = false), true);
    listen('keypress', () => (keyPressed = true), true);
    listen('input', (event) => {
      const typedByKey = keyPressed;
      keyPressed = false;
      if (typedByKey || event.isComposing) {
        return;
      }
      if (
        ['insertText', 'insertReplacementText'].includes(event.inputType) &&
        event.data !== null
      ) {
        this.type(event.data);
      } else if (['insertLineBreak', 'insertParagraph'].includes(event.inputType)) {
        this.type('\r');
      }
    });
  }
}
