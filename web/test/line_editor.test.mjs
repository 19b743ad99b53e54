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
  // What a reader sees as one emoji is erased at once.
  { typed: 'a👨\u200d👩\u200d👧', edit: 'eraseCharacter', line: 'a', echo: erase(2) },
  { typed: 'a🇫🇷', edit: 'eraseCharacter', line: 'a', echo: erase(2) },
  { typed: '🇫🇷🇩🇪', edit: 'eraseCharacter', line: '🇫🇷', echo: erase(2) },
  { typed: '🇫🇷🇩', edit: 'eraseCharacter', line: '🇫🇷', echo: erase(2) },
  { typed: 'a👍🏽', edit: 'eraseCharacter', line: 'a', echo: erase(2) },
  { typed: 'a❤\ufe0f\u200d🔥', edit: 'eraseCharacter', line: 'a', echo: erase(2) },
  { typed: 'a\u200d😀', edit: 'eraseCharacter', line: 'a\u200d', echo: erase(2) },
  { typed: '😀🏽', edit: 'eraseWord', line: '', echo: erase(2) },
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

test('an emoji typed as two halves of its UTF-16 pair is one character, erased whole', () => {
  const editor = new LineEditor();
  editor.insert('a');
  const echoes = ['\ud83d', '\ude00'].map((half) => editor.insert(half));
  assert.deepEqual(echoes, ['\ud83d', '\ude00']);
  assert.deepEqual(
    { echo: editor.eraseCharacter(), line: editor.text },
    { echo: erase(2), line: 'a' },
  );
});

test('a tab is kept in the line and echoed as a space; take() empties the editor', () => {
  const editor = new LineEditor();
  assert.equal(editor.insert('\t'), ' ');
  editor.insert('5');
  assert.deepEqual({ line: editor.take(), empty: editor.empty }, { line: '\t5', empty: true });
});

// Each row types `typed`, then erases its last `length` code units, as a field's change asks:
// by whole cells, giving back what lay before them in the last cell erased.
const endErasures = [
  { typed: 'vingy', length: 1, echo: erase(1), before: '' },
  { typed: 'vingt', length: 0, echo: '', before: '' },
  { typed: '2e\u0301', length: 1, echo: erase(1), before: 'e' },
  { typed: '2😀', length: 1, echo: erase(2), before: '\ud83d' },
  { typed: '2\t0', length: 2, echo: erase(2), before: '' },
  { typed: '2', length: 3, echo: erase(1), before: '' },
];

test('the end of a line is erased by whole cells, and what they held before it given back', () => {
  for (const { typed, length, echo, before } of endErasures) {
    const editor = new LineEditor();
    Array.from(typed).forEach((character) => editor.insert(character));
    const line = editor.text;
    assert.deepEqual(editor.eraseEnd(length), { echo, before }, `${typed} less ${length}`);
    assert.equal(editor.text + before, line.slice(0, Math.max(0, line.length - length)));
  }
});

test('the tail of a line is whole characters as shown, at least as long as asked', () => {
  const editor = new LineEditor();
  Array.from('a\tb😀e\u0301').forEach((character) => editor.insert(character));
  assert.deepEqual(
    [0, 1, 2, 3, 4, 99].map((length) => editor.shownTail(length)),
    ['', 'e\u0301', 'e\u0301', '😀e\u0301', '😀e\u0301', 'a b😀e\u0301'],
  );
});
