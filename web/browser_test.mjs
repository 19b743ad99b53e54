// The page in a real browser: Debian's Chromium, driven by playwright-core.
//   node browser_test.mjs <page folder> <README> <expected_texts_json, from the dev build>
// Plays every session of the README by typing into the terminal, each line once the program
// waits for it, and compares the screen with the session as the README shows it (its marks read
// as the README says: "⏎" ends on an unfinished line, "..." stands for prompts left out, each
// answered 0). Then a refused word, Ctrl-D, Backspace, Ctrl-C and a game of guessing won by
// halving the range, against the texts that the end-to-end tests expect. Exits 77, which CTest
// reports as a skip, where Chromium is missing.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { chromium } from 'playwright-core';
import { secondDrawing } from '../tests/support/guessing_clock.mjs';
import { serve } from './serve.mjs';

const chromiumPath = '/usr/bin/chromium';
if (!existsSync(chromiumPath)) {
  console.log(`${chromiumPath} is missing (Debian: chromium): skipped`);
  process.exit(77);
}
const [pageFolder, readmePath, expectedTextsTool] = process.argv.slice(2);
const expected = JSON.parse(execFileSync(expectedTextsTool, { encoding: 'utf8' }));
// A text as the terminal shows its first line.
const shownLine = (text) => text.split('\n')[0].trimEnd();
const unfinishedMark = '\u23ce';
const elision = '...';
const elidedAnswer = '0';

// Each session of the README: its program, its lines and the README's line number of the first.
function readmeSessions(readme) {
  const sessions = [];
  const lines = readme.split('\n');
  for (let i = 0; i < lines.length; i += 1) {
    const fence = lines[i].match(/^( *)```$/);
    const command = fence && lines[i + 1]?.trimStart().match(/^\$ \.\/run (\S+)$/);
    if (!command) {
      continue;
    }
    const indent = fence[1].length;
    const first = i + 2;
    let end = first;
    while (!lines[end].trimStart().startsWith('```')) {
      end += 1;
    }
    const shown = lines.slice(first, end).map((text) => text.slice(indent));
    sessions.push({ program: command[1], lines: shown, firstLine: first + 1 });
    i = end;
  }
  return sessions;
}

// The screen as lines up to the cursor's, without trailing blanks (a terminal shows none), and
// whether the last is unfinished (the cursor on it).
async function screen(page) {
  return page.evaluate(() => {
    const buffer = window.emulator.buffer.active;
    const last = buffer.baseY + buffer.cursorY;
    const lines = [];
    for (let y = 0; y <= last; y += 1) {
      lines.push(buffer.getLine(y).translateToString(true).trimEnd());
    }
    const unfinished = buffer.cursorX > 0;
    return { lines: unfinished ? lines : lines.slice(0, -1), unfinished };
  });
}

// Where the screen stands in the session: { next } is the README line not yet on the screen (the
// one to type when the program reads), { eliding } when within "..."; { differs } at a line
// that differs.
function follow(session, shown) {
  const readme = session.lines.map((text) => text.replace(unfinishedMark, '').trimEnd());
  let next = 0;
  let row = 0;
  while (row < shown.length) {
    if (readme[next] === elision) {
      if (shown[row] !== readme[next + 1]) {
        row += 1;
        continue;
      }
      next += 1;
    }
    if (next >= readme.length || shown[row] !== readme[next]) {
      return { differs: next, row: shown[row] };
    }
    next += 1;
    row += 1;
  }
  return { next, eliding: readme[next] === elision && next + 1 < readme.length };
}

function where(session, line) {
  return `README.md:${session.firstLine + line}`;
}

async function settled(page) {
  await page.waitForFunction(() => ['reading', 'ended'].includes(document.body.dataset.state));
  return page.evaluate(() => document.body.dataset.state);
}

// guessing's README session is won against 42: the worker that runs the program is served with
// its clock set to a second at which guessing draws it, as the tests' WASI runner sets it.
const readmeSecret = 42;

