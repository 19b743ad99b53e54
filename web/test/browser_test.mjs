// The page in real browsers: Chromium, Firefox and WebKit (../drivers), each where a learner
// opens it: served by a plain host, in a cross-origin frame of a course page, and as the one file
// from disk. Every session of the README is played by typing into the terminal, each line once
// the program waits for it, and the screen compared with the session's dialogue; then the keys,
// the faults a learner would see, and a phone's screen. Every wait is for a state of the page. The
// dialogues (the README's sessions as the dev build's programs hold them) and the texts it
// expects come from the dev build's tools, which the end-to-end tests share. An engine that is
// missing is skipped with its reason.
//   PAGE_BUILD=<build folder> DRIVER_PACKAGES=<web/drivers' npm packages> \
//     EXPECTED_TEXTS=<expected_texts_json> README_DIALOGUES=<readme_dialogues_json> \
//     node browser_test.mjs
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { secondDrawing } from '../../tests/support/guessing_clock.mjs';
import { engines } from '../drivers/engines.mjs';
import { leastCpu, quiet } from '../drivers/process_cpu.mjs';
import { asShown, markWhenShown, screen } from '../drivers/screen.mjs';
import { contentSecurityPolicy, serve } from '../serve.mjs';

const available = engines.filter((engine) => engine.missing === null);
if (available.length === 0) {
  console.log(engines.map(({ name, missing }) => `${name}: ${missing}`).join('\n'));
  process.exit(77); // CTest's skip
}

