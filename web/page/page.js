// The page: the programs to choose from, a terminal in which to talk to the one chosen, and how
// its run ended. This script runs from the page's head as soon as it arrives, before the rest of
// the page is parsed or first drawn: it asks for the chosen program's module (sources.js) first,
// so that it downloads and compiles meanwhile, then sets the page up (controls.js) once its body
// is parsed.
import { setUpPage } from './controls.js';
import { programSource } from './sources.js';
import { chooseLanguage, languages } from './texts.js';

const language = chooseLanguage(location.search, navigator.languages ?? [navigator.language]);
const texts = languages[language];
document.documentElement.lang = language;
document.title = texts.title;
const source = programSource(document); // the program list comes before this script

// The program that the address names, fetched at once; a name that is no program fetches nothing,
// and nothing is fetched for a browser that could not run it.
const canRun = typeof WebAssembly === 'object';
const chosen = new URLSearchParams(location.search).get('program');
const chosenKnown = source.programs.some(({ name }) => name === chosen);
if (canRun && chosenKnown) {
  source.module(chosen).catch(() => {}); // the run says why, when it awaits the same download
}

const page = { language, texts, source, canRun, chosen, chosenKnown };
document.addEventListener('DOMContentLoaded', () => setUpPage(page), { once: true });
