// The page: the programs to choose from, a terminal in which to talk to the one chosen, and how
// its run ended. Each run is the program's module on the page's own thread (wasi.js). What the
// user types is edited here and echoed as a terminal echoes it, never by the program, and each
// line goes to the program when Enter ends it, or waits for the program to read it: input typed
// ahead is answered in turn.
import { FitAddon } from '@xterm/addon-fit';
import { Terminal } from '@xterm/xterm';
import { Announcer } from './announcer.js';
import { LineEditor } from './line_editor.js';
import { programSource } from './sources.js';
import { chooseLanguage, languages } from './texts.js';
import { runProgram } from './wasi.js';

const interrupted = 130; // a shell's status for a program that Ctrl-C stopped
const endOfInput = new Uint8Array(0);
const encoder = new TextEncoder();
// A full reset, then backspace allowed to climb to the end of a wrapped line: written in turn
// with the output, it clears whatever the last run left to show.
const cleanScreen = '\x1bc\x1b[?45h';
const red = '\x1b[31m';
const plain = '\x1b[0m';

const language = chooseLanguage(location.search, navigator.languages ?? [navigator.language]);
const texts = languages[language];
document.documentElement.lang = language;
for (const element of document.querySelectorAll('[data-text]')) {
  element.textContent = texts[element.dataset.text];
}
document.title = texts.title;
for (const element of document.querySelectorAll('[data-label]')) {
  element.setAttribute('aria-label', texts[element.dataset.label]);
}

const statusLine = document.getElementById('status');
const againButton = document.getElementById('again');
const exponentDigits = document.getElementById('exponent-digits');
const terminalElement = document.getElementById('terminal');
const source = programSource(document);

// The body's data-state tells where the page stands: idle (no program chosen yet), loading,
// running, reading (the program waits for a line), ended (data-status then holds the exit status)
// or failed (nothing runs, the status line says why).
function show(state, message) {
  if (state === 'reading' && performance.getEntriesByName('first read').length === 0) {
    performance.mark('first read'); // for the benchmark: the first prompt is on the screen
  }
  document.body.dataset.state = state;
  statusLine.textContent = message;
}

if (typeof WebAssembly !== 'object') {
  show('failed', texts.noWebAssembly);
  throw new Error(texts.noWebAssembly);
}

// The program that the address names, fetched while the terminal is set up; a name that is no
// program fetches nothing.
const chosen = new URLSearchParams(location.search).get('program');
const chosenKnown = source.programs.some(({ name }) => name === chosen);
if (chosenKnown) {
  source.module(chosen).catch(() => {}); // start() says why, when it awaits the same download
}

const terminal = new Terminal({ convertEol: true, screenReaderMode: true });
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(terminalElement);
// The page says the program's lines itself (announcer.js): the terminal's region stays silent.
terminalElement.querySelector('.live-region').setAttribute('aria-live', 'off');
const announcer = new Announcer(document.getElementById('spoken'));
terminal.write(cleanScreen);
fit.fit();
new ResizeObserver(() => fit.fit()).observe(terminalElement);
window.emulator = terminal; // for the browser test, which reads the screen and the cursor

let run = null; // the program running: its name, and the lines typed that it has not read
const line = new LineEditor();

// A run of one program: the lines typed for it, and the read that waits for the next one.
class Run {
  queue = [];
  waiting = null;
  stopped = false;

  constructor(name) {
    this.name = name;
  }

  // The next line typed, or the promise of it: a run that is stopped waits forever.
  read() {
    if (this.queue.length > 0 && !this.stopped) {
      return this.queue.shift();
    }
    const next = new Promise((resolve) => (this.waiting = resolve));
    if (!this.stopped) {
      announcer.pause();
      terminal.write('', () => this === run && show('reading', texts.reading(this.name)));
    }
    return next;
  }

  send(bytes) {
    if (this.waiting === null) {
      this.queue.push(bytes);
      return;
    }
    const resolve = this.waiting;
    this.waiting = null;
    show('running', texts.running(this.name));
    resolve(bytes);
  }

  // Standard error in red, apart from standard output.
  write(fd, bytes) {
    if (!this.stopped) {
      announcer.hear(bytes);
      terminal.write(fd === 2 ? red : '');
      terminal.write(bytes);
      terminal.write(fd === 2 ? plain : '');
    }
  }
}

function environment() {
  const digits = exponentDigits.value;
  return ['LANG=C.UTF-8', ...(digits === '' ? [] : [`PRINTF_EXPONENT_DIGITS=${digits}`])];
}

function choose(name) {
  for (const button of document.querySelectorAll('nav button')) {
    button.setAttribute('aria-pressed', String(button.dataset.program === name));
  }
  const address = new URL(location.href);
  address.searchParams.set('program', name);
  history.replaceState(null, '', address);
  document.body.dataset.program = name;
}

