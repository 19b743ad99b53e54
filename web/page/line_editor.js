// The line a user types, edited as a terminal's line discipline edits it: Backspace erases a
// character, Ctrl-U the line, Ctrl-W (or Ctrl-Backspace, Alt-Backspace) the last word with the
// blanks before it; a field that an on-screen keyboard or an input method edits changes it as a whole
// (eraseEnd). The program never sees the edits, only the line once it is sent. Each edit
// answers what to echo on the screen. What Backspace erases is what the terminal drew in one cell:
// a character with the marks and selectors that joined it, or one emoji made of several (a family,
// a flag), as wide as widths.js says.
import { widths } from './widths.js';

export const eraseColumn = '\b \b'; // the echo that erases a column: back, blank, back
const highSurrogate = (text) => text.length === 1 && /[\ud800-\udbff]/.test(text);
const lowSurrogate = (text) => text.length === 1 && /[\udc00-\udfff]/.test(text);
const blank = (text) => text === ' ' || text === '\t';
// A tab is white space to the programs and shows as a space.
const shown = (text) => text.replaceAll('\t', ' ');

export class LineEditor {
  cells = []; // { text, columns, properties }: what each cell, or pair of cells, holds

  get text() {
    return this.cells.map(({ text }) => text).join('');
  }

  get empty() {
    return this.cells.length === 0;
  }

  // The last character as drawn, { text, columns }, or undefined on an empty line.
  get last() {
    return this.cells.at(-1);
  }

  insert(character) {
    const last = this.cells.at(-1);
    // Firefox sends some emoji as two key presses, one a half of its UTF-16 pair: the second
    // makes one character of the first, which the screen has not drawn yet.
    if (lowSurrogate(character) && last !== undefined && highSurrogate(last.text)) {
      this.cells.pop();
      this.insert(last.text + character);
      return shown(character);
    }
    const properties = widths.charProperties(character.codePointAt(0), last?.properties ?? 0);
    const { columns, joins } = widths.cell(properties);
    if (joins) {
      last.text += character;
      last.columns = columns;
      last.properties = properties;
    } else {
      this.cells.push({ text: character, columns, properties });
    }
    return shown(character);
  }

  eraseCharacter() {
    return this.eraseLast(Math.min(1, this.cells.length));
  }

  eraseLine() {
    return this.eraseLast(this.cells.length);
  }

  eraseWord() {
    let end = this.cells.length;
    while (end > 0 && blank(this.cells[end - 1].text)) {
      end -= 1;
    }
    while (end > 0 && !blank(this.cells[end - 1].text)) {
      end -= 1;
    }
    return this.eraseLast(this.cells.length - end);
  }

  // Erases the last `length` code units of the line, by whole cells (a field that an on-screen
  // keyboard edits can change a mark without its letter): answers the echo, and the text of the
  // erased cells before those units, to be inserted again.
  eraseEnd(length) {
    let kept = this.cells.length;
    let erasedLength = 0;
    while (kept > 0 && erasedLength < length) {
      kept -= 1;
      erasedLength += this.cells[kept].text.length;
    }
    const erased = this.cells
      .slice(kept)
      .map(({ text }) => text)
      .join('');
    const echo = this.eraseLast(this.cells.length - kept);
    return { echo, before: erased.slice(0, Math.max(0, erasedLength - length)) };
  }

  // The last cells of the line as the screen shows them, `length` code units of them or a little
  // more, so that no character is cut.
  shownTail(length) {
    let first = this.cells.length;
    let tailLength = 0;
    while (first > 0 && tailLength < length) {
      first -= 1;
      tailLength += this.cells[first].text.length;
    }
    return shown(
      this.cells
        .slice(first)
        .map(({ text }) => text)
        .join(''),
    );
  }

  // Empties the editor and answers the line it held.
  take() {
    const line = this.text;
    this.cells = [];
    return line;
  }

  eraseLast(count) {
    const erased = this.cells.splice(this.cells.length - count, count);
    return erased.map(({ columns }) => eraseColumn.repeat(columns)).join('');
  }
}
