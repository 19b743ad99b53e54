// A run's recording as the sessions' JSON: each line given closes a step, the end of input and the
// settings are kept, and a run that did not end by itself has no sessions.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { Recording } from '../page/recording.js';

// The sessions' form, which the checker reads and writes, pinned by one example for every writer.
const example = readFileSync(
  new URL('../../tests/checker/sessions_example.json', import.meta.url),
  'utf8',
);

const bytes = (text) => new TextEncoder().encode(text);

test('the run of the example is written as the example, byte for byte', () => {
  const recording = new Recording('swapper', ['PRINTF_EXPONENT_DIGITS=2']);
  recording.wrote(1, bytes('Entrez deux nombre \u00e0 \u00e9changer\n'));
  recording.took(bytes('3\n'));
  recording.took(new Uint8Array(0));
  recording.wrote(2, bytes('swapper: entier attendu, trouve la fin de la saisie\n'));
  recording.ended(1);
  assert.equal(recording.sessions('a page'), example);
});

test('a run ended by itself is one session: its steps, settings, end of input and error line', () => {
  const recording = new Recording('circle', ['PRINTF_EXPONENT_DIGITS=3', 'ODD=a=b']);
  recording.wrote(1, bytes('Rayon ? '));
  recording.wrote(1, bytes('\n'));
  recording.took(bytes('1e200\n'));
  recording.wrote(1, bytes('1e+200\nRayon ?\n'));
  recording.took(new Uint8Array(0));
  recording.wrote(2, bytes('circle: fin\n'));
  recording.ended(1);
  assert.equal(recording.text(), 'Rayon ? \n1e200\n1e+200\nRayon ?\ncircle: fin\n');
  assert.deepEqual(JSON.parse(recording.sessions('here')), {
    encodings: { shown: 'windows-1252', typed: 'utf-8' },
    sessions: [
      {
        program: 'circle',
        source: 'here',
        environment: { PRINTF_EXPONENT_DIGITS: '3', ODD: 'a=b' },
        steps: [{ shown: 'Rayon ? \n', typed: '1e200\n' }],
        inputEnds: true,
        ending: '1e+200\nRayon ?\n',
        error: 'circle: fin\n',
        status: 1,
      },
    ],
  });
});

test('a run still going, or stopped by Ctrl-C, has its text and no sessions', () => {
  const recording = new Recording('swapper', []);
  recording.wrote(1, bytes('Entrez deux nombre \u00e0 \u00e9changer\n'));
  assert.equal(recording.text(), 'Entrez deux nombre à échanger\n');
  assert.equal(recording.sessions('here'), null);
});
