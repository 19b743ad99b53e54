// The page in real browsers: Chromium, Firefox and WebKit (engines.mjs), each where a learner
// opens it: served by a plain host, in a cross-origin frame of a course page, and as the one file
// from disk. Every session of the README is played by typing into the terminal, each line once
// the program waits for it, and the screen compared with the session, its marks read as the
// README says; then the keys, the faults a learner would see, and a phone's screen. The sessions,
// their marks and the texts it expects come from the dev build's tools, which the end-to-end
// tests share. An engine that is missing is skipped with its reason.
//   PAGE_BUILD=<build folder> EXPECTED_TEXTS=<expected_texts_json> \
//     README_SESSIONS=<readme_sessions_json> README=<README> node browser_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { secondDrawing } from '../../tests/support/guessing_clock.mjs';
import { serve } from '../serve.mjs';
import { engines } from './engines.mjs';
import { cpuOver, quiet } from './process_cpu.mjs';

const available = engines.filter((engine) => engine.missing === null);
if (available.length === 0) {
  console.log(engines.map(({ name, missing }) => `${name}: ${missing}`).join('\n'));
  process.exit(77); // CTest's skip
}

const expected = JSON.parse(execFileSync(process.env.EXPECTED_TEXTS, { encoding: 'utf8' }));
const readme = JSON.parse(
  execFileSync(process.env.README_SESSIONS, [process.env.README], { encoding: 'utf8' }),
);
// A text as the terminal shows its first line.
const shownLine = (text) => text.split('\n')[0].trimEnd();
const { unfinishedMark, elision, elidedAnswer, guessingSecret: readmeSecret } = readme;

// ---- The site: the page as the build made it, in variants that differ by one script run first ----

// A folder per variant, each with the page's folder (less the files it goes `without`) and its one
// file, and frame.html: a course page that frames the address in its query.
async function makeSite(build, variants) {
  const site = await mkdtemp(join(tmpdir(), 'page-'));
  for (const [variant, { script, without = [] }] of Object.entries(variants)) {
    const folder = join(site, variant);
    await cp(join(build, 'page'), folder, { recursive: true });
    await Promise.all(without.map((file) => rm(join(folder, file))));
    await cp(join(build, 'programs.html'), join(folder, 'programs.html'));
    for (const page of ['index.html', 'programs.html']) {
      const text = await readFile(join(folder, page), 'utf8');
      await writeFile(
        join(folder, page),
        text.replace('<head>', `<head><script>${script}</script>`),
      );
    }
  }
  const frame =
    '<!doctype html><title>A course page</title><h1>Exercise</h1>' +
    '<iframe style="width: 100%; height: 40rem"></iframe>' +
    '<script>document.querySelector("iframe").src = new URLSearchParams(location.search).get("src");</script>';
  await writeFile(join(site, 'frame.html'), frame);
  return site;
}

const missingModule = 'programs/birthyear.wasm';
const variants = {
  plain: { script: '' },
  [`secret-${readmeSecret}`]: { script: `Date.now = () => ${secondDrawing(readmeSecret) * 1000};` },
  'no-webassembly': { script: 'delete window.WebAssembly;' },
  // A slow network: each download waits until the test calls window.releaseDownloads().
  slow: {
    script:
      'const fetchNow = window.fetch; const held = [];' +
      'window.fetch = (...request) => new Promise((resolve) => held.push(() => resolve(fetchNow(...request))));' +
      'window.releaseDownloads = () => held.splice(0).forEach((release) => release());',
  },
  'missing-module': { script: '', without: [missingModule] },
};
const site = await makeSite(process.env.PAGE_BUILD, variants);
const host = await serve(site, 0);
const framer = await serve(site, 0); // another port: another origin
const port = (server) => server.address().port;
const served = (variant, query) => `http://127.0.0.1:${port(host)}/${variant}/?${query}`;
const places = {
  served: { address: served, framed: false },
  'in a cross-origin frame': {
    address: (variant, query) =>
      `http://localhost:${port(framer)}/frame.html?src=${encodeURIComponent(served(variant, query))}`,
    framed: true,
  },
  'from disk, as one file': {
    address: (variant, query) => `file://${join(site, variant, 'programs.html')}?${query}`,
    framed: false,
  },
};
after(async () => {
  host.close();
  framer.close();
  await rm(site, { recursive: true, force: true });
});

