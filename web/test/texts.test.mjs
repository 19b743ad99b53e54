// The page's language: ?lang= when it names one the page speaks (whatever its case and region),
// else the browser's first that it speaks, else English; and every text in both languages.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chooseLanguage, languages } from '../page/texts.js';

test("the language is the address's, else the browser's, else English", () => {
  const rows = [
    { search: '?lang=fr', preferred: ['en-US'], chosen: 'fr' },
    { search: '?lang=en', preferred: ['fr-FR'], chosen: 'en' },
    { search: '', preferred: ['fr-CA', 'en'], chosen: 'fr' },
    { search: '', preferred: ['de', 'FR'], chosen: 'fr' },
    { search: '', preferred: ['de', 'it'], chosen: 'en' },
    { search: '', preferred: [], chosen: 'en' },
    { search: '?lang=de', preferred: ['fr'], chosen: 'fr' },
    { search: '?lang=FR', preferred: ['en'], chosen: 'fr' },
    { search: '?lang=fr-FR', preferred: ['en'], chosen: 'fr' },
    { search: '?lang=EN-gb', preferred: ['fr'], chosen: 'en' },
    { search: '?lang=constructor', preferred: ['fr'], chosen: 'fr' },
    { search: '?lang=__proto__', preferred: [], chosen: 'en' },
    { search: '', preferred: ['fil', 'fr'], chosen: 'fr' },
  ];
  for (const { search, preferred, chosen } of rows) {
    assert.equal(chooseLanguage(search, preferred), chosen, `${search} ${preferred}`);
  }
});

test('each language has every text', () => {
  const names = (texts) => Object.keys(texts).sort();
  assert.deepEqual(names(languages.fr), names(languages.en));
});
