// The page: the programs to choose from, a terminal in which to talk to the one chosen, and how
// its run ended. Each run is a Web Worker (worker.js) given the program's module. What the user
// types is edited here and echoed as a terminal echoes it, never by the program, and each line
// goes to the program when Enter ends it, or waits for the program to read it: input typed ahead
// is answered in turn.
import { Terminal } from './xterm.mjs';

const inputCapacity = 65536;
const endOfInput = new Uint8Array(0);
const interrupted = 130; // a shell's status for a program that Ctrl-C stopped
const encoder = new TextEncoder();

// A worker started ahead, while the terminal is set up, so that a program need not wait for one.
let spareWorker = new Worker('worker.js');

const terminal = new Terminal({ convertEol: true, screenReaderMode: true, cursorBlink: true });
terminal.open(document.getElementById('terminal'));
terminal.onData(type);
window.emulator = terminal; // for the browser test, which reads the cursor's place too

const statusLine = document.getElementById('status');
const againButton = document.getElementById('again');
const exponentDigits = document.getElementById('exponent-digits');
const modules = new Map();

let run = null; // the program running: its worker, name, input buffer and lines not yet read
let line = ''; // the line being typed

// The body's data-state tells what the program does: running, reading (it waits for a line) or
// ended; data-status then holds its exit status.
function show(state, message) {
  document.body.dataset.state = state;
  statusLine.textContent = message;
}

function moduleOf(name) {
  if (!modules.has(name)) {
    modules.set(name, WebAssembly.compileStreaming(fetch(`programs/${name}.wasm`)));
  }
  return modules.get(name);
}

function environment() {
  const digits = exponentDigits.value;
  return ['LANG=C.UTF-8', ...(digits === '' ? [] : [`PRINTF_EXPONENT_DIGITS=${digits}`])];
}

function takeWorker() {
  const worker = spareWorker;
  spareWorker = new Worker('worker.js');
  return worker;
}

async function start(name) {
  stop();
  for (const button of document.querySelectorAll('nav button')) {
    button.setAttribute('aria-pressed', String(button.dataset.program === name));
  }
  history.replaceState(null, '', `?program=${name}`);
  document.body.dataset.program = name;
  terminal.reset();
  line = '';
  againButton.disabled = true;
  const input = new SharedArrayBuffer(8 + inputCapacity);
  const current = { worker: takeWorker(), name, input, queue: [], reading: false };
  run = current;
  current.worker.onmessage = ({ data }) => heard(current, data);
  const module = await moduleOf(name);
  if (current !== run) {
    return; // another program was chosen meanwhile
  }
  current.worker.postMessage({ module, environment: environment(), input });
  show('running', `${name} is running`);
  terminal.focus();
}

function stop() {
  run?.worker.terminate();
  run = null;
}

function ended(name, status) {
  stop();
  document.body.dataset.status = String(status);
  show('ended', `${name} ended with status ${status}`);
  againButton.disabled = false;
}

function heard(current, message) {
  if (current !== run) {
    return; // the last words of a run already stopped
  }
  if (message.type === 'output') {
    // Standard error in red, apart from standard output.
    terminal.write(message.fd === 2 ? '\x1b[31m' : '');
    terminal.write(message.bytes);
    terminal.write(message.fd === 2 ? '\x1b[0m' : '');
  } else if (message.type === 'reading') {
    current.reading = true;
    deliver();
  } else {
    terminal.write('', () => ended(current.name, message.status));
  }
}

// Gives the program the next line typed, if it reads and one is there.
function deliver() {
  if (run === null || !run.reading) {
    return;
  }
  if (run.queue.length === 0) {
    const current = run;
    terminal.write('', () => current === run && show('reading', `${current.name} waits for a line`));
    return;
  }
  const next = run.queue[0];
  const count = Math.min(next.length, inputCapacity);
  new Uint8Array(run.input, 8).set(next.subarray(0, count));
  if (count < next.length) {
    run.queue[0] = next.subarray(count);
  } else {
    run.queue.shift();
  }
  const control = new Int32Array(run.input, 0, 2);
  control[1] = count;
  run.reading = false;
  Atomics.store(control, 0, 1);
  Atomics.notify(control, 0);
  show('running', `${run.name} is running`);
}

function send(bytes) {
  run.queue.push(bytes);
  deliver();
}

// A key or a paste: line editing as a terminal does it.
function type(keys) {
  if (run === null || keys.startsWith('\x1b')) {
    return; // no program to talk to, or a key that edits nothing here (an arrow)
  }
  for (const key of keys) {
    if (key === '\r') {
      terminal.write('\r\n');
      send(encoder.encode(`${line}\n`));
      line = '';
    } else if (key === '\x7f' || key === '\b') {
      if (line !== '') {
        line = Array.from(line).slice(0, -1).join('');
        terminal.write('\b \b');
      }
    } else if (key === '\x04') {
      send(line === '' ? endOfInput : encoder.encode(line));
      line = '';
    } else if (key === '\x03') {
      terminal.write('^C\r\n');
      ended(run.name, interrupted);
      return;
    } else if (key >= ' ') {
      line += key;
      terminal.write(key);
    }
  }
}

async function listPrograms() {
  const programs = await (await fetch('programs.json')).json();
  const list = document.getElementById('programs');
  for (const { name, description } of programs) {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.program = name;
    button.innerHTML = '<strong></strong><br /><span></span>';
    button.querySelector('strong').textContent = name;
    button.querySelector('span').textContent = description;
    button.addEventListener('click', () => start(name));
    list.append(button);
  }
  return programs.map(({ name }) => name);
}

againButton.addEventListener('click', () => start(document.body.dataset.program));
// The program that the address names (?program=<name>) is fetched while the list is.
const chosen = new URLSearchParams(location.search).get('program');
const [names] = await Promise.all([listPrograms(), chosen && moduleOf(chosen).catch(() => null)]);
if (!crossOriginIsolated) {
  show('ended', 'This page must be served cross-origin isolated: see the README, "In a browser".');
} else if (names.includes(chosen)) {
  start(chosen);
}
