// The line a user types, edited as a terminal's line discipline edits it: Backspace erases a
// character, Ctrl-U the line, Ctrl-W the last word with the blanks before it. The program never
// sees the edits, only the line once it is sent. Each edit answers what to echo on the screen.

const erase = '\b \b';
const wide =
  /\p{Extended_Pictographic}|[\u1100-\u115f\u2e80-\ua4cf\uac00-\ud7a3\uf900-\ufaff\uff00-\uff60\uffe0-\uffe6]|[\u{20000}-\u{3fffd}]/u;
const zeroWidth = /\p{M}|\p{Variation_Selector}|\p{Cf}/u;

// The columns a character takes on the screen, as the terminal shows it.
function columns(character) {
  if (zeroWidth.test(character)) {
    return 0;
  }
  return wide.test(character) ? 2 : 1;
}

export class LineEditor {
  characters = [];

  get text() {
    return this.characters.join('');
  }

  get empty() {
    return this.characters.length === 0;
  }

  // A tab is white space to the programs and shows as a space.
  insert(character) {
    this.characters.push(character);
    return character === '\t' ? ' ' : character;
  }

  eraseCharacter() {
    return this.eraseLast(1);
  }

  eraseLine() {
    return this.eraseLast(this.characters.length);
  }

  eraseWord() {
    const blank = (character) => character === ' ' || character === '\t';
    let end = this.characters.length;
    while (end > 0 && blank(this.characters[end - 1])) {
      end -= 1;
    }
    while (end > 0 && !blank(this.characters[end - 1])) {
      end -= 1;
    }
    return this.eraseLast(this.characters.length - end);
  }

  // Empties the editor and answers the line it held.
  take() {
    const line = this.text;
    this.characters = [];
    return line;
  }

  eraseLast(count) {
    const erased = this.characters.splice(this.characters.length - count, count);
    return erased.map((character) => erase.repeat(columns(character))).join('');
  }
}
