// The page below its head, set up once it is parsed (page.js): its words, the screen (screen.js),
// what is typed (input.js), into a field in the terminal's place until it is ready (keys.js), the
// runs (run.js) and the program list; then, once the first prompt shows, the page's second script
// (emulator.js): the terminal (terminal.js), which the screen and the typing move to.
import { Announcer } from './announcer.js';
import { LineInput } from './input.js';
import { EarlyField } from './keys.js';
import { fontSizes } from './look.js';
import { Runner, settledStates } from './run.js';
import { Screen, inNextFrame } from './screen.js';
import { unpack } from './sources.js';
import { widths } from './widths.js';

// The page's second script, from its own file or, in the page made as one file, from inside it.
async function loadEmulator() {
  const script = document.createElement('script');
  const inside = document.getElementById('emulator-code');
  if (inside === null) {
    script.src = 'emulator.js';
    const loaded = new Promise((resolve, reject) => {
      script.onload = resolve;
      script.onerror = reject;
    });
    document.head.append(script);
    await loaded;
  } else {
    script.textContent = new TextDecoder().decode(await unpack(inside.textContent));
    document.head.append(script); // run as it is added
  }
  if (window.consoleEmulator === undefined) {
    throw new Error('emulator.js');
  }
  return window.consoleEmulator;
}

// Once the page first shows where it stands (a program's first prompt, its end, or what to do),
// in the frame after: nothing the terminal needs is on the way to that first frame.
function afterFirstShown(then) {
  const settled = () => settledStates.includes(document.body.dataset.state);
  const observer = new MutationObserver(() => {
    if (settled()) {
      observer.disconnect();
      inNextFrame(() => setTimeout(then));
    }
  });
  observer.observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
}

// Downloads `contents` as the file `name`.
function download(name, type, contents) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([contents], { type }));
  link.download = name;
  link.click();
  // Some browsers read the file only after the click's task: its address stays valid a while.
  setTimeout(() => URL.revokeObjectURL(link.href), 40000);
}

// The page's words, in its elements' text and in the labels that screen readers say.
function writeWords(texts) {
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = texts[element.dataset.text];
  }
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', texts[element.dataset.label]);
  }
}

// `name` shown as the program chosen, in the list, the address and the title.
function choose(name, texts) {
  for (const button of document.querySelectorAll('nav button')) {
    button.setAttribute('aria-pressed', String(button.dataset.program === name));
  }
  const address = new URL(location.href);
  address.searchParams.set('program', name);
  history.replaceState(null, '', address);
  document.body.dataset.program = name;
  document.title = `${name} · ${texts.title}`;
}

// The program list, in `language`: a button for each, which calls `pick` with its name.
function listPrograms(programs, language, pick) {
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
    button.addEventListener('click', () => pick(name));
    list.append(button);
  }
}

// The terminal in view, and the keys in it: on a touch screen, at its top, above where the
// on-screen keyboard opens over the lower half (the terminal is no taller than that).
const touchScreen = window.matchMedia('(pointer: coarse)');
function bringTerminalUp(terminalElement, screen) {
  const { top, bottom } = terminalElement.getBoundingClientRect();
  if (touchScreen.matches || top < 0 || bottom > window.innerHeight) {
    terminalElement.scrollIntoView({ block: 'start' });
  }
  screen.focus();
}

