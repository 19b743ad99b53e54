// Measures the page in each browser engine on this machine and prints the tables of web/README.md:
//   cmake --build --preset wasi --target page_benchmark
// which sets what the browser test is given too (PAGE_BUILD, DRIVER_PACKAGES, README_DIALOGUES),
// and where web/'s npm packages are (PAGE_PACKAGES), to bundle the least page.
// - what a visitor downloads: the page's folder and the one file, each gzipped as a server sends it;
// - per engine, the first prompt as a learner waits for it: in the page, from the navigation's
//   start to the first frame that shows birthyear's first prompt, in a cold tab (a context of its
//   own where the engine has them), beside a bare document that shows the same text and, served,
//   the least page that runs the program (least_page.js), timed the same way, taking turns; served from this machine (no cache validators) and opened
//   from disk as the one file; at full speed, and with the CPU 4 times slower where the engine can
//   slow it (Chromium); medians and ranges;
// - what the served page fetched before its first prompt, each file gzipped and brotli'd;
// - on a slow connection, where the engine can slow one (Chromium), served: the first prompt, and
//   how long after it the terminal is ready (the window in which the page takes keys without it);
// - per engine: the time from Enter to the answer on the screen, and the CPU that the browser's
//   processes spend over 3 s of waiting for a line, beyond what they spend once the program has
//   ended, both once the browser has quieted after the load; a paste of 200,000 lines into
//   guessing: the longest the page's thread is held meanwhile, and the time from Ctrl-C, a second
//   into the paste, to the end drawn.
// The program is birthyear, played as the README's sample.
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { bundle, inert } from './bundle.mjs';
import { engines } from './drivers/engines.mjs';
import { cpuOver, quiet } from './drivers/process_cpu.mjs';
import { asShown, markWhenShown } from './drivers/screen.mjs';
import { serve } from './serve.mjs';

const runs = 7;
const coldRuns = 9;
const slowRuns = 3;
// A slow connection, as a school's Wi-Fi can be.
const slowConnection = { kbits: 400, latency: 400 };
const waitMs = 3000;
const buildFolder = process.env.PAGE_BUILD;
const webFolder = dirname(fileURLToPath(import.meta.url));
const { sessions } = JSON.parse(execFileSync(process.env.README_DIALOGUES, { encoding: 'utf8' }));
const birthyear = sessions.find(({ program }) => program === 'birthyear');
const [{ shown, typed }] = birthyear.steps;
const prompt = asShown(shown).lines[0];
const age = typed.trimEnd();
const answer = birthyear.ending;

const gzipped = (bytes) => gzipSync(bytes, { level: 9 }).length;
const brotlied = (bytes) =>
  brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

async function folderSize(folder) {
  let total = 0;
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (entry.isFile()) {
      total += gzipped(await readFile(join(entry.parentPath ?? entry.path, entry.name)));
    }
  }
  return total;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// At the top of each of the site's documents: the time, from the navigation's start, of the first
// frame whose document holds the prompt's text (a frame's callbacks run just before it is
// painted), in window.firstShownAt.
const marker =
  '<script>{const look = () => {' +
  `if (document.body?.textContent.includes(${JSON.stringify(prompt)})) {` +
  'window.firstShownAt = performance.now(); } else { requestAnimationFrame(look); } };' +
  'requestAnimationFrame(look);}</script>';

// The page's folder and its one file, and beside each a bare document that shows the prompt's
// text, each with the marker at its top.
async function makeSite() {
  const site = await mkdtemp(join(tmpdir(), 'bench-'));
  await cp(join(buildFolder, 'page'), join(site, 'page'), { recursive: true });
  await cp(join(buildFolder, 'programs.html'), join(site, 'programs.html'));
  for (const document of ['page/index.html', 'programs.html']) {
    const text = await readFile(join(site, document), 'utf8');
    await writeFile(join(site, document), text.replace('<head>', `<head>${marker}`));
  }
  await writeFile(
    join(site, 'bare.html'),
    `<!doctype html><html><head>${marker}</head><body><p>${prompt}</p></body></html>`,
  );
  // The least page that runs the program, beside the page: its script inside, as nothing is less.
  const leastScript = await bundle(join(webFolder, 'least_page.js'), process.env.PAGE_PACKAGES);
  await writeFile(
    join(site, 'page', 'least.html'),
    `<!doctype html><html><head>${marker}</head><body><p></p><script>${inert(leastScript)}</script></body></html>`,
  );
  return site;
}

// The first prompt's time in a cold tab at `address`, and the addresses it fetched by then.
async function firstPrompt(browser, address, throttle) {
  const tab = await browser.open(address, { cold: true, throttle });
  try {
    await tab.waitFor(() => window.firstShownAt !== undefined);
    return await tab.evaluate(() => ({
      time: window.firstShownAt,
      fetched: performance
        .getEntriesByType('resource')
        .filter(({ startTime }) => startTime < window.firstShownAt)
        .map(({ name }) => name),
    }));
  } finally {
    await tab.close();
  }
}

