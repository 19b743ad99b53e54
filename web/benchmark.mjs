// Measures the page in headless Chromium on this machine and prints a table for the README:
//   node benchmark.mjs <page folder>
// - what a visitor downloads, each file gzipped as a server would send it;
// - the time from navigation to birthyear's prompt on the screen, cold (a new browser context,
//   nothing cached), from a server on this machine;
// - the time from Enter to the answer on the screen;
// - the CPU that the program's worker thread uses while the program waits for a line.
// Times are medians of nine runs.
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from './serve.mjs';

const runs = 9;
const [pageFolder] = process.argv.slice(2);

async function gzippedSizes(folder) {
  const sizes = {};
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (entry.isFile()) {
      const path = join(entry.parentPath ?? entry.path, entry.name);
      sizes[path.slice(folder.length + 1)] = gzipSync(await readFile(path), { level: 9 }).length;
    }
  }
  return sizes;
}

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

const onScreen = (text) =>
  new Promise((resolve) => {
    const look = () => {
      const buffer = window.emulator?.buffer.active;
      const lines = [];
      for (let y = 0; buffer !== undefined && y < buffer.length; y += 1) {
        lines.push(buffer.getLine(y).translateToString(true));
      }
      if (lines.join('\n').includes(text)) {
        resolve(performance.now());
      } else {
        requestAnimationFrame(look);
      }
    };
    look();
  });

// CPU time, in milliseconds, of the browser's threads whose name starts with `prefix`.
async function threadCpu(pids, prefix) {
  const ticksPerMs = 100 / 1000;
  let ticks = 0;
  for (const pid of pids) {
    let threads = [];
    try {
      threads = await readdir(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of threads) {
      try {
        const stat = await readFile(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        if (name.startsWith(prefix)) {
          ticks += Number(fields[11]) + Number(fields[12]);
        }
      } catch {
        // a thread that ended meanwhile
      }
    }
  }
  return ticks / ticksPerMs;
}

async function browserPids() {
  const root = browserServer.process().pid;
  const all = [root];
  for (const entry of await readdir('/proc')) {
    if (/^\d+$/.test(entry)) {
      const stat = await readFile(`/proc/${entry}/stat`, 'utf8').catch(() => '');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (all.includes(parent)) {
        all.push(Number(entry));
      }
    }
  }
  return all;
}

const sizes = await gzippedSizes(pageFolder);
const programs = Object.entries(sizes).filter(([name]) => name.endsWith('.wasm'));
const programBytes = programs.reduce((sum, [, size]) => sum + size, 0);
const totalBytes = Object.values(sizes).reduce((sum, size) => sum + size, 0);

const server = await serve(pageFolder, 0);
const address = `http://127.0.0.1:${server.address().port}/?program=birthyear`;
const browserServer = await chromium.launchServer({
  executablePath: '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run'],
});
const browser = await chromium.connect(browserServer.wsEndpoint());
const firstPrompts = [];
const answers = [];
let waitingCpu = 0;
const waitMs = 3000;
for (let run = 0; run < runs; run += 1) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(address, { waitUntil: 'commit' });
  firstPrompts.push(await page.evaluate(onScreen, 'Quel est ton age bro'));
  await page.waitForFunction(() => document.body.dataset.state === 'reading');
  if (run === 0) {
    const pids = await browserPids();
    const before = await threadCpu(pids, 'DedicatedWorker');
    await page.waitForTimeout(waitMs);
    waitingCpu = (await threadCpu(pids, 'DedicatedWorker')) - before;
  }
  await page.keyboard.type('20');
  await page.evaluate(() => {
    document.addEventListener('keydown', () => (window.enterAt = performance.now()), {
      capture: true,
      once: true,
    });
  });
  await page.keyboard.press('Enter');
  const shownAt = await page.evaluate(onScreen, 'Tu es nee en :1997');
  answers.push(shownAt - (await page.evaluate(() => window.enterAt)));
  await context.close();
}
await browser.close();
await browserServer.close();
server.close();

const kb = (bytes) => (bytes / 1024).toFixed(1);
console.log('| Measure | Result | Goal |');
console.log('|---|---|---|');
console.log(`| page, terminal and the ${programs.length} programs, gzipped (KB) | ${kb(totalBytes)} | <= 250 |`);
console.log(`| of which the programs (KB) | ${kb(programBytes)} | |`);
console.log(`| navigation to the first prompt on the screen, cold (ms) | ${median(firstPrompts).toFixed(0)} | <= 300 |`);
console.log(`| Enter to the answer on the screen (ms) | ${median(answers).toFixed(1)} | <= 50 |`);
console.log(`| CPU of the program's worker over ${waitMs / 1000} s of waiting for a line (ms) | ${waitingCpu.toFixed(0)} | 0 |`);