// The buttons that copy the last run's text and save the last run, and the line that says what
// they did. The text is the run's own record, as saving it as text writes it: what the program
// wrote and the lines it was given, whatever the screen has scrolled away or erasing left on it.
// Answers what takes away the text shown for copying, once a new run makes it stale.
function sessionControls(runner, screen, texts, programs) {
  const sessionSaid = document.getElementById('session-said');
  const sessionText = document.getElementById('session-text');
  // Each says what it did, and gives the keys back to the program.
  const say = (message) => {
    sessionSaid.textContent = message;
    screen.focus();
  };
  document.getElementById('copy-session').addEventListener('click', async () => {
    const { recording } = runner;
    if (recording === null) {
      say(texts.nothingToCopy);
      return;
    }
    try {
      await navigator.clipboard.writeText(recording.text());
      sessionText.hidden = true;
      say(texts.copied);
    } catch {
      // No clipboard for the page (a frame not allowed it, an older browser): the text is shown
      // selected, for the learner to copy.
      sessionText.value = recording.text();
      sessionText.hidden = false;
      sessionText.focus();
      sessionText.select();
      sessionSaid.textContent = texts.notCopied;
    }
  });

  // The last run, saved by `save` as the file `${program}-session.${extension}`: what save
  // returns, or, where it returns a { refused } message, nothing, and the message says why.
  function saveSession(extension, type, save) {
    const { recording } = runner;
    if (recording === null) {
      say(texts.nothingToSave);
      return;
    }
    const contents = save(recording);
    if (contents.refused !== undefined) {
      say(contents.refused);
      return;
    }
    const name = `${recording.program}-session.${extension}`;
    download(name, type, contents);
    say(texts.saved(name));
  }
  document.getElementById('save-text').addEventListener('click', () => {
    saveSession('txt', 'text/plain', (recording) => recording.text());
  });
  // A session for ./check: one that the program ended by itself, and not of a program that draws
  // a secret of its own, which that secret alone answers as the session shows.
  const secret = new Set(programs.filter((program) => program.secret).map(({ name }) => name));
  document.getElementById('save-sessions').addEventListener('click', () => {
    const when = new Date().toISOString().slice(0, 19).replace('T', ' ');
    saveSession('json', 'application/json', (recording) => {
      if (secret.has(recording.program)) {
        return { refused: texts.secretNotSaved(recording.program) };
      }
      return recording.sessions(`page ${when} UTC`) ?? { refused: texts.notEnded };
    });
  });
  return () => (sessionText.hidden = true);
}

// The screen, in the terminal's place, with `field` taking the keys until the terminal is ready,
// and the button that makes its text larger.
function setUpScreen(terminalElement, field) {
  const screen = new Screen(terminalElement, field);
  screen.clear();
  const largerText = document.getElementById('larger-text');
  largerText.addEventListener('click', () => {
    const larger = largerText.getAttribute('aria-pressed') !== 'true';
    largerText.setAttribute('aria-pressed', String(larger));
    screen.setFontSize(larger ? fontSizes.larger : fontSizes.normal);
    screen.focus(); // the next keys are the program's, as before
  });
  return screen;
}

// The runs, shown on `screen`, with the settings of the page's field for a variable of the
// programs' environment, which is labelled with the variable's name.
function setUpRunner(screen, texts, source) {
  const exponentDigits = document.getElementById('exponent-digits');
  document.getElementById('exponent-digits-label').textContent = exponentDigits.name;
  return new Runner({
    screen,
    announcer: new Announcer(document.getElementById('spoken')),
    texts,
    source,
    settings() {
      const digits = exponentDigits.value;
      return digits === '' ? [] : [`${exponentDigits.name}=${digits}`];
    },
    status: document.getElementById('status'),
    stopButton: document.getElementById('stop'),
    againButton: document.getElementById('again'),
  });
}

// What is typed, from the first key: into `field` until the terminal is ready.
function setUpInput(field, screen, runner) {
  const program = {
    listening: () => runner.run !== null,
    send: (bytes) => runner.send(bytes),
    interrupt: () => runner.interrupt(),
  };
  const input = new LineInput(program, screen);
  input.activate(field);
  return input;
}

