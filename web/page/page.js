// The page: the programs to choose from, a terminal in which to talk to the one chosen, and how
// its run ended. This module wires the parts together: the page's words (texts.js), the terminal,
// what is typed into it (input.js), the runs (run.js) and the program list (sources.js).
import { FitAddon } from '@xterm/addon-fit';
import { Terminal } from '@xterm/xterm';
import { Announcer } from './announcer.js';
import { LineInput } from './input.js';
import { Runner, cleanScreen } from './run.js';
import { programSource } from './sources.js';
import { chooseLanguage, languages } from './texts.js';

const language = chooseLanguage(location.search, navigator.languages ?? [navigator.language]);
const texts = languages[language];
document.documentElement.lang = language;
document.title = texts.title;
for (const element of document.querySelectorAll('[data-text]')) {
  element.textContent = texts[element.dataset.text];
}
for (const element of document.querySelectorAll('[data-label]')) {
  element.setAttribute('aria-label', texts[element.dataset.label]);
}

const statusLine = document.getElementById('status');
const againButton = document.getElementById('again');
// The field for a variable of the programs' environment, labelled with the variable's name.
const exponentDigits = document.getElementById('exponent-digits');
document.getElementById('exponent-digits-label').textContent = exponentDigits.name;
const terminalElement = document.getElementById('terminal');
const source = programSource(document);

// The program that the address names, fetched while the terminal is set up; a name that is no
// program fetches nothing, and nothing is fetched for a browser that could not run it.
const canRun = typeof WebAssembly === 'object';
const chosen = new URLSearchParams(location.search).get('program');
const chosenKnown = source.programs.some(({ name }) => name === chosen);
if (canRun && chosenKnown) {
  source.module(chosen).catch(() => {}); // the run says why, when it awaits the same download
}

const terminal = new Terminal({ convertEol: true, screenReaderMode: true });
const fit = new FitAddon();
terminal.loadAddon(fit);
terminal.open(terminalElement);
// The page says the program's lines itself (announcer.js): the terminal's region stays silent.
terminalElement.querySelector('.live-region').setAttribute('aria-live', 'off');
terminal.write(cleanScreen);
fit.fit();
new ResizeObserver(() => fit.fit()).observe(terminalElement);
window.emulator = terminal; // for the browser test, which reads the screen and the cursor

const runner = new Runner({
  terminal,
  announcer: new Announcer(document.getElementById('spoken')),
  texts,
  source,
  environment() {
    const digits = exponentDigits.value;
    return ['LANG=C.UTF-8', ...(digits === '' ? [] : [`${exponentDigits.name}=${digits}`])];
  },
  status: statusLine,
  againButton,
});
const input = new LineInput({
  listening: () => runner.run !== null,
  send: (bytes) => runner.send(bytes),
  interrupt: () => runner.interrupt(),
});
terminal.loadAddon(input);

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

function start(name) {
  choose(name);
  input.clear();
  runner.start(name);
  bringTerminalUp();
}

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

againButton.addEventListener('click', () => start(runner.started));
if (!canRun) {
  runner.show('failed', texts.noWebAssembly);
} else {
  listPrograms(source.programs);
  if (chosen === null) {
    runner.show('idle', texts.pick);
  } else if (chosenKnown) {
    start(chosen);
  } else {
    runner.show('failed', texts.unknownProgram(chosen));
  }
}