const json = (tool) => JSON.parse(execFileSync(tool, { encoding: 'utf8' }));
const expected = json(process.env.EXPECTED_TEXTS);
const { sessions } = json(process.env.README_DIALOGUES);
const { fixtures: keyboards } = JSON.parse(
  await readFile(new URL('keyboards.json', import.meta.url), 'utf8'),
);
// A text as the terminal shows its first line.
const shownLine = (text) => asShown(text).lines[0];
// The first session of `program`, its sample, and what it types at its first prompt.
const sample = (program) => sessions.find((session) => session.program === program);
const typedFirst = (program) => sample(program).steps[0].typed.trimEnd();
const birthyear = {
  prompt: shownLine(sample('birthyear').steps[0].shown),
  age: typedFirst('birthyear'),
  answer: sample('birthyear').ending,
};
// WCAG's contrast ratio of two colours written #rrggbb.
function contrast(...colours) {
  const luminance = (colour) => {
    const [r, g, b] = [1, 3, 5].map((at) => {
      const channel = parseInt(colour.slice(at, at + 2), 16) / 255;
      return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [lighter, darker] = colours.map(luminance).sort((a, b) => b - a);
  return (lighter + 0.05) / (darker + 0.05);
}
const secrets = [...new Set(sessions.map(({ secret }) => secret).filter((secret) => secret >= 0))];

// ---- The site: the page as the build made it, in variants that differ by one script run first ----

// A folder per variant, each with the page's folder (less the files it goes `without`) and its one
// file, both of which run the variant's script, variant.js, first (a file of its own, which a
// strict host's policy lets run); and frame.html: a course page that frames the address in its
// query.
async function makeSite(build, variants) {
  const site = await mkdtemp(join(tmpdir(), 'page-'));
  for (const [variant, { script, without = [] }] of Object.entries(variants)) {
    const folder = join(site, variant);
    await cp(join(build, 'page'), folder, { recursive: true });
    await Promise.all(without.map((file) => rm(join(folder, file))));
    await cp(join(build, 'programs.html'), join(folder, 'programs.html'));
    await writeFile(join(folder, 'variant.js'), script);
    for (const page of ['index.html', 'programs.html']) {
      const text = await readFile(join(folder, page), 'utf8');
      await writeFile(
        join(folder, page),
        text.replace('<head>', '<head><script src="variant.js"></script>'),
      );
    }
  }
  // A long course page, with its exercise in a frame below the fold: the README's frame.
  const readme = await readFile(new URL('../../README.md', import.meta.url), 'utf8');
  const readmeFrame = readme.match(/<iframe[^>]*>\s*<\/iframe>/)[0].replace(/src="[^"]*"/, '');
  const frame =
    '<!doctype html><title>A course page</title><h1>Exercise</h1>' +
    `<p style="height: 150vh">The lesson.</p>${readmeFrame}` +
    '<script>document.querySelector("iframe").src = new URLSearchParams(location.search).get("src");</script>';
  await writeFile(join(site, 'frame.html'), frame);
  return site;
}

const missingModule = 'programs/birthyear.wasm';
const variants = {
  plain: { script: '' },
  ...Object.fromEntries(
    secrets.map((secret) => [
      `secret-${secret}`,
      { script: `Date.now = () => ${secondDrawing(secret) * 1000};` },
    ]),
  ),
  'no-webassembly': { script: 'delete window.WebAssembly;' },
  // A clipboard that keeps what the page writes to it, for the test to read.
  clipboard: {
    script:
      "Object.defineProperty(navigator, 'clipboard', { value: { writeText: async (text) => { window.copiedText = text; } } });",
  },
  // A clipboard that the browser does not let the page write to, as in a frame not allowed it.
  'clipboard-refused': {
    script:
      "Object.defineProperty(navigator, 'clipboard', { value: { writeText: async () => { throw new DOMException('Write permission denied.', 'NotAllowedError'); } } });",
  },
  // A system that prefers a light page, and one that prefers a dark one.
  ...Object.fromEntries(
    ['light', 'dark'].map((scheme) => [
      `${scheme}-scheme`,
      {
        script:
          'const matchMedia = window.matchMedia.bind(window);' +
          `window.matchMedia = (query) => matchMedia(query.includes('prefers-color-scheme') ? (query.includes('${scheme}') ? 'all' : 'not all') : query);`,
      },
    ]),
  ),
  // A browser that prefers French, and Italian before it.
  french: {
    script:
      "Object.defineProperty(navigator, 'languages', { get: () => ['it-IT', 'fr-FR', 'en'] });",
  },
  // A slow network: each download waits until the test calls window.releaseDownloads().
  slow: {
    script:
      'const fetchNow = window.fetch; const held = [];' +
      'window.fetch = (...request) => new Promise((resolve) => held.push(() => resolve(fetchNow(...request))));' +
      'window.releaseDownloads = () => held.splice(0).forEach((release) => release());',
  },
  // The status line's messages, each time one is written, and what the host's policy refused.
  'status-written': {
    script:
      "const text = Object.getOwnPropertyDescriptor(Node.prototype, 'textContent');" +
      'window.statusWritten = []; window.refusals = [];' +
      "Object.defineProperty(Node.prototype, 'textContent', { ...text, set(value) { if (this.id === 'status') { window.statusWritten.push(value); } text.set.call(this, value); } });" +
      "document.addEventListener('securitypolicyviolation', (event) => window.refusals.push(event.effectiveDirective));",
  },
  'missing-module': { script: '', without: [missingModule] },
  'missing-terminal': { script: '', without: ['emulator.js'] },
  // A slow terminal: its script is added to the page only once the test calls
  // window.releaseTerminal().
  'slow-terminal': {
    script:
      'const append = Element.prototype.append; const held = []; let released = false;' +
      "Element.prototype.append = function (...nodes) { if (!released && nodes.some((node) => node.src?.endsWith('emulator.js'))) { held.push(() => append.apply(this, nodes)); } else { append.apply(this, nodes); } };" +
      'window.releaseTerminal = () => { released = true; held.splice(0).forEach((release) => release()); };',
  },
  // Downloads that the page starts are kept for the test to read, not written to disk.
  downloads: {
    script:
      'window.downloads = []; const blobs = new Map(); const address = URL.createObjectURL;' +
      'URL.createObjectURL = (blob) => { const url = address(blob); blobs.set(url, blob); return url; };' +
      'HTMLAnchorElement.prototype.click = function () { window.downloads.push({ name: this.download, blob: blobs.get(this.href) }); };',
  },
};
const site = await makeSite(process.env.PAGE_BUILD, variants);
// The page's host is a strict one: it sends the policy that the README asks of hosts.
const host = await serve(site, 0, { policy: contentSecurityPolicy });
const framer = await serve(site, 0); // another port: another origin
// Hosts whose policies refuse what the page needs: WebAssembly, or the terminal's styles.
const refusing = {
  WebAssembly: await serve(site, 0, {
    policy: contentSecurityPolicy.replace(" 'wasm-unsafe-eval'", ''),
  }),
  "the terminal's styles": await serve(site, 0, {
    policy: contentSecurityPolicy.replace(" 'unsafe-inline'", ''),
  }),
  both: await serve(site, 0, { policy: "default-src 'self'" }),
};
// A host that gives a .wasm file a type of its own, not WebAssembly's.
const untyped = await serve(site, 0, { wasmType: 'application/octet-stream' });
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
// Served, with the terminal's script held back until the test calls for it (terminalReady).
const beforeTheTerminal = { ...places.served, early: true };
after(async () => {
  host.close();
  framer.close();
  untyped.close();
  Object.values(refusing).forEach((server) => server.close());
  await rm(site, { recursive: true, force: true });
});

// ---- Reading the page ----

const state = (tab) => tab.evaluate(() => document.body.dataset.state);
const statusText = (tab) => tab.evaluate(() => document.getElementById('status').textContent);
const status = (tab) => tab.evaluate(() => document.body.dataset.status);

async function settled(tab) {
  await tab.waitFor(() => ['reading', 'ended', 'failed'].includes(document.body.dataset.state));
  return state(tab);
}

// Opens `program` in `place`: once its terminal is ready, or, in a place `early`, with the
// terminal held back until the test calls for it (terminalReady).
async function open(browser, place, program, { variant = 'plain', phone = false } = {}) {
  const address = place.address(place.early ? 'slow-terminal' : variant, `program=${program}`);
  const tab = await browser.open(address, { phone });
  if (place.early) {
    return tab;
  }
  if (place.framed) {
    // A learner scrolls down to the exercise, then to its terminal, and clicks into it before
    // typing. The terminal is brought into view first: a click that has to scroll a cross-origin
    // frame's element into view can land where it was before the scroll, on a program's button.
    await tab.waitFor(() => document.querySelector('iframe') !== null);
    await tab.evaluate(() => document.querySelector('iframe').scrollIntoView());
    await tab.enterFrame();
    await tab.waitFor(() => window.emulator !== undefined);
    const terminalTop = await tab.evaluate(
      () => document.getElementById('terminal').getBoundingClientRect().top,
    );
    await tab.leaveFrame();
    await tab.evaluate((below) => window.scrollBy(0, below), terminalTop);
    await tab.enterFrame();
    await tab.click('#terminal');
  }
  await tab.waitFor(() => window.emulator !== undefined);
  return tab;
}

// The terminal, released where it was held back, ready.
async function terminalReady(tab) {
  await tab.evaluate(() => window.releaseTerminal?.());
  await tab.waitFor(() => window.emulator !== undefined);
}

async function typeLine(tab, text) {
  await tab.type(text);
  await tab.press('Enter');
}

// Runs `typing` where the program waits, then waits until the program has taken what was typed:
// it runs, waits again, or has ended.
async function taken(tab, typing) {
  const waits = await tab.evaluate(() => document.body.dataset.waits);
  await typing();
  await tab.waitFor(
    (before) => document.body.dataset.waits !== before || document.body.dataset.state !== 'reading',
    waits,
  );
}
const answer = (tab, text) => taken(tab, () => typeLine(tab, text));

// Text entered with no key press, as an on-screen keyboard, dictation or an input method enters
// it into the focused field.
function enterText(tab, text) {
  return tab.evaluate((words) => document.execCommand('insertText', false, words), text);
}

// Plays a keyboard's recorded `events` on the focused field: the terminal's, or the page's field in
// its place before it is ready. A script's events have no default action, so this does what the
// browser does by default: an input event edits the field's value before it is dispatched, unless
// a listener prevented the key or the beforeinput it comes from.
// Each key and each composition comes in a task of its own, as a keyboard's do, so that what the
// page leaves to a later task runs between them.
async function playKeyboard(events) {
  const nextTask = () => new Promise((resolve) => setTimeout(resolve));
  const field = document.activeElement;
  let prevented = false;
  let composition = null; // { start, length } of the text an input method composes
  const replace = (start, end, data) => {
    field.value = field.value.slice(0, start) + data + field.value.slice(end);
    field.setSelectionRange(start + data.length, start + data.length);
  };
  const before = () => field.value.slice(0, field.selectionStart);
  const edits = {
    insertText: ({ data }) => replace(field.selectionStart, field.selectionEnd, data),
    insertLineBreak: () => replace(field.selectionStart, field.selectionEnd, '\n'),
    insertCompositionText: ({ data }) => {
      composition ??= { start: field.selectionStart, length: 0 };
      replace(composition.start, composition.start + composition.length, data);
      composition.length = data.length;
    },
    insertReplacementText: ({ data, replaces }) => {
      const start = before().lastIndexOf(replaces);
      replace(start, start + replaces.length, data);
    },
    deleteContentBackward: () => {
      const erased = [...before()].at(-1) ?? '';
      replace(field.selectionStart - erased.length, field.selectionStart, '');
    },
    deleteWordBackward: () =>
      replace(before().replace(/\S*\s*$/u, '').length, field.selectionStart, ''),
  };
  const keyEvent = (type, { keyCode, charCode = 0, ...init }) => {
    const event = new KeyboardEvent(type, { ...init, bubbles: true, cancelable: true });
    const legacy = { keyCode, which: keyCode, charCode };
    Object.entries(legacy).forEach(([name, value]) =>
      Object.defineProperty(event, name, { value }),
    );
    return event;
  };
  let previous = null;
  for (const [type, init] of events) {
    if (type === 'keydown' || (type === 'compositionstart' && previous !== 'keydown')) {
      await nextTask();
    }
    previous = type;
    if (type.startsWith('key')) {
      if (type !== 'keypress' || !prevented) {
        // A key whose keydown was prevented has no keypress.
        prevented = !field.dispatchEvent(keyEvent(type, init)) && type !== 'keyup';
      }
    } else if (type.startsWith('composition')) {
      if (type === 'compositionstart') {
        composition = { start: field.selectionStart, length: 0 };
      }
      field.dispatchEvent(new CompositionEvent(type, { ...init, bubbles: true }));
      if (type === 'compositionend') {
        composition = null;
      }
    } else if (!prevented) {
      if (type === 'input') {
        edits[init.inputType](init);
      }
      const cancelable = type === 'beforeinput' && init.inputType !== 'insertCompositionText';
      prevented = !field.dispatchEvent(
        new InputEvent(type, { ...init, bubbles: true, cancelable }),
      );
    }
  }
}

// Waits until the terminal has drawn all that was written to it: a write's callback comes once
// the writes before it are drawn. Before it is ready, the page shows what is written at once.
function drawn(tab) {
  return tab.evaluate(
    () =>
      new Promise((resolve) => {
        if (window.emulator === undefined) {
          resolve();
        } else {
          window.emulator.write('', resolve);
        }
      }),
  );
}

// The column of the cursor: the terminal's, or, before it is ready, that of the end of the page's
// plain text, after which it draws it.
function cursorColumn(tab) {
  return tab.evaluate(
    () =>
      window.emulator?.buffer.active.cursorX ??
      [...document.querySelector('.early-screen').textContent.split('\n').at(-1)].length,
  );
}

// A paste into the terminal, as the terminal takes the browser's paste of Ctrl-V or a phone's menu;
// before it is ready, a paste event on the focused field, with the text that Firefox leaves out of
// the clipboard data a script gives it.
function paste(tab, text) {
  return tab.evaluate((pasted) => {
    if (window.emulator !== undefined) {
      window.emulator.paste(pasted);
      return;
    }
    const clipboardData = new DataTransfer();
    clipboardData.setData('text/plain', pasted);
    const event = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
    Object.defineProperty(event, 'clipboardData', { value: clipboardData }); // Firefox's is empty
    document.activeElement.dispatchEvent(event);
  }, text);
}

// Waits for the program to end, and checks its status and last line on the terminal: in red when
// it is an error line, which comes on standard error.
async function expectEnd(tab, exitStatus, lastLine) {
  await tab.waitFor(() => document.body.dataset.state === 'ended');
  await terminalReady(tab);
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

// Plays `session`'s dialogue: at each read, the screen must show all that came before, and the
// line is typed; at the end, the screen and the exit status must be the session's. Then
// `afterwards` runs on the tab.
async function playSession(browser, place, session, { phone = false, variant, afterwards } = {}) {
  variant ??= session.secret === undefined ? 'plain' : `secret-${session.secret}`;
  const tab = await open(browser, place, session.program, { variant, phone });
  const where = (what) => `${session.source}, ${what}`;
  try {
    let transcript = '';
    for (const { shown, typed } of session.steps) {
      transcript += shown;
      assert.equal(await settled(tab), 'reading', where(`before ${JSON.stringify(typed)}`));
      assert.deepEqual(await screen(tab), asShown(transcript), where('the screen'));
      await answer(tab, typed.trimEnd());
      transcript += typed;
    }
    assert.equal(await settled(tab), 'ended', where('at its end'));
    assert.deepEqual(
      { screen: await screen(tab), status: await status(tab) },
      {
        screen: asShown(transcript + session.ending + session.error),
        status: String(session.status),
      },
      where('at its end'),
    );
    await afterwards?.(tab);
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
    for (const session of sessions) {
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
  controlKeys(browser, place);
}

// The keys that control a program, and text that reaches it without them.
function controlKeys(browser, place) {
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
      await tab.type(birthyear.age);
      await tab.press('Control+D');
      await tab.press('Control+D');
      // As a terminal shows it: no line end typed.
      await expectEnd(tab, 0, birthyear.age + birthyear.answer);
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
      // All at once, each number on a line of its own and a line more, so that lines wait while
      // the program takes the first.
      const lines = [...typedFirst('swapper').split(' '), '9'];
      await paste(tab, `${lines.join('\n')}\n`);
      const answers = asShown(sample('swapper').ending).lines;
      await expectEnd(tab, 0, answers.at(-1));
      assert.deepEqual((await screen(tab)).lines.slice(1), [...lines, ...answers]);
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

// Line editing and focus, as a terminal has them, and as the page has them before it is ready.
function keys(browser, place) {
  test(
    'Tab is white space to the program',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.type('2');
      await tab.press('Tab');
      await typeLine(tab, '0');
      await expectEnd(tab, 0, expected.birthyearAnswerToTwo);
    }),
  );
  test(
    'Backspace, Ctrl-U, Ctrl-Backspace and Alt-Backspace edit the line; Backspace on an empty line erases nothing',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.press('Backspace');
      await tab.type('99 ');
      await tab.press('Control+U');
      await tab.type('vingt 399');
      await tab.press('Backspace');
      await tab.press('Control+Backspace');
      await tab.press('Alt+Backspace');
      await typeLine(tab, birthyear.age);
      await expectEnd(tab, 0, birthyear.answer);
      assert.deepEqual((await screen(tab)).lines, [
        birthyear.prompt,
        birthyear.age,
        birthyear.answer,
      ]);
    }),
  );
  test(
    'Backspace erases what the terminal drew of each character, however wide',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.type(birthyear.age);
      const emoji = ['👨\u200d👩\u200d👧', '🇫🇷', '👍🏽', '❤\ufe0f\u200d🔥'];
      for (const character of [
        '😀',
        '©',
        '™',
        '❤',
        '❤\ufe0f',
        '☀',
        '↔',
        '‼',
        '漢',
        'e\u0301',
        ...emoji,
      ]) {
        await enterText(tab, character);
        await tab.press('Backspace');
        await drawn(tab);
        const shown = {
          line: (await screen(tab)).lines.at(-1),
          column: await cursorColumn(tab),
        };
        const wanted = { line: birthyear.age, column: birthyear.age.length };
        assert.deepEqual(shown, wanted, `after ${JSON.stringify(character)}`);
      }
      await tab.press('Enter');
      await expectEnd(tab, 0, birthyear.answer);
    }),
  );
  test("what a phone's keyboard enters reaches the program once, as entered", async () => {
    // What birthyear answers each line that its README sessions type.
    const answers = new Map(
      sessions
        .filter(({ program }) => program === 'birthyear')
        .map(({ steps, ending, error, status }) => [
          steps[0].typed.trimEnd(),
          { status: String(status), last: shownLine(ending + error) },
        ]),
    );
    for (const { keyboard, line, events } of keyboards) {
      const tab = await open(browser(), place, 'birthyear');
      try {
        await settled(tab);
        await tab.evaluate(playKeyboard, events);
        // The line ends the program; if it never comes, the screen says what came instead.
        await tab.waitFor(() => document.body.dataset.state === 'ended').catch(() => {});
        const { lines } = await screen(tab);
        assert.deepEqual(
          { status: await status(tab), lines },
          {
            status: answers.get(line).status,
            lines: [birthyear.prompt, line, answers.get(line).last],
          },
          keyboard,
        );
      } finally {
        await tab.close();
      }
    }
  });
  test(
    'a line longer than any buffer of the program reaches it whole',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await paste(tab, `${'0'.repeat(70000)}${birthyear.age}\n`);
      await expectEnd(tab, 0, birthyear.answer);
    }),
  );
  test(
    'Escape, then Tab, moves the focus out of the terminal',
    withProgram(browser, place, 'birthyear', async (tab) => {
      const inTerminal = () => document.activeElement.closest('#terminal') !== null;
      assert.ok(await tab.evaluate(inTerminal));
      await tab.press('Escape');
      await tab.press('Tab');
      assert.ok(!(await tab.evaluate(inTerminal)));
    }),
  );
  if (place.early) {
    return; // what follows selects on the terminal's screen, or is not typed
  }
  test(
    'Ctrl-C over a selection copies it and the program goes on; without one, it stops the program',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.evaluate(() => {
        document.addEventListener('copy', () => (window.copies = (window.copies ?? 0) + 1));
        window.emulator.selectAll();
      });
      await tab.press('Control+C');
      assert.deepEqual(await tab.evaluate(() => [window.copies, document.body.dataset.state]), [
        1,
        'reading',
      ]);
      await tab.evaluate(() => window.emulator.clearSelection());
      await tab.press('Control+C');
      await tab.waitFor(() => document.body.dataset.state === 'ended');
      assert.equal(await status(tab), '130');
    }),
  );
  test(
    'the help names no key that a browser keeps for itself',
    withProgram(browser, place, 'birthyear', async (tab) => {
      const help = await tab.evaluate(
        () => document.querySelector('[data-text="help"]').textContent,
      );
      assert.doesNotMatch(help, /Ctrl-W|Ctrl-T|Ctrl-N/);
    }),
  );
  test(
    'leaving the page asks first while a program waits, and not once it has ended',
    withProgram(browser, place, 'birthyear', async (tab) => {
      const leavingIsStopped = () =>
        !window.dispatchEvent(new Event('beforeunload', { cancelable: true }));
      assert.equal(await tab.evaluate(leavingIsStopped), true);
      await typeLine(tab, birthyear.age);
      await tab.waitFor(() => document.body.dataset.state === 'ended');
      assert.equal(await tab.evaluate(leavingIsStopped), false);
    }),
  );
}