// The terminal in view: on a touch screen, at its top, above where the on-screen keyboard opens
// over the lower half (the terminal is no taller than that).
const touchScreen = window.matchMedia('(pointer: coarse)');
function bringTerminalUp() {
  const { top, bottom } = terminalElement.getBoundingClientRect();
  if (touchScreen.matches || top < 0 || bottom > window.innerHeight) {
    terminalElement.scrollIntoView({ block: 'start' });
  }
  terminal.focus();
}

async function start(name) {
  stop();
  choose(name);
  terminal.write(cleanScreen);
  announcer.clear();
  line.take();
  againButton.disabled = true;
  const current = new Run(name);
  run = current;
  show('loading', texts.loading(name));
  bringTerminalUp();
  let module;
  try {
    module = await source.module(name);
  } catch {
    if (current === run) {
      show('failed', texts.downloadFailed(name));
      againButton.disabled = false;
    }
    return;
  }
  if (current !== run) {
    return; // another program was chosen meanwhile
  }
  show('running', texts.running(name));
  const read = () => current.read();
  const write = (fd, bytes) => current.write(fd, bytes);
  runProgram(module, { environment: environment(), read, write }).then(
    (status) => terminal.write('', () => current === run && ended(status)),
    (error) => current === run && failed(error),
  );
}

function stop() {
  if (run !== null) {
    run.stopped = true;
    run = null;
  }
}

function ended(status) {
  const { name } = run;
  announcer.pause();
  stop();
  document.body.dataset.status = String(status);
  show('ended', texts.ended(name, status));
  againButton.disabled = false;
}

function failed(error) {
  const { name } = run;
  stop();
  show('failed', texts.failed(name, error.message));
  againButton.disabled = false;
}

// Keys, pastes and text from an on-screen keyboard: line editing as a terminal does it. The echo
// of a whole paste goes to the screen at once, before anything the program answers.
function type(keys) {
  if (run === null || keys.startsWith('\x1b')) {
    return; // no program to talk to, or a key that edits nothing here (an arrow, Escape)
  }
  let echo = '';
  for (const key of keys) {
    if (key === '\r' || key === '\n') {
      echo += '\r\n';
      run.send(encoder.encode(`${line.take()}\n`));
    } else if (key === '\x7f' || key === '\b') {
      echo += line.eraseCharacter();
    } else if (key === '\x15') {
      echo += line.eraseLine();
    } else if (key === '\x17') {
      echo += line.eraseWord();
    } else if (key === '\x04') {
      run.send(line.empty ? endOfInput : encoder.encode(line.take()));
    } else if (key === '\x03') {
      terminal.write(`${echo}^C\r\n`);
      ended(interrupted);
      return;
    } else if (key === '\t' || key >= ' ') {
      echo += line.insert(key);
    }
  }
  terminal.write(echo);
}
terminal.onData(type);

// Escape, then Tab, leaves the terminal, and Ctrl-V pastes: the browser does both, unless the
// terminal takes the key.
let escaped = false;
terminal.attachCustomKeyEventHandler((event) => {
  if (event.type !== 'keydown') {
    return true;
  }
  const leaving = escaped && event.key === 'Tab';
  escaped = event.key === 'Escape';
  const pasting = event.ctrlKey && !event.shiftKey && !event.altKey && event.key === 'v';
  return !leaving && !pasting;
});

// In screen-reader mode the terminal hands on only the text that a key press typed; text from an
// on-screen keyboard, dictation or a word's correction arrives without one, and is taken here, as
// are the line breaks that some of them enter.
let keyPressed = false;
terminal.textarea.addEventListener('keydown', () => (keyPressed = false), true);
terminal.textarea.addEventListener('keypress', () => (keyPressed = true), true);
terminal.textarea.addEventListener('input', (event) => {
  const typedByKey = keyPressed;
  keyPressed = false;
  if (typedByKey || event.isComposing) {
    return;
  }
  if (['insertText', 'insertReplacementText'].includes(event.inputType) && event.data !== null) {
    type(event.data);
  } else if (['insertLineBreak', 'insertParagraph'].includes(event.inputType)) {
    type('\r');
  }
});

function listPrograms(programs) {
  const list = document.getElementById('programs');
  for (const { name, description } of programs) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.program = name;
    button.setAttribute('aria-pressed', 'false');
    const title = document.createElement('strong');
    title.textContent = name;
    const text = document.createElement('span');
    text.textContent = description[language];
    button.append(title, document.createElement('br'), text);
    button.addEventListener('click', () => start(name));
    list.append(button);
  }
}

againButton.addEventListener('click', () => start(document.body.dataset.program));
listPrograms(source.programs);
if (chosen === null) {
  show('idle', texts.pick);
} else if (chosenKnown) {
  start(chosen);
} else {
  show('failed', texts.unknownProgram(chosen));
}
