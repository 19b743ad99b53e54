// What the user types, as an xterm.js addon: from the first key, on the page's field that stands in
// for the terminal's until it is ready (keys.js), then on the terminal's, with the line as it was.
// Text comes from the field, whatever put it there: a key, an on-screen keyboard (whose keys
// Android reports as keyCode 229), an input method's composition, a correction, dictation. The
// field holds the end of the line being typed, as shown (a tab as a space: WebKit's field loses a
// tab at its end), so that a keyboard sees the word it corrects; each change of the field is made
// to the line, so that it is taken once however many events announce it. The keys that edit or
// control (Enter, Backspace, Tab, Ctrl- and Alt- keys) come from the terminal, which never takes a
// key that types text (keys.js says which do). The line is edited here (line_editor.js) and
// echoed as a terminal echoes it, never by the program, on the screen (screen.js) as all that
// shows; Enter sends it, Ctrl-D sends a partial line (on an empty one, the end of input), Ctrl-C
// interrupts and drops what was typed ahead.
// Ctrl-Backspace and Alt-Backspace, which the terminal sends as Ctrl-H and Escape then Delete,
// erase a word as Ctrl-W does, which browsers keep to close the tab. A paste is taken a slice at a
// time, one slice a turn of the page's thread, so that the page stays responsive and Ctrl-C gets
// through; its echo goes to the screen at once, before anything the program answers.
import { typesText } from './keys.js';
import { LineEditor } from './line_editor.js';

const encoder = new TextEncoder();
const endOfInput = new Uint8Array(0);
const altBackspace = '\x1b\x7f';
const interrupt = '\x03';
const slice = 1024; // characters of a paste taken in one turn of the page's thread

// Keys whose default would move the field's caret or erase in it, where the terminal takes them.
const caretKeys = [
  'Backspace',
  'Delete',
  'ArrowLeft',
  'ArrowRight',
  'ArrowUp',
  'ArrowDown',
  'Home',
  'End',
];
const fieldContext = 256; // characters at the end of the line that the field holds

export class LineInput {
  line = new LineEditor();
  disposables = [];
  escaped = false; // the last key was Escape
  unread = ''; // what was typed or pasted and is still to be taken
  taking = false; // whether a turn to take more of it is to come
  composing = false; // whether an input method composes text in the field
  inField = ''; // what the field held when the line last took its changes in

  // program: { listening(), send(bytes), interrupt() }, the run that the typing is for; screen:
  // where the echo is written (screen.js).
  constructor(program, screen) {
    this.program = program;
    this.screen = screen;
  }

  activate(terminal) {
    this.terminal = terminal;
    this.field = terminal.textarea;
    this.disposables.push(terminal.onData((keys) => this.type(keys)));
    terminal.attachCustomKeyEventHandler((event) => this.forTerminal(event));
    this.followField(terminal.element);
    this.composing = false; // a composition in the field left behind has ended with it
    this.showLineInField();
  }

  // Moves from the field that took the keys before the terminal was ready to the terminal's, with
  // the line as it is.
  moveTo(terminal) {
    this.dispose();
    terminal.loadAddon(this);
  }

  dispose() {
    this.disposables.forEach((disposable) => disposable.dispose());
    this.disposables = [];
  }

  // Forgets the line being typed and what is still to be taken: a new run starts afresh.
  clear() {
    this.line.take();
    this.unread = '';
    this.showLineInField();
  }

  type(keys) {
    if (!this.program.listening()) {
      return; // no program to talk to
    }
    if (keys === altBackspace) {
      this.screen.write(this.line.eraseWord());
      this.showLineInFieldSoon();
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
    this.showLineInFieldSoon();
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
        this.screen.write(`${echo}^C\r\n`);
        this.unread = '';
        this.program.interrupt();
        return;
      } else if (key === '\t' || key >= ' ') {
        echo += this.line.insert(key);
      }
    }
    this.screen.write(echo);
  }

  // Which key events the terminal handles: a key that edits or controls, never one that types text
  // (the field takes it), nor one left to the browser: Escape, then Tab, leaves the terminal,
  // Ctrl-V pastes, and Ctrl-C (or Ctrl-Shift-C) over a selection copies it. The terminal's keys
  // leave the field as it is: the line changes, and the field follows it.
  forTerminal(event) {
    if (event.type !== 'keydown') {
      return event.type !== 'keypress';
    }
    const leaving = this.escaped && event.key === 'Tab';
    this.escaped = event.key === 'Escape';
    if (typesText(event)) {
      return false;
    }
    const control = event.ctrlKey && !event.altKey;
    const pasting = control && !event.shiftKey && event.key === 'v';
    const copying = control && event.key.toLowerCase() === 'c' && this.terminal.hasSelection();
    if (leaving || pasting || copying) {
      return false;
    }
    if (caretKeys.includes(event.key)) {
      event.preventDefault();
    }
    return true;
  }

  // Takes in what changes in the field, and a paste (the terminal's own listeners, which would
  // take the field's composition and leave the pasted text in the field too, never see either).
  followField(element) {
    const listen = (type, handler, target = element, capture = true) => {
      target.addEventListener(type, handler, capture);
      this.disposables.push({ dispose: () => target.removeEventListener(type, handler, capture) });
    };
    listen('compositionstart', (event) => {
      event.stopPropagation();
      this.composing = true;
    });
    listen('compositionupdate', (event) => event.stopPropagation());
    listen('compositionend', (event) => {
      event.stopPropagation();
      this.composing = false;
      this.takeFieldChange();
    });
    listen('paste', (event) => {
      event.preventDefault();
      event.stopPropagation();
      this.terminal.paste(event.clipboardData?.getData('text/plain') ?? '');
    });
    listen('input', () => this.takeFieldChange(), this.field, false);
  }

  // Makes the field's change since it was last taken in to the line: the line's end, which the
  // field showed, is erased back to where the field first changed, and the field's new text typed.
  takeFieldChange() {
    const { value } = this.field;
    if (!this.program.listening()) {
      this.showLineInField(); // no program to talk to: the field is emptied
      return;
    }
    if (value === this.inField) {
      return;
    }
    let same = 0;
    while (same < value.length && value[same] === this.inField[same]) {
      same += 1;
    }
    const { echo, before } = this.line.eraseEnd(this.inField.length - same);
    this.inField = value;
    this.screen.write(echo);
    this.type(before + value.slice(same));
  }

  // Puts the end of the line in the field once the terminal has done with it (it empties the field
  // after a paste), unless an input method composes there.
  showLineInFieldSoon() {
    queueMicrotask(() => this.showLineInField());
  }

  showLineInField() {
    if (this.composing) {
      return;
    }
    this.inField = this.line.shownTail(fieldContext);
    if (this.field.value !== this.inField) {
      this.field.value = this.inField;
    }
  }
}
