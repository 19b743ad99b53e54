// The line editor: what each edit leaves of the line, and what it echoes to erase it, as many
// columns as the terminal drew.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { LineEditor } from '../page/line_editor.js';

const erase = (columns) => '\b \b'.repeat(columns);

// Each row types `typed` one code point at a time, then makes `edit`.
const rows = [
  { typed: '', edit: 'eraseCharacter', line: '', echo: '' },
  { typed: '20', edit: 'eraseCharacter', line: '2', echo: erase(1) },
  { typed: '2😀', edit: 'eraseCharacter', line: '2', echo: erase(2) },
  { typed: '2漢', edit: 'eraseCharacter', line: '2', echo: erase(2) },
  { typed: '2©', edit: 'eraseCharacter', line: '2', echo: erase(1) },
  { typed: '2❤', edit: 'eraseCharacter', line: '2', echo: erase(1) },
  { typed: '2❤\ufe0f', edit: 'eraseCharacter', line: '2', echo: erase(2) },
  { typed: '2☀\ufe0e', edit: 'eraseCharacter', line: '2', echo: erase(1) },
  { typed: '2e\u0301\u0302', edit: 'eraseCharacter', line: '2', echo: erase(1) },
  { typed: '\u0301', edit: 'eraseCharacter', line: '', echo: '' },
  { typed: 'vingt 399', edit: 'eraseLine', line: '', echo: erase(9) },
  { typed: 'vingt 3😀9', edit: 'eraseWord', line: 'vingt ', echo: erase(4) },
  { typed: 'vingt \t ', edit: 'eraseWord', line: '', echo: erase(8) },
  { typed: '', edit: 'eraseWord', line: '', echo: '' },
];

test('each edit leaves its line and echoes the erasure of what it took', () => {
  for (const { typed, edit, line, echo } of rows) {
    const editor = new LineEditor();
    Array.from(typed).forEach((character) => editor.insert(character));
    assert.deepEqual(
      { echo: editor[edit](), line: editor.text },
      { echo, line },
      `${typed} ${edit}`,
    );
  }
});

test('a tab is kept in the line and echoed as a space; take() empties the editor', () => {
  const editor = new LineEditor();
  assert.equal(editor.insert('\t'), ' ');
  editor.insert('5');
  assert.deepEqual({ line: editor.take(), empty: editor.empty }, { line: '\t5', empty: true });
});