// ---- Reading the page ----

// The screen as lines up to the cursor's, rows that a long line wrapped onto joined to it,
// without trailing blanks (a terminal shows none), and whether the last is unfinished.
function screen(tab) {
  return tab.evaluate(() => {
    const buffer = window.emulator.buffer.active;
    const last = buffer.baseY + buffer.cursorY;
    const lines = [];
    for (let y = 0; y <= last; y += 1) {
      const row = buffer.getLine(y);
      const text = row.translateToString(!row.isWrapped || y === last);
      if (row.isWrapped) {
        lines[lines.length - 1] += text;
      } else {
        lines.push(text);
      }
    }
    const unfinished = buffer.cursorX > 0;
    const shown = lines.map((text) => text.trimEnd());
    return { lines: unfinished ? shown : shown.slice(0, -1), unfinished };
  });
}

const state = (tab) => tab.evaluate(() => document.body.dataset.state);
const statusText = (tab) => tab.evaluate(() => document.getElementById('status').textContent);
const status = (tab) => tab.evaluate(() => document.body.dataset.status);

async function settled(tab) {
  await tab.waitFor(() => ['reading', 'ended', 'failed'].includes(document.body.dataset.state));
  return state(tab);
}

async function open(browser, place, program, { variant = 'plain', phone = false } = {}) {
  const tab = await browser.open(place.address(variant, `program=${program}`), { phone });
  if (place.framed) {
    await tab.enterFrame();
    await tab.waitFor(() => window.emulator !== undefined);
    await tab.click('#terminal'); // a learner clicks into the frame before typing
  }
  await tab.waitFor(() => window.emulator !== undefined);
  return tab;
}

async function typeLine(tab, text) {
  await tab.type(text);
  await tab.press('Enter');
}

// Text entered with no key press, as an on-screen keyboard, dictation or an input method enters
// it into the focused field.
function enterText(tab, text) {
  return tab.evaluate((words) => document.execCommand('insertText', false, words), text);
}

// A paste into the terminal, as the terminal takes the browser's paste of Ctrl-V or a phone's menu
// (a script's paste event carries no text in Firefox).
function paste(tab, text) {
  return tab.evaluate((pasted) => window.emulator.paste(pasted), text);
}

// Waits for the program to end, and checks its status and last line: in red when it is an error
// line, which comes on standard error.
async function expectEnd(tab, exitStatus, lastLine) {
  await tab.waitFor(() => document.body.dataset.state === 'ended');
  const { lines } = await screen(tab);
  const red = await tab.evaluate(() => {
    const buffer = window.emulator.buffer.active;
    let y = buffer.baseY + buffer.cursorY;
    while (buffer.getLine(y).translateToString(true) === '' && y > 0) {
      y -= 1;
    }
    const cell = buffer.getLine(y).getCell(0);
    return cell.isFgPalette() && cell.getFgColor() === 1;
  });
  assert.deepEqual(
    { status: await status(tab), last: lines.findLast((text) => text !== ''), red },
    { status: String(exitStatus), last: lastLine, red: exitStatus !== 0 },
  );
}

// ---- The README's sessions ----

// Where the screen stands in the session: { next } is the README line not yet on the screen (the
// one to type when the program reads), { eliding } when within "..."; { differs } at a line that
// differs.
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

const where = (session, line) => `README.md:${session.firstLine + line}`;

async function playSession(browser, place, session, { phone = false } = {}) {
  const variant = session.program === 'guessing' ? `secret-${readmeSecret}` : 'plain';
  const tab = await open(browser, place, session.program, { variant, phone });
  try {
    for (;;) {
      const now = await settled(tab);
      const { lines, unfinished } = await screen(tab);
      const position = follow(session, lines);
      assert.equal(
        position.differs,
        undefined,
        `${where(session, position.differs)} shows  ${JSON.stringify(session.lines[position.differs])}\n` +
          `the screen shows   ${JSON.stringify(position.row)}`,
      );
      if (now === 'ended') {
        const last = session.lines.at(-1);
        assert.ok(
          position.next === session.lines.length && unfinished === last.endsWith(unfinishedMark),
          `${where(session, position.next)}: the program ended here, the session goes on`,
        );
        return;
      }
      assert.ok(
        position.next < session.lines.length,
        `${where(session, session.lines.length - 1)} ends the session, but the program reads`,
      );
      await typeLine(tab, position.eliding ? elidedAnswer : session.lines[position.next]);
    }
  } finally {
    await tab.close();
  }
}