// The first prompt's times in each document of `place` (bare, page, and least where it has one),
// which take turns, and what the page fetched by then.
async function firstPrompts(browser, place, throttle) {
  const times = Object.fromEntries(Object.keys(place).map((kind) => [kind, []]));
  let fetched;
  for (let run = 0; run < coldRuns; run += 1) {
    for (const [kind, address] of Object.entries(place)) {
      const shown = await firstPrompt(browser, address, throttle);
      times[kind].push(shown.time);
      if (kind === 'page') {
        fetched = shown.fetched;
      }
    }
  }
  return { ...times, fetched };
}

// On a slow connection, in cold tabs at `address`: the first prompt's time, and the time from it
// to the terminal ready, medians.
async function slowWindow(browser, address) {
  const prompts = [];
  const windows = [];
  for (let run = 0; run < slowRuns; run += 1) {
    const tab = await browser.open(address, { cold: true, connection: slowConnection });
    try {
      await tab.waitFor(() => window.firstShownAt !== undefined);
      await tab.waitFor(() => window.emulator !== undefined);
      const { shown, ready } = await tab.evaluate(() => ({
        shown: window.firstShownAt,
        ready: performance.now(),
      }));
      prompts.push(shown);
      windows.push(ready - shown);
    } finally {
      await tab.close();
    }
  }
  return { prompt: median(prompts), window: median(windows) };
}

// Enter to the answer, the CPU spent waiting, and the paste, in a tab served at `site`.
async function measure(browser, site) {
  const answers = [];
  let waitingCpu;
  for (let run = 0; run < runs; run += 1) {
    const tab = await browser.open(`${site}page/?program=birthyear`);
    await tab.waitFor(() => window.emulator !== undefined);
    await tab.waitFor(() => window.document.body.dataset.state === 'reading');
    if (run === 0) {
      await quiet(process.pid);
      const waiting = await cpuOver(process.pid, waitMs);
      await tab.type(age);
      await tab.press('Enter');
      await tab.waitFor(() => window.document.body.dataset.state === 'ended');
      waitingCpu = waiting - (await cpuOver(process.pid, waitMs));
      await tab.click('#again');
      await tab.waitFor(() => window.document.body.dataset.state === 'reading');
    }
    await tab.type(age);
    // Enter's time, then the first frame that shows the answer.
    await tab.evaluate(() =>
      window.document.addEventListener('keydown', () => (window.enterAt = performance.now()), {
        capture: true,
        once: true,
      }),
    );
    await markWhenShown(tab, answer);
    await tab.press('Enter');
    await tab.waitFor(() => window.shownAt !== undefined);
    answers.push(await tab.evaluate(() => window.shownAt - window.enterAt));
    await tab.close();
  }
  return { answer: median(answers), waitingCpu, ...(await paste(browser, site)) };
}

// A paste of 200,000 lines into guessing, which refuses each: the longest that the page's thread
// is held meanwhile (the longest gap between turns of a timer), and the time from Ctrl-C, a second
// into the paste, to all that was written before the end drawn.
async function paste(browser, site) {
  const tab = await browser.open(`${site}page/?program=guessing`);
  try {
    await tab.waitFor(() => window.emulator !== undefined);
    await tab.waitFor(() => window.document.body.dataset.state === 'reading');
    await tab.evaluate((text) => {
      window.longest = 0;
      let last = performance.now();
      const turn = () => {
        const now = performance.now();
        window.longest = Math.max(window.longest, now - last);
        last = now;
        setTimeout(turn);
      };
      turn();
      window.document.addEventListener('keydown', () => (window.interruptAt = performance.now()), {
        capture: true,
      });
      window.emulator.paste(text);
    }, 'abc\n'.repeat(200000));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await tab.press('Control+C');
    await tab.waitFor(() => window.document.body.dataset.state === 'ended');
    const drawnAt = await tab.evaluate(
      () => new Promise((resolve) => window.emulator.write('', () => resolve(performance.now()))),
    );
    return {
      longestHold: await tab.evaluate(() => window.longest),
      interrupt: drawnAt - (await tab.evaluate(() => window.interruptAt)),
    };
  } finally {
    await tab.close();
  }
}

