// Measures the page in each browser engine on this machine and prints the tables of web/README.md:
//   cmake --build --preset wasi --target page_benchmark
// which sets what the browser test is given too (PAGE_BUILD, DRIVER_PACKAGES, README_DIALOGUES).
// - what a visitor downloads: the page's folder and the one file, each gzipped as a server sends it;
// - per engine, from a server on this machine that sends no cache validators: the time from
//   opening a cold tab (a context of its own where the engine has them) to birthyear's first
//   prompt on the screen, beside the time to show a bare document from the same server in the
//   same run, and their ratio; the time from Enter to the answer on the screen; and the CPU that
//   the browser's processes spend over 3 s of waiting for a line, beyond what they spend once the
//   program has ended, both once the browser has quieted after the load;
// - per engine, a paste of 200,000 lines into guessing: the longest the page's thread is held
//   meanwhile, and the time from Ctrl-C, a second into the paste, to the end drawn.
// Times are medians of several runs. The program is birthyear, played as the README's sample.
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { engines } from './drivers/engines.mjs';
import { cpuOver, quiet } from './drivers/process_cpu.mjs';
import { asShown, markWhenShown } from './drivers/screen.mjs';
import { serve } from './serve.mjs';

const runs = 7;
const waitMs = 3000;
const buildFolder = process.env.PAGE_BUILD;
const { sessions } = JSON.parse(execFileSync(process.env.README_DIALOGUES, { encoding: 'utf8' }));
const birthyear = sessions.find(({ program }) => program === 'birthyear');
const [{ shown, typed }] = birthyear.steps;
const prompt = asShown(shown).lines[0];
const age = typed.trimEnd();
const answer = birthyear.ending;

const gzipped = async (path) => gzipSync(await readFile(path), { level: 9 }).length;

async function folderSize(folder) {
  let total = 0;
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (entry.isFile()) {
      total += await gzipped(join(entry.parentPath ?? entry.path, entry.name));
    }
  }
  return total;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from opening `address` in a cold tab to `shown(...args)` answering true there.
async function timeToShow(browser, address, shown, ...args) {
  const start = performance.now();
  const tab = await browser.open(address, { cold: true });
  await tab.waitFor(shown, ...args);
  return { tab, time: performance.now() - start };
}

async function measure(engine, site) {
  const browser = await engine.launch();
  const firstPrompts = [];
  const bare = [];
  const answers = [];
  let waitingCpu;
  try {
    for (let run = 0; run < runs; run += 1) {
      const document = await timeToShow(
        browser,
        `${site}bare.html`,
        (text) => window.document.body?.textContent.includes(text),
        prompt,
      );
      bare.push(document.time);
      await document.tab.close();

      const { tab, time } = await timeToShow(
        browser,
        `${site}page/?program=birthyear`,
        () => window.document.body.dataset.state === 'reading',
      );
      firstPrompts.push(time);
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
    return {
      firstPrompt: median(firstPrompts),
      bare: median(bare),
      answer: median(answers),
      waitingCpu,
      ...(await paste(browser, site)),
    };
  } finally {
    await browser.close();
  }
}

// A paste of 200,000 lines into guessing, which refuses each: the longest that the page's thread
// is held meanwhile (the longest gap between turns of a timer), and the time from Ctrl-C, a second
// into the paste, to all that was written before the end drawn.
async function paste(browser, site) {
  const tab = await browser.open(`${site}page/?program=guessing`);
  try {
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

// The page's folder, and beside it a bare document that shows the prompt's text.
const site = await mkdtemp(join(tmpdir(), 'bench-'));
await cp(join(buildFolder, 'page'), join(site, 'page'), { recursive: true });
await writeFile(join(site, 'bare.html'), `<!doctype html><p>${prompt}</p>`);
const server = await serve(site, 0);
const pageSize = await folderSize(join(buildFolder, 'page'));
const fileSize = await gzipped(join(buildFolder, 'programs.html'));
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
  const gzippedBytes = gzipSync(bytes, { level: 9 }).length;
  const name = file.replace('.wasm', '');
  console.log(
    `| \`${name}\` | ${bytes.length.toLocaleString('en')} | ${gzippedBytes.toLocaleString('en')} |`,
  );
}
console.log();
console.log(
  '| Engine | First prompt, cold (ms) | Bare document (ms) | Ratio (goal <= 2) | Enter to answer (ms, goal <= 50) | CPU while waiting 3 s (ms, goal 0) | Longest hold, pasting (ms, goal <= 50) | Ctrl-C to the end drawn (ms, goal <= 100) |',
);
console.log('|---|---|---|---|---|---|---|---|');
for (const engine of engines.filter(({ missing }) => missing === null)) {
  const result = await measure(engine, `http://127.0.0.1:${server.address().port}/`);
  console.log(
    `| ${engine.name} | ${result.firstPrompt.toFixed(0)} | ${result.bare.toFixed(0)} | ` +
      `${(result.firstPrompt / result.bare).toFixed(2)} | ${result.answer.toFixed(1)} | ` +
      `${Math.max(0, result.waitingCpu).toFixed(0)} | ${result.longestHold.toFixed(0)} | ` +
      `${result.interrupt.toFixed(0)} |`,
  );
}
server.close();
await rm(site, { recursive: true, force: true });
