// The line a user types, edited as a terminal's line discipline edits it: Backspace erases a
// character, Ctrl-U the line, Ctrl-W (or Ctrl-Backspace, Alt-Backspace) the last word with the
// blanks before it. The program never sees the edits, only the line once it is sent. Each edit
// answers what to echo on the screen. What Backspace erases is what the terminal drew in one cell:
// a character with the marks and selectors that joined it, as wide as widths.js says.
import { widths } from './widths.js';

const erase = '\b \b';
const blank = (text) => text === ' ' || text === '\t';

export class LineEditor {
  cells = []; // { text, columns, properties }: what each cell, or pair of cells, holds

  get text() {
    return this.cells.map(({ text }) => text).join('');
  }

  get empty() {
    return this.cells.length === 0;
  }

  // A tab is white space to the programs and shows as a space.
  insert(character) {
    const last = this.cells.at(-1);
    const properties = widths.charProperties(character.codePointAt(0), last?.properties ?? 0);
    const { columns, joins } = widths.cell(properties);
    if (joins) {
      last.text += character;
      last.columns = columns;
      last.properties = properties;
    } else {
      this.cells.push({ text: character, columns, properties });
    }
    return character === '\t' ? ' ' : character;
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

  // Empties the editor and answers the line it held.
  take() {
    const line = this.text;
    this.cells = [];
    return line;
  }

  eraseLast(count) {
    const erased = this.cells.splice(this.cells.length - count, count);
    return erased.map(({ columns }) => erase.repeat(columns)).join('');
  }
}
