// A run as the program met it: what it wrote, on standard output and standard error, and each line
// it was given, in that order. It is saved as text, and as the sessions' JSON that ./check
// --sessions plays against any version of the program: each step the text shown, then the line
// typed; then the ending, the error line and the exit status.

// The page's terminal is a UTF-8 one: what the programs write to it, and what is typed, is UTF-8.
const decoder = new TextDecoder();

function decoded(pieces) {
  const all = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
  pieces.reduce((offset, piece) => (all.set(piece, offset), offset + piece.length), 0);
  return decoder.decode(all);
}

export class Recording {
  pieces = []; // { kind: 'shown', 'error' or 'typed', bytes }, in the order the program met them
  inputEnds = false;
  status = null; // the exit status, once the program has ended by itself

  // settings: the NAME=VALUE settings the program runs with, beyond the terminal's own.
  constructor(program, settings) {
    this.program = program;
    this.settings = settings;
  }

  wrote(fd, bytes) {
    this.pieces.push({ kind: fd === 2 ? 'error' : 'shown', bytes });
  }

  // A line given to the program, or (no bytes) the end of its input.
  took(bytes) {
    if (bytes.length === 0) {
      this.inputEnds = true;
    } else {
      this.pieces.push({ kind: 'typed', bytes });
    }
  }

  // Whether the program has been given a line: the run holds something of the learner's.
  get given() {
    return this.pieces.some(({ kind }) => kind === 'typed');
  }

  ended(status) {
    this.status = status;
  }

  text() {
    return decoded(this.pieces.map(({ bytes }) => bytes));
  }

  // The sessions' JSON, the run its one session, named `source`; null while the program has not
  // ended by itself (it runs, or Ctrl-C stopped it): no other program could be held to that end.
  sessions(source) {
    if (this.status === null) {
      return null;
    }
    const steps = [];
    let shown = [];
    for (const { kind, bytes } of this.pieces) {
      if (kind === 'typed') {
        steps.push({ shown: decoded(shown), typed: decoded([bytes]) });
        shown = [];
      } else if (kind === 'shown') {
        shown.push(bytes);
      }
    }
    const errors = this.pieces.filter(({ kind }) => kind === 'error').map(({ bytes }) => bytes);
    const session = {
      program: this.program,
      source,
      environment: Object.fromEntries(this.settings.map((setting) => setting.split(/=(.*)/s, 2))),
      steps,
      ...(this.inputEnds ? { inputEnds: true } : {}),
      ending: decoded(shown),
      error: decoded(errors),
      status: this.status,
    };
    const encodings = { shown: 'windows-1252', typed: 'utf-8' };
    return `${JSON.stringify({ encodings, sessions: [session] }, null, 2)}\n`;
  }
}