// ---- The checks ----

// Opens `program` in `place`, waits for its first read, runs `steps` on the tab, and closes it.
function withProgram(browser, place, program, steps, options) {
  return async () => {
    const tab = await open(browser(), place, program, options);
    try {
      await settled(tab);
      await steps(tab);
    } finally {
      await tab.close();
    }
  };
}

// What every engine must do wherever the page is opened.
function wherever(browser, place) {
  test('each README session plays as the README shows it', async () => {
    for (const session of readme.sessions) {
      await playSession(browser(), place, session);
    }
  });
  test(
    'a refused word ends the program with its error line, in red, and status 1',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await typeLine(tab, 'vingt');
      await expectEnd(tab, 1, shownLine(expected.birthyearRefusesVingt));
    }),
  );
  test(
    'Ctrl-D at a prompt ends the input',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.press('Control+D');
      await expectEnd(tab, 1, shownLine(expected.birthyearEndOfInput));
    }),
  );
  test(
    'Ctrl-D after a partial line sends it, and a second one ends the input',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.type('20');
      await tab.press('Control+D');
      await tab.press('Control+D');
      await expectEnd(tab, 0, '20Tu es nee en :1997'); // as a terminal shows it: no line end typed
    }),
  );
  test(
    'Ctrl-C stops a program that reads, with status 130',
    withProgram(browser, place, 'guessing', async (tab) => {
      await tab.press('Control+C');
      await tab.waitFor(() => document.body.dataset.state === 'ended');
      assert.equal(await status(tab), '130');
    }),
  );
  test(
    'lines typed ahead are answered in turn',
    withProgram(browser, place, 'swapper', async (tab) => {
      // All at once, so that two lines wait while the program takes the first.
      await paste(tab, '3\n7\n9\n');
      await expectEnd(tab, 0, '7');
      assert.deepEqual((await screen(tab)).lines.slice(1), ['3', '7', '9', '7', '3', '3', '7']);
    }),
  );
  test(
    'text entered without key presses reaches the program as UTF-8',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await enterText(tab, expected.typedWord);
      await tab.press('Enter');
      await expectEnd(tab, 1, shownLine(expected.birthyearRefusesTyped));
    }),
  );
}

// Line editing and focus, as a terminal has them.
function keys(browser, place) {
  test(
    'Tab is white space to the program',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.press('Tab');
      await typeLine(tab, '20');
      await expectEnd(tab, 0, 'Tu es nee en :1997');
    }),
  );
  test(
    'Backspace, Ctrl-U and Ctrl-W edit the line; Backspace on an empty line erases nothing',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.press('Backspace');
      await tab.type('99');
      await tab.press('Control+U');
      await tab.type('vingt 399');
      await tab.press('Backspace');
      await tab.press('Control+W');
      await tab.press('Control+W');
      await typeLine(tab, '20');
      await expectEnd(tab, 0, 'Tu es nee en :1997');
      assert.deepEqual((await screen(tab)).lines, [
        'Quel est ton age bro',
        '20',
        'Tu es nee en :1997',
      ]);
    }),
  );
  test(
    'Escape, then Tab, moves the focus out of the terminal',
    withProgram(browser, place, 'birthyear', async (tab) => {
      const inTerminal = () => document.activeElement === window.emulator.textarea;
      assert.ok(await tab.evaluate(inTerminal));
      await tab.press('Escape');
      await tab.press('Tab');
      assert.ok(!(await tab.evaluate(inTerminal)));
    }),
  );
}