const site = await makeSite();
const server = await serve(site, 0);
const served = `http://127.0.0.1:${server.address().port}/`;
const places = {
  served: {
    bare: `${served}bare.html`,
    page: `${served}page/?program=birthyear`,
    least: `${served}page/least.html?program=birthyear`,
  },
  'one file, from disk': {
    bare: `file://${join(site, 'bare.html')}`,
    page: `file://${join(site, 'programs.html')}?program=birthyear`,
  },
};
const pageSize = await folderSize(join(buildFolder, 'page'));
const fileSize = gzipped(await readFile(join(buildFolder, 'programs.html')));
const kb = (bytes) => (bytes / 1024).toFixed(1);
console.log('| Download, gzipped (KB) | Size | Goal |');
console.log('|---|---|---|');
console.log(`| the page's folder: page, terminal and every program | ${kb(pageSize)} | |`);
console.log(`| the one file, \`programs.html\` | ${kb(fileSize)} | <= 300 |`);
console.log();
console.log('| Program | `.wasm` (bytes) | gzipped (bytes) |');
console.log('|---|---|---|');
const modules = join(buildFolder, 'page', 'programs');
for (const file of await readdir(modules)) {
  const bytes = await readFile(join(modules, file));
  const name = file.replace('.wasm', '');
  const figures = [bytes.length, gzipped(bytes)].map((count) => count.toLocaleString('en'));
  console.log(`| \`${name}\` | ${figures.join(' | ')} |`);
}

const available = engines.filter(({ missing }) => missing === null);
const range = (values) => `${Math.min(...values).toFixed(0)}–${Math.max(...values).toFixed(0)}`;
const shownIn = (times) => `${median(times).toFixed(0)} (${range(times)})`;
const promptRows = [];
let fetchedFirst;
const others = [];
const slowRows = [];
for (const engine of available) {
  const browser = await engine.launch();
  try {
    for (const [where, place] of Object.entries(places)) {
      for (const throttle of engine.throttles ? [1, 4] : [1]) {
        const { page, bare, least, fetched } = await firstPrompts(browser, place, throttle);
        fetchedFirst ??= fetched;
        const ratio = median(page) / median(bare);
        const goal = throttle === 1 ? 1.5 : 2;
        promptRows.push(
          `| ${engine.name} | ${where} | ${throttle === 1 ? 'full' : `×${throttle}`} | ` +
            `${shownIn(page)} | ${shownIn(bare)} | ${least === undefined ? '' : shownIn(least)} | ` +
            `${ratio.toFixed(2)} (goal <= ${goal}) |`,
        );
      }
    }
    if (engine.throttles) {
      slowRows.push({ engine: engine.name, ...(await slowWindow(browser, places.served.page)) });
    }
    others.push({ engine: engine.name, ...(await measure(browser, served)) });
  } finally {
    await browser.close();
  }
}

console.log();
console.log('| Fetched before the first prompt, served | Bytes | gzipped | brotli |');
console.log('|---|---|---|---|');
const totals = [0, 0, 0];
for (const address of [places.served.page, ...fetchedFirst]) {
  const path = new URL(address).pathname.replace(/\/$/, '/index.html');
  const bytes = await readFile(join(site, path));
  const figures = [bytes.length, gzipped(bytes), brotlied(bytes)];
  figures.forEach((count, at) => (totals[at] += count));
  console.log(
    `| \`${path.slice(1)}\` | ${figures.map((count) => count.toLocaleString('en')).join(' | ')} |`,
  );
}
console.log(`| all | ${totals.map((count) => count.toLocaleString('en')).join(' | ')} |`);

console.log();
console.log(
  '| Engine | Opened | CPU | First prompt (ms, median and range) | Bare document (ms) | Least page (ms) | Ratio |',
);
console.log('|---|---|---|---|---|---|---|');
promptRows.forEach((row) => console.log(row));

console.log();
console.log(
  `On a slow connection (${slowConnection.kbits} kbit/s each way, ${slowConnection.latency} ms ` +
    'of latency), served, in cold tabs:',
);
console.log();
console.log('| Engine | First prompt (ms, median) | Then the terminal ready (ms, median) |');
console.log('|---|---|---|');
for (const { engine, prompt: shown, window: ready } of slowRows) {
  console.log(`| ${engine} | ${shown.toFixed(0)} | ${ready.toFixed(0)} |`);
}

console.log();
console.log(
  '| Engine | Enter to answer (ms, goal <= 50) | CPU while waiting 3 s (ms, goal 0) | Longest hold, pasting (ms, goal <= 50) | Ctrl-C to the end drawn (ms, goal <= 100) |',
);
console.log('|---|---|---|---|---|');
for (const result of others) {
  console.log(
    `| ${result.engine} | ${result.answer.toFixed(1)} | ` +
      `${Math.max(0, result.waitingCpu).toFixed(0)} | ${result.longestHold.toFixed(0)} | ` +
      `${result.interrupt.toFixed(0)} |`,
  );
}
server.close();
await rm(site, { recursive: true, force: true });
