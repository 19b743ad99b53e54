// The programs' descriptions as the page lists them, read from a README's paragraphs.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { descriptionOf } from '../descriptions.mjs';

const readme = [
  '# Title',
  '**fractions** multiplies 4/5 by 3/2, reduces the product\nand writes it. With no line end.',
  '*En français :* Multiplie 4/5 par 3/2. Puis écrit.',
  '**lonely** has no French paragraph after its own.',
  'Another paragraph.',
].join('\n\n');

test('a description is the first sentence of each paragraph, capitalized, on one line', () => {
  assert.deepEqual(descriptionOf('fractions', readme), {
    en: 'Multiplies 4/5 by 3/2, reduces the product and writes it.',
    fr: 'Multiplie 4/5 par 3/2.',
  });
});

test('a program the README does not describe in both languages is named', () => {
  for (const name of ['lonely', 'missing']) {
    assert.throws(() => descriptionOf(name, readme), new RegExp(`no program ${name} `));
  }
});
