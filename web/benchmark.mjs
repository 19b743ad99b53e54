// Measures the page in each browser engine on this machine and prints tables for the README:
//   node benchmark.mjs <build folder>     (the folder where the page and programs.html are)
// - what a visitor downloads: the page's folder and the one file, each gzipped as a server sends it;
// - per engine, from a server on this machine that sends no cache validators (so every load is
//   cold): the time from navigation to birthyear's first prompt on the screen, beside the time to
//   show a bare document from the same server in the same run, and their ratio; the time from
//   Enter to the answer on the screen; and the CPU that the browser's processes spend over 3 s of
//   waiting for a line, beyond what they spend once the program has ended.
// Times are medians of several runs.
import { cp, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from './serve.mjs';
import { engines } from './test/engines.mjs';
import { processTreeCpu } from './test/process_cpu.mjs';

const runs = 7;
const waitMs = 3000;
const [buildFolder] = process.argv.slice(2);
const prompt = 'Quel est ton age bro';
const answer = 'Tu es nee en :1997';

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

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function cpuOver(ms) {
  const before = await processTreeCpu(process.pid);
  await sleep(ms);
  return (await processTreeCpu(process.pid)) - before;
}

async function measure(engine, site) {
  const browser = await engine.launch();
  const firstPrompts = [];
  const bare = [];
  const answers = [];
  let waitingCpu;
  try {
    for (let run = 0; run < runs; run += 1) {
      const document = await browser.open(`${site}bare.html`);
      await document.waitFor(() => window.shownAt !== undefined);
      bare.push(await document.evaluate(() => window.shownAt));
      await document.close();

      const tab = await browser.open(`${site}page/?program=birthyear`);
      await tab.waitFor(() => document.body.dataset.state === 'reading');
      const shown = await tab.evaluate(
        () => performance.getEntriesByName('first read')[0]?.startTime ?? null,
      );
      firstPrompts.push(shown);
      if (run === 0) {
        const waiting = await cpuOver(waitMs);
        await tab.type('20');
        await tab.press('Enter');
        await tab.waitFor(() => document.body.dataset.state === 'ended');
        waitingCpu = waiting - (await cpuOver(waitMs));
        await tab.click('#again');
        await tab.waitFor(() => document.body.dataset.state === 'reading');
      }
      await tab.type('20');
      // Enter's time, then each frame, whether the answer shows on the screen yet.
      await tab.evaluate((text) => {
        document.addEventListener('keydown', () => (window.enterAt = performance.now()), {
          capture: true,
          once: true,
        });
        const look = () => {
          const buffer = window.emulator.buffer.active;
          const lines = [];
          for (let y = 0; y < buffer.length; y += 1) {
            lines.push(buffer.getLine(y).translateToString(true));
          }
          if (lines.join('\n').includes(text)) {
            window.answerAt = performance.now();
          } else {
            requestAnimationFrame(look);
          }
        };
        look();
      }, answer);
      await tab.press('Enter');
      await tab.waitFor(() => window.answerAt !== undefined);
      answers.push(await tab.evaluate(() => window.answerAt - window.enterAt));
      await tab.close();
    }
  } finally {
    await browser.close();
  }
  return {
    firstPrompt: median(firstPrompts),
    bare: median(bare),
    answer: median(answers),
    waitingCpu,
  };
}

// The page's folder, and beside it a bare document that shows the prompt's text.
const site = await mkdtemp(join(tmpdir(), 'bench-'));
await cp(join(buildFolder, 'page'), join(site, 'page'), { recursive: true });
await writeFile(
  join(site, 'bare.html'),
  `<!doctype html><p>${prompt}</p><script>requestAnimationFrame(() => (window.shownAt = performance.now()));</script>`,
);
const server = await serve(site, 0);
const pageSize = await folderSize(join(buildFolder, 'page'));
const fileSize = await gzipped(join(buildFolder, 'programs.html'));
const kb = (bytes) => (bytes / 1024).toFixed(1);
console.log('| Download, gzipped (KB) | Size | Goal |');
console.log('|---|---|---|');
console.log(`| the page's folder: page, terminal and every program | ${kb(pageSize)} | |`);
console.log(`| the one file, \`programs.html\` | ${kb(fileSize)} | <= 300 |`);
console.log();
console.log(
  '| Engine | First prompt, cold (ms) | Bare document (ms) | Ratio (goal <= 2) | Enter to answer (ms, goal <= 50) | CPU while waiting 3 s (ms, goal 0) |',
);
console.log('|---|---|---|---|---|---|');
for (const engine of engines.filter(({ missing }) => missing === null)) {
  const result = await measure(engine, `http://127.0.0.1:${server.address().port}/`);
  console.log(
    `| ${engine.name} | ${result.firstPrompt.toFixed(0)} | ${result.bare.toFixed(0)} | ` +
      `${(result.firstPrompt / result.bare).toFixed(2)} | ${result.answer.toFixed(1)} | ` +
      `${Math.max(0, result.waitingCpu).toFixed(0)} |`,
  );
}
server.close();
await rm(site, { recursive: true, force: true });