async function open(page, base, program, secret = undefined) {
  if (secret !== undefined) {
    await page.route('**/worker.js', async (route) => {
      const response = await route.fetch();
      const now = secondDrawing(secret) * 1000;
      await route.fulfill({ response, body: `Date.now = () => ${now};\n${await response.text()}` });
    });
  }
  await page.goto(`${base}?program=${program}`);
  await page.waitForFunction(() => window.emulator !== undefined);
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function playSession(page, base, session) {
  await open(page, base, session.program, session.program === 'guessing' ? readmeSecret : undefined);
  for (;;) {
    const state = await settled(page);
    const { lines } = await screen(page);
    const position = follow(session, lines);
    if (position.differs !== undefined) {
      throw new Error(
        `${where(session, position.differs)} shows  ${JSON.stringify(session.lines[position.differs])}\n` +
          `the screen shows   ${JSON.stringify(position.row)}`,
      );
    }
    if (state === 'ended') {
      const end = await screen(page);
      const last = session.lines.at(-1);
      if (position.next !== session.lines.length || end.unfinished !== last.endsWith(unfinishedMark)) {
        throw new Error(`${where(session, position.next)}: the program ended here, the session goes on`);
      }
      return;
    }
    if (position.next >= session.lines.length) {
      throw new Error(`${where(session, session.lines.length - 1)} ends the session, but the program reads`);
    }
    await typeLine(page, position.eliding ? elidedAnswer : session.lines[position.next]);
  }
}

// Waits until the screen reader's view, the rows of the emulator's accessibility tree in the
// page's DOM, shows `text`.
async function expectSpoken(page, text) {
  await page.waitForFunction(
    (expected) => document.querySelector('.xterm-accessibility-tree').innerText.includes(expected),
    text,
    { timeout: 5000 },
  );
}

// Waits for the program to end, and checks its status and last line: in red when it is an
// error line, which comes on standard error.
async function expectEnd(page, status, lastLine) {
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  const { lines } = await screen(page);
  const shownStatus = await page.evaluate(() => document.body.dataset.status);
  const red = await page.evaluate((row) => {
    const cell = window.emulator.buffer.active.getLine(row).getCell(0);
    return cell.isFgPalette() && cell.getFgColor() === 1;
  }, lines.length - 1);
  if (shownStatus !== String(status) || lines.at(-1) !== lastLine || red !== (status !== 0)) {
    throw new Error(`ended with status ${shownStatus} on ${JSON.stringify(lines.at(-1))}`);
  }
}

const checks = {
  async 'each README session plays as the README shows it'(page, base) {
    const sessions = readmeSessions(await readFile(readmePath, 'utf8'));
    for (const session of sessions) {
      await playSession(page, base, session);
      await expectSpoken(page, session.lines.at(-1).replace(unfinishedMark, '').trim());
    }
  },
  async 'a refused word ends the program with its error line, in red, and status 1'(page, base) {
    await open(page, base, 'birthyear');
    await settled(page);
    await typeLine(page, 'vingt');
    await expectEnd(page, 1, shownLine(expected.birthyearRefusesVingt));
  },
  async 'Ctrl-D at a prompt ends the input'(page, base) {
    await open(page, base, 'birthyear');
    await settled(page);
    await page.keyboard.press('Control+D');
    await expectEnd(page, 1, shownLine(expected.birthyearEndOfInput));
  },
  async 'Backspace edits the line, and a line typed ahead is answered in turn'(page, base) {
    await open(page, base, 'swapper');
    await settled(page);
    await page.keyboard.type('39');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    await typeLine(page, '7');
    await expectEnd(page, 0, '7');
    const { lines } = await screen(page);
    if (lines.slice(1).join(' ') !== '3 7 7 3 3 7') {
      throw new Error(`the screen shows ${JSON.stringify(lines)}`);
    }
  },
  async 'Ctrl-C stops a program that reads'(page, base) {
    await open(page, base, 'guessing');
    await settled(page);
    await page.keyboard.press('Control+C');
    await page.waitForFunction(() => document.body.dataset.state === 'ended');
    const status = await page.evaluate(() => document.body.dataset.status);
    if (status !== '130') {
      throw new Error(`status ${status}`);
    }
  },
  async 'guessing is won by halving the range'(page, base) {
    await open(page, base, 'guessing');
    let [low, high] = [0, 100];
    for (let tries = 1; tries <= expected.wins.length; tries += 1) {
      await settled(page);
      const guess = Math.floor((low + high) / 2);
      await typeLine(page, String(guess));
      const state = await settled(page);
      const { lines } = await screen(page);
      const answer = lines.filter((text) => text !== '').at(-1);
      if (state === 'ended') {
        if (answer !== shownLine(expected.wins[tries - 1])) {
          throw new Error(`won with ${JSON.stringify(answer)}`);
        }
        return;
      }
      if (answer === shownLine(expected.tooSmall)) {
        low = guess + 1;
      } else if (answer === shownLine(expected.tooBig)) {
        high = guess - 1;
      } else {
        throw new Error(`answered ${guess} with ${JSON.stringify(answer)}`);
      }
    }
    throw new Error(`not won in ${expected.wins.length} tries`);
  },
};

const server = await serve(pageFolder, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: [
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
});
let failed = 0;
try {
  for (const [name, check] of Object.entries(checks)) {
    const page = await browser.newPage();
    try {
      await check(page, base);
      console.log(`passed: ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAILED: ${name}\n${error.message}`);
    } finally {
      await page.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}
const count = Object.keys(checks).length;
console.log(`${count - failed} passed, ${failed} failed`);
process.exitCode = failed === 0 ? 0 : 1;
