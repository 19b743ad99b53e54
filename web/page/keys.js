// Which keys type text, and the keys typed before the terminal is ready. The terminal's input
// (input.js) and the page before it (controls.js) ask one test; what is typed before the terminal
// is ready is kept as the terminal would have sent it, for the terminal's input to take then.

// Whether `event` types text into a field: a key of one character with no modifier but Shift, or
// a key that an input method or an on-screen keyboard handles.
export const typesText = (event) =>
  event.keyCode === 229 ||
  event.isComposing ||
  ([...event.key].length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey);

// The keys that edit, as the terminal sends them.
const sentKeys = { Enter: '\r', Backspace: '\x7f' };

export class EarlyKeys {
  typed = '';

  // `element` stands in the terminal's place until it is ready.
  constructor(element) {
    element.addEventListener('keydown', (event) => {
      const keys =
        sentKeys[event.key] ?? (typesText(event) && [...event.key].length === 1 ? event.key : '');
      if (keys !== '') {
        event.preventDefault();
        this.typed += keys;
      }
    });
  }

  // What was typed and not yet taken: for the terminal's input, or forgotten as a new run starts.
  take() {
    const typed = this.typed;
    this.typed = '';
    return typed;
  }
}