// What a learner would see go wrong.
function faults(browser, place, engine) {
  test('the PRINTF_EXPONENT_DIGITS field sets the exponent width of the next run', async () => {
    const tab = await open(browser(), place, 'twopoints');
    try {
      for (const [digits, distance] of [
        ['', expected.twopointsFarDistance],
        ['2', expected.twopointsFarDistanceTwoDigits],
      ]) {
        await settled(tab);
        await tab.evaluate(
          (value) => (document.getElementById('exponent-digits').value = value),
          digits,
        );
        await tab.click('nav button[data-program="twopoints"]');
        await settled(tab);
        await typeLine(tab, expected.twopointsFarApart);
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
      await typeLine(tab, birthyear.age);
      await expectEnd(tab, 0, birthyear.answer);
      await tab.click('#again');
      await settled(tab);
      assert.deepEqual(await screen(tab), { lines: [birthyear.prompt], unfinished: false });
    }),
  );
  test('?lang= or the browser chooses French or English, and the page says which it speaks', async () => {
    for (const [variant, query, language, again] of [
      ['plain', 'lang=fr', 'fr', 'Relancer'],
      ['plain', 'lang=FR', 'fr', 'Relancer'],
      ['plain', 'lang=fr-FR', 'fr', 'Relancer'],
      ['plain', 'lang=en', 'en', 'Run again'],
      ['french', 'lang=constructor', 'fr', 'Relancer'],
      ['french', '', 'fr', 'Relancer'],
      ['french', 'lang=en', 'en', 'Run again'],
    ]) {
      const tab = await browser().open(place.address(variant, query));
      try {
        await tab.waitFor(() => document.body.dataset.state === 'idle');
        const shown = await tab.evaluate(() => ({
          lang: document.documentElement.lang,
          again: document.getElementById('again').textContent,
          state: document.body.dataset.state,
        }));
        assert.deepEqual(shown, { lang: language, again, state: 'idle' }, `${variant} ?${query}`);
      } finally {
        await tab.close();
      }
    }
  });
  // What the Copy control copied, after a click.
  async function copied(tab) {
    await tab.evaluate(() => delete window.copiedText);
    await tab.click('#copy-session');
    await tab.waitFor(() => window.copiedText !== undefined);
    return tab.evaluate(() => window.copiedText);
  }
  test(
    'a control copies the whole run as the program met it, not the blanks that erasing left',
    withProgram(
      browser,
      place,
      'birthyear',
      async (tab) => {
        await tab.type(`${birthyear.age}x`);
        await tab.press('Backspace');
        await tab.press('Enter');
        await tab.waitFor(() => document.body.dataset.state === 'ended');
        assert.equal(
          await copied(tab),
          [birthyear.prompt, birthyear.age, birthyear.answer].join('\n'),
        );
      },
      { variant: 'clipboard' },
    ),
  );
  test(
    'where the browser refuses the clipboard, the session is shown selected until the next run, and the page says to copy it',
    withProgram(
      browser,
      place,
      'birthyear',
      async (tab) => {
        await typeLine(tab, birthyear.age);
        await tab.waitFor(() => document.body.dataset.state === 'ended');
        await tab.click('#copy-session');
        const offered = await tab.evaluate(() => {
          const field = document.getElementById('session-text');
          return {
            shown: !field.hidden && field.offsetHeight > 0,
            focused: document.activeElement === field,
            selected: field.value.slice(field.selectionStart, field.selectionEnd),
            said: document.getElementById('session-said').textContent,
          };
        });
        assert.deepEqual(offered, {
          shown: true,
          focused: true,
          selected: [birthyear.prompt, birthyear.age, birthyear.answer].join('\n'),
          said:
            'The browser did not let the page copy: the session is selected below; copy it with ' +
            "Ctrl+C (⌘+C on a Mac) or the browser's menu.",
        });
        // A new run makes that text stale: it goes.
        await tab.click('#again');
        await settled(tab);
        assert.equal(
          await tab.evaluate(() => document.getElementById('session-text').hidden),
          true,
        );
      },
      { variant: 'clipboard-refused' },
    ),
  );
  test(
    'a control copies the whole run, beyond what the screen keeps',
    withProgram(
      browser,
      place,
      'guessing',
      async (tab) => {
        // 101 is always too big; then every secret is tried in turn.
        const secrets = Array.from({ length: 101 }, (_, secret) => secret);
        await paste(tab, `${[...Array(1500).fill(101), ...secrets].join('\n')}\n`);
        await tab.waitFor(() => document.body.dataset.state === 'ended');
        const lines = (await copied(tab)).split('\n');
        assert.deepEqual(
          { first: lines[0], tooBig: lines.filter((line) => line === '101').length },
          { first: shownLine(sample('guessing').steps[0].shown), tooBig: 1500 },
        );
      },
      { variant: 'clipboard' },
    ),
  );
  test("the programs' French is marked French, the terminal's field speaks the page's language", async () => {
    const tab = await browser().open(place.address('plain', 'program=birthyear&lang=en'));
    try {
      await tab.waitFor(() => window.emulator !== undefined);
      const marked = await tab.evaluate(() => ({
        screen: document.querySelector('.xterm-accessibility-tree').lang,
        spoken: document.getElementById('spoken').lang,
        field: window.emulator.textarea.getAttribute('aria-label'),
        // iOS zooms into a field whose text is smaller than 16 px.
        fieldSize: parseFloat(getComputedStyle(window.emulator.textarea).fontSize) >= 16,
      }));
      assert.deepEqual(marked, {
        screen: 'fr',
        spoken: 'fr',
        field: 'Terminal input',
        fieldSize: true,
      });
    } finally {
      await tab.close();
    }
  });
  test(
    "the tab's title names the program",
    withProgram(browser, place, 'minmax', async (tab) => {
      assert.match(await tab.evaluate(() => document.title), /^minmax /);
    }),
  );
  test('the terminal follows a light or dark system, each colour readable at 4.5:1 or more', async () => {
    const backgrounds = [];
    for (const scheme of ['light', 'dark']) {
      const tab = await open(browser(), place, 'birthyear', { variant: `${scheme}-scheme` });
      try {
        await settled(tab);
        const { red, foreground, background } = await tab.evaluate(
          () => window.emulator.options.theme,
        );
        for (const colour of [red, foreground]) {
          assert.ok(contrast(colour, background) >= 4.5, `${scheme}: ${colour} on ${background}`);
        }
        backgrounds.push(background);
      } finally {
        await tab.close();
      }
    }
    assert.notEqual(backgrounds[0], backgrounds[1]);
  });
  test(
    "a control makes the terminal's text larger, and the terminal fits it",
    withProgram(browser, place, 'birthyear', async (tab) => {
      const measure = () => ({
        size: window.emulator.options.fontSize,
        columns: window.emulator.cols,
        pressed: document.getElementById('larger-text').getAttribute('aria-pressed'),
      });
      const before = await tab.evaluate(measure);
      await tab.click('#larger-text');
      const after = await tab.evaluate(measure);
      assert.ok(after.size > before.size && after.columns < before.columns);
      assert.deepEqual([before.pressed, after.pressed], ['false', 'true']);
      // The keys are the program's again: a line typed now is its, not a press of the control.
      await typeLine(tab, birthyear.age);
      await expectEnd(tab, 0, birthyear.answer);
      assert.equal((await tab.evaluate(measure)).pressed, 'true');
    }),
  );
  test('a browser without WebAssembly is told so', async () => {
    const tab = await browser().open(place.address('no-webassembly', 'program=birthyear'));
    try {
      await tab.waitFor(() => document.body.dataset.state === 'failed');
      assert.match(await statusText(tab), /WebAssembly/);
    } finally {
      await tab.close();
    }
  });
  test('a failed download is said, nothing typed then reaches or stops anything, and Run again tries again', async () => {
    const tab = await open(browser(), place, 'birthyear', { variant: 'missing-module' });
    try {
      assert.equal(await settled(tab), 'failed');
      const said = await statusText(tab);
      assert.match(said, /birthyear/);
      await tab.type('abc');
      await tab.press('Control+C');
      assert.deepEqual(
        { screen: await screen(tab), state: await state(tab), said: await statusText(tab) },
        { screen: { lines: [], unfinished: false }, state: 'failed', said },
      );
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
  for (const [refused, server] of Object.entries(refusing)) {
    test(`a host whose policy refuses ${refused} is told once all that it must allow`, async () => {
      const tab = await browser().open(
        `http://127.0.0.1:${port(server)}/status-written/?program=birthyear`,
      );
      try {
        await tab.waitFor(() => document.body.dataset.state === 'failed');
        // The terminal, loaded once the page shows where it stands, writes its styles: each
        // is refused where the policy refuses them.
        await tab.waitFor(() => window.emulator !== undefined);
        if (refused !== 'WebAssembly') {
          await tab.waitFor(
            () => window.refusals.filter((what) => what.startsWith('style-src')).length > 1,
          );
        }
        const said = await tab.evaluate(() => window.statusWritten);
        const told = said.filter((message) => message.includes('Content-Security-Policy'));
        assert.deepEqual(told, [
          "The host's Content-Security-Policy refuses what the page needs: it must allow " +
            "'wasm-unsafe-eval' in script-src and 'unsafe-inline' in style-src.",
        ]);
        assert.equal(said.at(-1), told[0]);
      } finally {
        await tab.close();
      }
    });
  }
  test("the one-file page, whose script is inline, says why it cannot run under the README's policy", async () => {
    const tab = await browser().open(
      served('plain', 'program=birthyear').replace('/?', '/programs.html?'),
    );
    try {
      await tab.waitFor(() => document.readyState === 'complete');
      assert.match(await statusText(tab), /could not run its script.*Content-Security-Policy/s);
    } finally {
      await tab.close();
    }
  });
  test("a host that gives a program another type than WebAssembly's runs it all the same", async () => {
    const tab = await browser().open(`http://127.0.0.1:${port(untyped)}/plain/?program=birthyear`);
    try {
      await tab.waitFor(() => window.emulator !== undefined);
      assert.equal(await settled(tab), 'reading');
      await typeLine(tab, birthyear.age);
      await expectEnd(tab, 0, birthyear.answer);
    } finally {
      await tab.close();
    }
  });
  test('a terminal that cannot be loaded is said, and the program stops', async () => {
    const tab = await browser().open(served('missing-terminal', 'program=birthyear'));
    try {
      await tab.waitFor(() => document.body.dataset.state === 'failed');
      assert.match(await statusText(tab), /terminal could not be loaded/);
    } finally {
      await tab.close();
    }
  });
  test("the folder's page opened from disk says to open the one file", async () => {
    const tab = await browser().open(
      `file://${join(site, 'plain', 'index.html')}?program=birthyear`,
    );
    try {
      await tab.waitFor(() => document.body.dataset.state === 'failed');
      assert.match(await statusText(tab), /programs\.html/);
    } finally {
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
    // The terminal comes once the page first shows where it stands: the program's prompt.
    const tab = await browser().open(place.address('slow', 'program=birthyear'));
    try {
      const releaseDownloads = () => tab.evaluate(() => window.releaseDownloads());
      assert.equal(await state(tab), 'loading');
      assert.match(await statusText(tab), /birthyear/);
      await typeLine(tab, birthyear.age);
      await releaseDownloads();
      await tab.waitFor(() => window.emulator !== undefined);
      await expectEnd(tab, 0, birthyear.answer);
      await tab.click('nav button[data-program="minmax"]');
      await tab.click('nav button[data-program="swapper"]');
      await releaseDownloads(); // both arrive, in either order
      await settled(tab);
      assert.equal(await tab.evaluate(() => document.body.dataset.program), 'swapper');
      assert.deepEqual(await screen(tab), asShown(sample('swapper').steps[0].shown));
    } finally {
      await tab.close();
    }
  });
  test('the first prompt shows before the terminal is ready, which then shows it in its place, and takes over the line being typed', async () => {
    const tab = await browser().open(place.address('slow-terminal', 'program=birthyear'));
    try {
      await tab.waitFor(() => document.body.dataset.state === 'reading');
      // Where the first line of text is drawn.
      const firstLine = (selector) =>
        tab.evaluate((chosen) => {
          const { top, left } = document.querySelector(chosen).getBoundingClientRect();
          return { top: Math.round(top), left: Math.round(left) };
        }, selector);
      const early = await tab.evaluate(() => {
        const text = document.querySelector('.early-screen');
        const field = document.querySelector('.early-field');
        const cursor = getComputedStyle(text, '::after');
        return {
          text: text.textContent,
          focused: document.activeElement === field,
          cursor:
            cursor.display !== 'none' && cursor.backgroundColor === getComputedStyle(text).color,
        };
      });
      assert.deepEqual(early, {
        text: sample('birthyear').steps[0].shown,
        focused: true,
        cursor: true, // a block in the text's colour
      });
      const earlyLine = await firstLine('.early-screen');
      // A word typed before the terminal is ready, erased after it: the line goes over whole.
      await tab.type('vingt');
      await terminalReady(tab);
      await tab.press('Control+Backspace');
      await typeLine(tab, birthyear.age);
      await expectEnd(tab, 0, birthyear.answer);
      assert.equal(await tab.evaluate(() => document.querySelector('.early-screen')), null);
      assert.deepEqual(await firstLine('.xterm-rows'), earlyLine);
      assert.deepEqual(
        await screen(tab),
        asShown(`${birthyear.prompt}\n${birthyear.age}\n${birthyear.answer}`),
      );
    } finally {
      await tab.close();
    }
  });
  test(
    'a program chosen during a flood of output starts on a clean screen',
    withProgram(browser, place, 'guessing', async (tab) => {
      // guessing refuses every line, then ends at the end of input, its exit behind its output.
      await paste(tab, `${'abc\n'.repeat(20000)}\x04`);
      await tab.click('nav button[data-program="birthyear"]'); // asks, as lines were given
      await tab.click('nav button[data-program="birthyear"]');
      await tab.waitFor(() => document.body.dataset.state === 'reading');
      assert.deepEqual(await screen(tab), { lines: [birthyear.prompt], unfinished: false });
    }),
  );
  test(
    'Ctrl-C during a long paste stops the program at once: the rest is dropped, ^C shows last',
    withProgram(browser, place, 'guessing', async (tab) => {
      // guessing refuses every line, and would go on for seconds if the paste held the page.
      await paste(tab, 'abc\n'.repeat(200000));
      await tab.press('Control+C');
      await tab.waitFor(() => document.body.dataset.state === 'ended');
      // What was written before the end, all drawn.
      await tab.evaluate(() => new Promise((resolve) => window.emulator.write('', resolve)));
      assert.deepEqual(
        { status: await status(tab), last: (await screen(tab)).lines.findLast((text) => text) },
        { status: '130', last: '^C' },
      );
    }),
  );
  test(
    'each line the program writes is said once, as it shows, without the echo of the typing',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await tab.type(birthyear.age);
      // In the page: when the answer reaches the page's log region, and when it shows.
      await tab.evaluate((answer) => {
        const region = document.getElementById('spoken');
        new MutationObserver(() => {
          if (region.textContent.includes(answer)) {
            window.saidAt ??= performance.now();
          }
        }).observe(region, { childList: true, subtree: true, characterData: true });
      }, birthyear.answer);
      await markWhenShown(tab, birthyear.answer);
      await tab.press('Enter');
      await tab.waitFor(() => window.shownAt !== undefined && window.saidAt !== undefined);
      const lateness = await tab.evaluate(() => window.saidAt - window.shownAt);
      assert.ok(lateness <= 150, `said ${lateness} ms after it showed`);
      const said = await tab.evaluate(() =>
        Array.from(document.getElementById('spoken').children, (line) => line.textContent),
      );
      assert.deepEqual(said, [birthyear.prompt, birthyear.answer]);
    }),
  );
  test(
    'Stop stops a program that waits, as Ctrl-C does, for a phone that has no Ctrl key',
    withProgram(browser, place, 'guessing', async (tab) => {
      const enabled = () => ({
        stop: !document.getElementById('stop').disabled,
        again: !document.getElementById('again').disabled,
      });
      assert.deepEqual(await tab.evaluate(enabled), { stop: true, again: false });
      await tab.click('#stop');
      await tab.waitFor(() => document.body.dataset.state === 'ended');
      assert.deepEqual(
        { status: await status(tab), ...(await tab.evaluate(enabled)) },
        { status: '130', stop: false, again: true },
      );
    }),
  );
  test(
    'another program chosen during a run that was given a line starts only once chosen again',
    withProgram(browser, place, 'guessing', async (tab) => {
      const where = () => ({
        program: document.body.dataset.program,
        state: document.body.dataset.state,
      });
      await taken(tab, () => typeLine(tab, '101'));
      await tab.click('nav button[data-program="birthyear"]');
      assert.deepEqual(await tab.evaluate(where), { program: 'guessing', state: 'reading' });
      assert.match(await statusText(tab), /guessing.*birthyear/);
      await tab.click('nav button[data-program="birthyear"]');
      await tab.waitFor(() => document.body.dataset.state === 'reading');
      assert.deepEqual(await tab.evaluate(where), { program: 'birthyear', state: 'reading' });
    }),
  );
  test(
    'the status line stays as it is while the program answers line after line',
    withProgram(browser, place, 'minmax', async (tab) => {
      const waiting = await tab.evaluate(() => document.getElementById('status').textContent);
      await tab.evaluate(() => {
        window.statusChanges = 0;
        new MutationObserver(() => (window.statusChanges += 1)).observe(
          document.getElementById('status'),
          { childList: true, subtree: true, characterData: true },
        );
      });
      for (const number of [3, 1, 4]) {
        await taken(tab, () => typeLine(tab, String(number)));
      }
      assert.deepEqual(
        await tab.evaluate(() => ({
          changes: window.statusChanges,
          status: document.getElementById('status').textContent,
        })),
        { changes: 0, status: waiting },
      );
    }),
  );
  test(
    'Tab reaches every control in order',
    withProgram(browser, place, 'birthyear', async (tab) => {
      await typeLine(tab, birthyear.age);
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
      for (let i = 1; i < programs.length + 7; i += 1) {
        if (reached.at(-1) === 'terminal') {
          await tab.press('Escape');
        }
        await tab.press('Tab');
        reached.push(await tab.evaluate(focused));
      }
      assert.deepEqual(reached, [
        ...programs,
        'terminal',
        'again',
        'copy-session',
        'save-text',
        'save-sessions',
        'larger-text',
        'exponent-digits',
      ]);
    }),
  );
  test(
    'a program waiting for a line costs no more CPU than one that has ended',
    withProgram(browser, place, 'birthyear', async (tab) => {
      // The least that the browser spends in any of several windows: a busy machine's bursts
      // fall in some of them, a spinning program's cost in every one.
      const span = 400;
      await quiet(process.pid);
      const waiting = await leastCpu(process.pid, span);
      await typeLine(tab, birthyear.age);
      await tab.waitFor(() => document.body.dataset.state === 'ended');
      const ended = await leastCpu(process.pid, span);
      // A spinning program would add the whole of a core.
      assert.ok(
        waiting < ended + span / 4,
        `${engine.name} spent at least ${waiting} ms of CPU in each ${span} ms waiting, ` +
          `${ended} ms once ended`,
      );
    }),
  );
}

// In a course page's frame: the page moves nothing and takes no focus until the learner clicks.
function guest(browser) {
  test('a program opened in a frame below the fold gets its terminal, and leaves its host alone until the learner clicks', async () => {
    const place = places['in a cross-origin frame'];
    const tab = await browser().open(place.address('plain', 'program=birthyear'));
    try {
      await tab.enterFrame();
      await tab.waitFor(() => document.body.dataset.state === 'reading');
      // Out of view, where a browser may draw no frame at all.
      await tab.waitFor(() => window.emulator !== undefined);
      const focused = await tab.evaluate(() => document.activeElement !== document.body);
      await tab.leaveFrame();
      const scrolled = await tab.evaluate(() => window.scrollY);
      assert.deepEqual({ focused, scrolled }, { focused: false, scrolled: 0 });
    } finally {
      await tab.close();
    }
  });
  test("the README's frame holds the whole page, with what Copy needs", async () => {
    const place = places['in a cross-origin frame'];
    const tab = await browser().open(place.address('plain', 'program=guessing'));
    try {
      await tab.waitFor(() => document.querySelector('iframe') !== null);
      const allowed = await tab.evaluate(() => document.querySelector('iframe').allow);
      await tab.enterFrame();
      await tab.waitFor(() => document.body.dataset.state === 'reading');
      const fits = await tab.evaluate(() => ({
        width: window.innerWidth,
        page: document.documentElement.scrollHeight,
        frame: window.innerHeight,
      }));
      assert.equal(allowed, 'clipboard-write');
      assert.ok(fits.width < 770 || fits.page <= fits.frame, JSON.stringify(fits));
    } finally {
      await tab.close();
    }
  });
}

// Clicks `button` and answers the file it downloads, { name, text } or null, and what the page
// says of it.
async function download(tab, button) {
  await tab.evaluate(() => (window.downloads.length = 0));
  await tab.click(button);
  return tab.evaluate(async () => ({
    file: await Promise.all(
      window.downloads.map(async ({ name, blob }) => ({ name, text: await blob.text() })),
    ).then((files) => files[0] ?? null),
    said: document.getElementById('session-said').textContent,
  }));
}

// What the checker (./check) says of `program` played against the sessions of the JSON `text`.
function checked(text, program) {
  const file = join(site, `${program}-sessions.json`);
  return writeFile(file, text).then(() => {
    const command = [
      process.env.CHECKER,
      '--sessions',
      file,
      join(process.env.HOST_PROGRAMS, program),
    ];
    try {
      return {
        status: 0,
        out: execFileSync(command[0], command.slice(1), { encoding: 'utf8', env: {} }),
      };
    } catch (error) {
      return { status: error.status, out: error.stdout };
    }
  });
}

// Saving a session: as text, what the program met, in its order; as JSON, the sessions that
// ./check plays, which are the README's dialogues when the README's sessions are played.
function saving(browser, place) {
  test('a session is saved as its text, and as JSON that ./check plays against the program', async () => {
    // A letter beyond ASCII, many steps, an error line.
    const played = [
      sample('swapper'),
      sample('minmax'),
      sessions.find(({ error }) => error !== ''),
    ];
    for (const session of played) {
      await playSession(browser(), place, session, {
        variant: 'downloads',
        afterwards: async (tab) => {
          const { program, steps, ending, error, status } = session;
          const text = await download(tab, '#save-text');
          assert.deepEqual(text.file, {
            name: `${program}-session.txt`,
            text: steps.map(({ shown, typed }) => shown + typed).join('') + ending + error,
          });
          assert.ok(text.said.includes(text.file.name), text.said);
          const { file } = await download(tab, '#save-sessions');
          assert.equal(file.name, `${program}-session.json`);
          const [saved] = JSON.parse(file.text).sessions;
          assert.match(saved.source, /^page \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC$/);
          assert.deepEqual(
            { ...saved, source: session.source },
            { program, source: session.source, environment: {}, steps, ending, error, status },
          );
          assert.deepEqual(await checked(file.text, program), {
            status: 0,
            out: `passed  ${saved.source}\n1 of 1 sessions passed\n`,
          });
        },
      });
    }
  });
  test(
    'a game of guessing is saved as text, and not for ./check, which plays games against the secret, which is said',
    withProgram(
      browser,
      place,
      'guessing',
      async (tab) => {
        await typeLine(tab, '50');
        const text = await download(tab, '#save-text');
        assert.notEqual(text.file, null);
        const sessions = await download(tab, '#save-sessions');
        assert.deepEqual(sessions, {
          file: null,
          said:
            'A session of guessing is not saved for ./check: it was won against a secret that ' +
            "no other program draws (./check guessing <command> plays games against the program's own).",
        });
      },
      { variant: 'downloads' },
    ),
  );
  test(
    'a run that Ctrl-C stopped is saved as text, and not for ./check, which is said',
    withProgram(
      browser,
      place,
      'birthyear',
      async (tab) => {
        await tab.press('Control+C');
        await tab.waitFor(() => document.body.dataset.state === 'ended');
        const text = await download(tab, '#save-text');
        assert.equal(text.file.text, birthyear.prompt + '\n');
        const sessions = await download(tab, '#save-sessions');
        assert.equal(sessions.file, null);
        assert.ok(sessions.said !== '' && sessions.said !== text.said, sessions.said);
      },
      { variant: 'downloads' },
    ),
  );
}

// A phone: 390 px wide, touch, an on-screen keyboard.
function phone(browser, place) {
  if (!place.early) {
    test('each README session plays on a phone', async () => {
      for (const session of sessions) {
        await playSession(browser(), place, session, { phone: true });
      }
    });
  }
  test(
    'on a phone, the terminal fits, sits in the upper half, and a tap opens the keyboard',
    withProgram(
      browser,
      place,
      'guessing',
      async (tab) => {
        await tab.evaluate(() => document.activeElement.blur());
        await tab.tap('#terminal');
        const layout = await tab.evaluate(() => {
          const terminal = document.getElementById('terminal').getBoundingClientRect();
          return {
            sideways: document.documentElement.scrollWidth > window.innerWidth,
            upperHalf: terminal.top > -1 && terminal.bottom <= window.innerHeight / 2, // to a pixel
            focused: document.activeElement.matches('#terminal textarea'),
          };
        });
        assert.deepEqual(layout, { sideways: false, upperHalf: true, focused: true });
        await taken(tab, async () => {
          await enterText(tab, 'abc');
          await tab.press('Enter');
        });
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
    describe('keys before the terminal is ready', () => {
      controlKeys(browser, beforeTheTerminal);
      keys(browser, beforeTheTerminal);
    });
    describe('saving', () => saving(browser, places.served));
    describe('faults', () => faults(browser, places.served, engine));
    describe('a guest in a course page', () => guest(browser));
    if (engine.name === 'Chromium') {
      describe('a phone', () => phone(browser, places.served));
      describe('a phone, before the terminal is ready', () => phone(browser, beforeTheTerminal));
    }
  });
}