// The terminal, set up in the screen's place once the page first shows where it stands: it is
// given what the screen showed, and the line being typed, and the screen and the typing are its
// from then on. Where it cannot be loaded, that is said, and the field goes on taking the keys.
function setUpTerminalOnceShown({ terminalElement, screen, field, input, runner, texts }) {
  async function setUp({ openTerminal }) {
    // Laying the terminal out scrolls the page in some browsers: it stays where the learner had it.
    const { scrollX, scrollY } = window;
    const shown = openTerminal(terminalElement, texts.terminalInput, screen.look, widths);
    window.scrollTo(scrollX, scrollY);
    await screen.attach(shown);
    input.moveTo(shown.terminal);
    field.remove();
    window.emulator = shown.terminal; // for the browser test, which reads the screen and the cursor
  }
  afterFirstShown(() =>
    loadEmulator()
      .then(setUp)
      .catch(() => runner.refused(texts.noTerminal)),
  );
}

// Leaving or closing the page while a program runs or waits loses its run: the browser asks
// first. A host's policy that refuses the terminal's styles leaves it blank: the page says so.
function guardThePage(runner, texts) {
  window.addEventListener('beforeunload', (event) => {
    if (runner.run !== null) {
      event.preventDefault();
      event.returnValue = '';
    }
  });
  document.addEventListener('securitypolicyviolation', (event) => {
    if (event.effectiveDirective.startsWith('style-src')) {
      runner.refused(texts.policyRefused);
    }
  });
}

// What the page first shows: the program list, whose choices go to `pick`, and the program that
// the address names, given to `start`, or why nothing can run here.
function firstShown({ language, texts, source, canRun, chosen, chosenKnown }, runner, start, pick) {
  if (!canRun) {
    runner.show('failed', texts.noWebAssembly);
  } else if (location.protocol === 'file:' && !source.inside) {
    runner.show('failed', texts.openOneFile); // nothing can be fetched from disk
  } else {
    listPrograms(source.programs, language, pick);
    if (chosen === null) {
      runner.show('idle', texts.pick);
    } else if (chosenKnown) {
      start(chosen, { asked: false });
    } else {
      runner.show('failed', texts.unknownProgram(chosen));
    }
  }
}

// `page` is what page.js found before the body was parsed: { language, texts, source (the
// programs, sources.js), canRun (whether this browser can run them), chosen (the program the
// address names, or null), chosenKnown (whether it is one of them) }.
export function setUpPage(page) {
  const { texts } = page;
  writeWords(texts);
  const terminalElement = document.getElementById('terminal');
  const field = new EarlyField(terminalElement, texts.terminalInput);
  const screen = setUpScreen(terminalElement, field.textarea);
  const runner = setUpRunner(screen, texts, page.source);
  const input = setUpInput(field, screen, runner);
  const hideSessionText = sessionControls(runner, screen, texts, page.source.programs);
  setUpTerminalOnceShown({ terminalElement, screen, field, input, runner, texts });

  // In a frame, the page is a guest of its host's: it moves nothing and takes no focus until the
  // learner chooses a program in it.
  const framed = window.self !== window.top;
  // `name` started, as the learner asked or, when the address names it, as the page opens.
  function start(name, { asked = true } = {}) {
    choose(name, texts);
    input.clear();
    hideSessionText();
    runner.start(name);
    if (asked || !framed) {
      bringTerminalUp(terminalElement, screen);
    }
  }
  // A learner's run is theirs: a program chosen while a run that was given lines is under way is
  // started once chosen a second time, which the status line asks for (a dialog could not, in a
  // frame that forbids them).
  let leaving = null; // the program chosen once while such a run was under way
  function pick(name) {
    if (runner.run !== null && runner.recording.given && leaving !== name) {
      leaving = name;
      runner.say(texts.leaveRun(runner.started, name));
      return;
    }
    leaving = null;
    start(name);
  }
  document.getElementById('stop').addEventListener('click', () => {
    runner.interrupt(); // as Ctrl-C does, for a phone, which has no Ctrl key
    screen.focus();
  });
  document.getElementById('again').addEventListener('click', () => start(runner.started));
  guardThePage(runner, texts);
  firstShown(page, runner, start, pick);
}