// What a learner would see go wrong.
function faults(browser, place, engine) {
  test('the PRINTF_EXPONENT_DIGITS field sets the exponent width of the next run', async () => {
    const tab = await open(browser(), place, 'twopoints');
    try {
      for (const [digits, distance] of [
        ['', '5e+010'],
        ['2', '5e+10'],
      ]) {
        await settled(tab);
        await tab.evaluate(
          (value) => (document.getElementById('exponent-digits').value = value),
          digits,
        );
        await tab.click('nav button[data-program="twopoints"]');
        await settled(tab);
        await typeLine(tab, '0 0 3e10 4e10');
        await tab.waitFor(() => document.body.dataset.state === 'ended');
        assert.equal((await screen(tab)).lines.at(-1), distance);
      }
    } finally {
      await tab.close();
    }
  });
  test(
    'Run again starts the program again',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await typeLine(tab, '20');
      await expectEnd(tab, 0, 'Tu es nee en :1997');
      await tab.click('#again');
      await settled(tab);
      assert.deepEqual(await screen(tab), { lines: ['Quel est ton age bro'], unfinished: false });
    }),
  );
  test('?lang= chooses French or English, and the page says which it speaks', async () => {
    for (const [language, again] of [
      ['fr', 'Relancer'],
      ['en', 'Run again'],
    ]) {
      const tab = await browser().open(place.address('plain', `lang=${language}`));
      try {
        const shown = await tab.evaluate(() => ({
          lang: document.documentElement.lang,
          again: document.getElementById('again').textContent,
        }));
        assert.deepEqual(shown, { lang: language, again });
      } finally {
        await tab.close();
      }
    }
  });
  test('a browser without WebAssembly is told so', async () => {
    const tab = await browser().open(place.address('no-webassembly', 'program=birthyear'));
    try {
      await tab.waitFor(() => document.body.dataset.state === 'failed');
      assert.match(await statusText(tab), /WebAssembly/);
    } finally {
      await tab.close();
    }
  });
  test('a failed download is said, and Run again tries again', async () => {
    const tab = await open(browser(), place, 'birthyear', { variant: 'missing-module' });
    try {
      assert.equal(await settled(tab), 'failed');
      assert.match(await statusText(tab), /birthyear/);
      await cp(
        join(process.env.PAGE_BUILD, 'page', missingModule),
        join(site, 'missing-module', missingModule),
      );
      await tab.click('#again');
      assert.equal(await settled(tab), 'reading');
    } finally {
      await rm(join(site, 'missing-module', missingModule), { force: true });
      await tab.close();
    }
  });
  test('an unknown program is named in a sentence, and nothing is fetched for it', async () => {
    const tab = await open(browser(), place, 'nosuch');
    try {
      assert.equal(await settled(tab), 'failed');
      assert.match(await statusText(tab), /nosuch/);
      const fetched = await tab.evaluate(() =>
        performance.getEntriesByType('resource').map(({ name }) => name),
      );
      assert.deepEqual(
        fetched.filter((name) => name.includes('nosuch')),
        [],
      );
    } finally {
      await tab.close();
    }
  });
  test('while a program downloads, the page says so, keeps what is typed and the last choice', async () => {
    const tab = await open(browser(), place, 'birthyear', { variant: 'slow' });
    try {
      const releaseDownloads = () => tab.evaluate(() => window.releaseDownloads());
      assert.equal(await state(tab), 'loading');
      assert.match(await statusText(tab), /birthyear/);
      await typeLine(tab, '20');
      await releaseDownloads();
      await expectEnd(tab, 0, 'Tu es nee en :1997');
      await tab.click('nav button[data-program="minmax"]');
      await tab.click('nav button[data-program="swapper"]');
      await releaseDownloads(); // both arrive, in either order
      await settled(tab);
      assert.equal(await tab.evaluate(() => document.body.dataset.program), 'swapper');
      assert.deepEqual(await screen(tab), {
        lines: ['Entrez deux nombre à échanger'],
        unfinished: false,
      });
    } finally {
      await tab.close();
    }
  });
  test(
    'a program chosen during a flood of output starts on a clean screen',
    withProgram(browser, place, 'guessing', async (tab) => {
      // guessing refuses every line, then ends at the end of input, its exit behind its output.
      await paste(tab, `${'abc\n'.repeat(20000)}\x04`);
      await tab.click('nav button[data-program="birthyear"]');
      await tab.evaluate(() => new Promise((resolve) => window.emulator.write('', resolve)));
      assert.equal(await state(tab), 'reading');
      assert.deepEqual(await screen(tab), { lines: ['Quel est ton age bro'], unfinished: false });
    }),
  );
  test(
    'each line the program writes is said once, as it shows, without the echo of the typing',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.type('20');
      // In the page: when the answer reaches the page's log region, and when it shows.
      await tab.evaluate((answer) => {
        const region = document.getElementById('spoken');
        new MutationObserver(() => {
          if (region.textContent.includes(answer)) {
            window.saidAt ??= performance.now();
          }
        }).observe(region, { childList: true, subtree: true, characterData: true });
        const look = () => {
          const buffer = window.emulator.buffer.active;
          const shown = buffer.getLine(buffer.baseY + buffer.cursorY).translateToString(true);
          if (shown === answer) {
            window.shownAt = performance.now();
          } else {
            requestAnimationFrame(look);
          }
        };
        look();
      }, 'Tu es nee en :1997');
      await tab.press('Enter');
      await tab.waitFor(() => window.shownAt !== undefined && window.saidAt !== undefined);
      const lateness = await tab.evaluate(() => window.saidAt - window.shownAt);
      assert.ok(lateness <= 150, `said ${lateness} ms after it showed`);
      const said = await tab.evaluate(() =>
        Array.from(document.getElementById('spoken').children, (line) => line.textContent),
      );
      assert.deepEqual(said, ['Quel est ton age bro', 'Tu es nee en :1997']);
    }),
  );
  test(
    'Tab reaches every control in order',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await typeLine(tab, '20');
      await tab.waitFor(() => document.body.dataset.state === 'ended');
      await tab.evaluate(() => document.querySelector('nav button').focus());
      const focused = () => {
        const element = document.activeElement;
        return element === window.emulator.textarea
          ? 'terminal'
          : (element.dataset.program ?? element.id);
      };
      const reached = [await tab.evaluate(focused)];
      const programs = await tab.evaluate(() =>
        Array.from(document.querySelectorAll('nav button'), (button) => button.dataset.program),
      );
      for (let i = 1; i < programs.length + 3; i += 1) {
        if (reached.at(-1) === 'terminal') {
          await tab.press('Escape');
        }
        await tab.press('Tab');
        reached.push(await tab.evaluate(focused));
      }
      assert.deepEqual(reached, [...programs, 'terminal', 'again', 'exponent-digits']);
    }),
  );
  test(
    'a program waiting for a line costs no more CPU than one that has ended',
    withProgram(browser, place, 'birthyear', async (tab) => {
      const watched = 2000;
      await quiet(process.pid);
      const waiting = await cpuOver(process.pid, watched);
      await typeLine(tab, '20');
      await tab.waitFor(() => document.body.dataset.state === 'ended');
      const ended = await cpuOver(process.pid, watched);
      // A spinning program would add the whole of a core.
      assert.ok(
        waiting < ended + watched / 4,
        `${engine.name} spent ${waiting} ms of CPU in ${watched} ms waiting, ${ended} ms once ended`,
      );
    }),
  );
}

