// A program's runs, one at a time, and where the page stands. The body's data-state says it:
// idle (no program chosen yet), loading, running, reading (the program waits for a line), ended
// (data-status then holds the exit status) or failed (nothing runs, the status line says why);
// data-waits counts the times a program has waited for a line since the page opened.
// The status line says it in words, and Run again is enabled once a chosen program's run is over.
// Each run is the program's module on the page's own thread (wasi.js): it reads the lines typed
// for it in turn, and a line typed ahead waits for its read. A program that finds line after line
// waiting (a paste) gives the page's thread back every few milliseconds, once the screen has
// shown what it wrote: keys, Ctrl-C among them, get through, and the output waiting to be shown
// stays short.
import { Recording } from './recording.js';
import { plain, red } from './screen.js';
import { WebAssemblyRefused, runProgram } from './wasi.js';

// The terminal speaks UTF-8: the programs write their letters to it in UTF-8.
const terminalLocale = 'LANG=C.UTF-8';
const interrupted = 130; // a shell's status for a program that Ctrl-C stopped
const turn = 5; // ms that a program may hold the page's thread while lines wait for it
// ms that a program given a line runs before the status line says so: most read the next line
// sooner, and the status then stays as it was, so that a screen reader hears nothing each line.
const runningSaidAfter = 1000;

// Lines in the order typed, each taken once: as quick to take from a paste of many as of one.
class Lines {
  lines = [];
  taken = 0;

  get length() {
    return this.lines.length - this.taken;
  }

  push(line) {
    this.lines.push(line);
  }

  shift() {
    const line = this.lines[this.taken];
    this.taken += 1;
    if (this.taken === this.lines.length) {
      this.lines = [];
      this.taken = 0;
    }
    return line;
  }
}

// One run: the lines typed for it, the read that waits for the next one, and its recording.
class Run {
  queue = new Lines();
  waiting = null;
  stopped = false;
  since = performance.now(); // when the program last took the page's thread

  constructor(name, runner, settings) {
    this.name = name;
    this.runner = runner;
    this.recording = new Recording(name, settings);
  }

  // The program is given `bytes`, a line or the end of input.
  give(bytes) {
    this.recording.took(bytes);
    return bytes;
  }

  // The next line typed, or the promise of it: a run that is stopped waits forever.
  read() {
    if (this.queue.length > 0 && !this.stopped) {
      if (performance.now() - this.since < turn) {
        return this.give(this.queue.shift());
      }
      return new Promise((resolve) =>
        this.runner.afterOutput(this, () => {
          this.since = performance.now();
          resolve(this.give(this.queue.shift()));
        }),
      );
    }
    const next = new Promise((resolve) => (this.waiting = resolve));
    if (!this.stopped) {
      const { announcer, texts } = this.runner;
      announcer.pause();
      this.runner.afterOutput(this, () => this.runner.show('reading', texts.reading(this.name)));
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
    this.runner.show('running', this.runner.texts.running(this.name), runningSaidAfter);
    this.since = performance.now();
    resolve(this.give(bytes));
  }

  // Standard error in red, apart from standard output.
  write(fd, bytes) {
    if (!this.stopped) {
      const { screen, announcer } = this.runner;
      this.recording.wrote(fd, bytes);
      announcer.hear(bytes);
      screen.write(fd === 2 ? red : '');
      screen.write(bytes);
      screen.write(fd === 2 ? plain : '');
    }
  }
}

// The states in which the page shows where it stands: a program waits or has ended, or none
// runs.
export const settledStates = ['idle', 'reading', 'ended', 'failed'];

export class Runner {
  run = null; // the run under way, null once it is over
  started = null; // the name of the program last started, which Run again starts again
  recording = null; // the last run's, under way or over
  waits = 0;
  saying = null; // the timer that says a message later

  // screen: where what is written shows (screen.js); announcer: what a screen reader hears (announcer.js);
  // texts: the page's words; source: the programs' modules (sources.js); settings(): the next
  // run's NAME=VALUE settings; status: the status line's element; stopButton and againButton:
  // Stop, enabled while a run is under way, and Run again, once it is over.
  constructor({ screen, announcer, texts, source, settings, status, stopButton, againButton }) {
    Object.assign(this, {
      screen,
      announcer,
      texts,
      source,
      settings,
      status,
      stopButton,
      againButton,
    });
  }

  // The one place where the page's state changes, and `message` says it, after `delay` ms if the
  // state has not changed again by then; a message already said is left alone.
  show(state, message, delay = 0) {
    document.body.dataset.state = state;
    if (state === 'reading') {
      this.waits += 1;
      document.body.dataset.waits = String(this.waits);
    }
    if (delay === 0) {
      this.say(message);
    } else {
      clearTimeout(this.saying);
      this.saying = setTimeout(() => this.say(message), delay);
    }
    const over = state === 'ended' || state === 'failed';
    this.againButton.disabled = !over || this.started === null;
    this.stopButton.disabled = this.run === null;
  }

  // `message` in the status line, where the state stays as it is.
  say(message) {
    clearTimeout(this.saying);
    if (this.status.textContent !== message) {
      this.status.textContent = message;
    }
  }

  async start(name) {
    this.stop();
    this.screen.clear();
    this.announcer.clear();
    const settings = this.settings();
    const run = new Run(name, this, settings);
    this.run = run;
    this.recording = run.recording;
    this.started = name;
    this.show('loading', this.texts.loading(name));
    let module;
    try {
      module = await this.source.module(name);
    } catch (error) {
      if (run === this.run) {
        this.run = null;
        const refused = error instanceof WebAssemblyRefused;
        this.show('failed', refused ? this.texts.policyRefused : this.texts.downloadFailed(name));
      }
      return;
    }
    if (run !== this.run) {
      return; // another program was chosen meanwhile
    }
    this.show('running', this.texts.running(name));
    run.since = performance.now();
    runProgram(module, {
      environment: [terminalLocale, ...settings],
      read: () => run.read(),
      write: (fd, bytes) => run.write(fd, bytes),
    }).then(
      (status) =>
        this.afterOutput(run, () => {
          run.recording.ended(status);
          this.end(status);
        }),
      (error) => run === this.run && this.fail(error),
    );
  }

  // A line, or the end of input (no bytes), for the program; nothing when none runs.
  send(bytes) {
    this.run?.send(bytes);
  }

  // Ctrl-C: the program stops at once.
  interrupt() {
    if (this.run !== null) {
      this.end(interrupted);
    }
  }

  // Runs `then` once the screen has shown all that was written before, if `run` is still the
  // one under way.
  afterOutput(run, then) {
    this.screen.write('', () => run === this.run && then());
  }

  end(status) {
    const { name } = this.stop();
    this.announcer.pause();
    document.body.dataset.status = String(status);
    this.show('ended', this.texts.ended(name, status));
  }

  fail(error) {
    const { name } = this.stop();
    const refused = error instanceof WebAssemblyRefused;
    this.show(
      'failed',
      refused ? this.texts.policyRefused : this.texts.failed(name, error.message),
    );
  }

  // Something the page needs is refused: no run can go on. A refusal that comes again (a host's
  // policy refuses each style the terminal writes) leaves the status line as it was said.
  refused(message) {
    this.stop();
    this.show('failed', message);
  }

  // Stops the run under way, if any, and answers it.
  stop() {
    const run = this.run;
    if (run !== null) {
      run.stopped = true;
      this.run = null;
    }
    return run;
  }
}