// A phone: 390 px wide, touch, an on-screen keyboard.
function phone(browser, place) {
  test('each README session plays on a phone', async () => {
    for (const session of readme.sessions) {
      await playSession(browser(), place, session, { phone: true });
    }
  });
  test(
    'on a phone, the terminal fits, sits in the upper half, and a tap opens the keyboard',
    withProgram(
      browser,
      place,
      'guessing',
      async (tab) => {
        await tab.tap('#terminal');
        const layout = await tab.evaluate(() => {
          const terminal = document.getElementById('terminal').getBoundingClientRect();
          return {
            sideways: document.documentElement.scrollWidth > window.innerWidth,
            upperHalf: terminal.top > -1 && terminal.bottom <= window.innerHeight / 2, // to a pixel
            focused: document.activeElement === window.emulator.textarea,
          };
        });
        assert.deepEqual(layout, { sideways: false, upperHalf: true, focused: true });
        await enterText(tab, 'abc');
        await tab.press('Enter');
        await tab.waitFor(() => document.body.dataset.state === 'reading');
        assert.equal(
          (await screen(tab)).lines.findLast((text) => text !== ''),
          shownLine(expected.refusal),
        );
      },
      { phone: true },
    ),
  );
}

for (const engine of engines) {
  describe(engine.name, { skip: engine.missing ?? false }, () => {
    let running;
    const browser = () => running;
    before(async () => (running = await engine.launch()));
    after(() => running?.close());
    for (const [name, place] of Object.entries(places)) {
      describe(name, () => wherever(browser, place));
    }
    describe('keys', () => keys(browser, places.served));
    describe('faults', () => faults(browser, places.served, engine));
    if (engine.name === 'Chromium') {
      describe('a phone', () => phone(browser, places.served));
    }
  });
}
