// The three browser engines, from Debian, each driven the way it can be, behind one small
// interface for the browser test and the benchmark:
//   Chromium (chromium) and Firefox (firefox-esr) through puppeteer-core, over the DevTools
//   protocol and WebDriver BiDi; WebKit (webkit2gtk-driver, its MiniBrowser) through WebDriver
//   under a virtual display (xvfb).
// engine.missing is null, or why the engine cannot run here; engine.throttles, whether its CPU and
// its connection can be slowed for a tab. engine.launch() resolves to a browser whose
// open(address, { phone, cold, throttle, connection }) resolves to a tab (throttle: how many times
// slower the tab's CPU runs; connection: { kbits, latency }, the tab's kbit/s each way and ms of
// latency; both from before the address opens):
//   tab.evaluate(fn, ...args)  fn's result, run in the page (in its frame when the page is framed)
//   tab.waitFor(fn, ...args)   polls fn until it answers true
//   tab.type(text), tab.press(key)  key presses: keys named as 'Enter', 'Control+D'
//   tab.click(selector), tab.tap(selector)
//   tab.enterFrame()          from here on, the tab works in the page's first frame
//   tab.leaveFrame()          and from here on, in the page itself again
// puppeteer-core is the npm package of web/drivers, installed where DRIVER_PACKAGES says
// (cmake/JavaScript.cmake).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { join } from 'node:path';

const puppeteer = createRequire(join(process.env.DRIVER_PACKAGES, 'package.json'))(
  'puppeteer-core',
);

const patience = 10000; // ms that a wait gives a page before it fails
const poll = 20;

const chromiumFlags = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

async function waitFor(tab, fn, args) {
  const deadline = Date.now() + patience;
  for (;;) {
    if (await tab.evaluate(fn, ...args)) {
      return;
    }
    if (Date.now() > deadline) {
      throw new Error(`waited ${patience} ms in vain for ${fn}`);
    }
    await new Promise((resolve) => setTimeout(resolve, poll));
  }
}

// ---- Chromium and Firefox, through puppeteer-core ----

function puppeteerEngine(name, executable, { throttles, ...options }) {
  return {
    name,
    missing: existsSync(executable) ? null : `${executable} is missing`,
    throttles,
    async launch() {
      const browser = await puppeteer.launch({ executablePath: executable, ...options });
      return {
        // A cold tab, in a context of its own, shares no cache with the others.
        async open(address, { phone = false, cold = false, throttle = 1, connection } = {}) {
          const context = cold
            ? await browser.createBrowserContext()
            : browser.defaultBrowserContext();
          const page = await context.newPage();
          if (phone) {
            await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
          }
          if (throttle !== 1) {
            await page.emulateCPUThrottling(throttle);
          }
          if (connection !== undefined) {
            const bytesPerSecond = (connection.kbits * 1000) / 8;
            await page.emulateNetworkConditions({
              download: bytesPerSecond,
              upload: bytesPerSecond,
              latency: connection.latency,
            });
          }
          await page.goto(address);
          return puppeteerTab(page, cold ? context : page);
        },
        close: () => browser.close(),
      };
    },
  };
}

// `owner` is what closing the tab closes: the page, or its context.
function puppeteerTab(page, owner) {
  let context = page;
  const keys = (combination) => combination.split('+');
  const tab = {
    evaluate: (fn, ...args) => context.evaluate(fn, ...args),
    waitFor: (fn, ...args) => waitFor(tab, fn, args),
    type: (text) => page.keyboard.type(text),
    async press(combination) {
      const [key, ...modifiers] = keys(combination).reverse();
      for (const modifier of modifiers) {
        await page.keyboard.down(modifier);
      }
      await page.keyboard.press(key);
      for (const modifier of modifiers) {
        await page.keyboard.up(modifier);
      }
    },
    click: (selector) => context.click(selector),
    async tap(selector) {
      const element = await context.$(selector);
      await element.tap();
    },
    async enterFrame() {
      const frame = await (await page.waitForSelector('iframe')).contentFrame();
      context = frame;
    },
    leaveFrame() {
      context = page;
    },
    close: () => owner.close(),
  };
  return tab;
}

// ---- WebKit, through WebDriver ----

const webDriverKeys = {
  Enter: '\ue007',
  Backspace: '\ue003',
  Tab: '\ue004',
  Escape: '\ue00c',
  Control: '\ue009',
  Alt: '\ue00a',
};
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function webDriver(port) {
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(`${base}${path}`, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok) {
      throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
    }
    return value;
  };
  const deadline = Date.now() + patience;
  for (;;) {
    try {
      await call('GET', '/status');
      return call;
    } catch (error) {
      if (Date.now() > deadline) {
        throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, poll));
    }
  }
}

const webKit = {
  name: 'WebKit',
  throttles: false,
  missing:
    ['/usr/bin/WebKitWebDriver', miniBrowser, '/usr/bin/xvfb-run']
      .filter((path) => !existsSync(path))
      .map((path) => `${path} is missing`)
      .join(', ') || null,
  async launch() {
    const port = await freePort();
    const driver = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`], {
      detached: true,
      stdio: 'ignore',
    });
    const call = await webDriver(port);
    // WebKitWebDriver drives one browser at a time: each address opens in the same one.
    const capabilities = {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } },
    };
    const { sessionId } = await call('POST', '/session', { capabilities });
    const session = `/session/${sessionId}`;
    return {
      async open(address) {
        await call('POST', `${session}/url`, { url: address });
        return webDriverTab(call, session);
      },
      async close() {
        await call('DELETE', session);
        process.kill(-driver.pid);
      },
    };
  },
};

function webDriverTab(call, session) {
  const element = async (selector) =>
    Object.values(
      await call('POST', `${session}/element`, { using: 'css selector', value: selector }),
    )[0];
  const keyActions = (actions) =>
    call('POST', `${session}/actions`, { actions: [{ type: 'key', id: 'keys', actions }] });
  const keyOf = (name) => webDriverKeys[name] ?? name.toLowerCase();
  const tab = {
    async evaluate(fn, ...args) {
      const script =
        'const done = arguments[arguments.length - 1];' +
        `Promise.resolve((${fn}).apply(null, Array.from(arguments).slice(0, -1)))` +
        '.then(done, (error) => done({ thrown: String(error) }));';
      const result = await call('POST', `${session}/execute/async`, { script, args });
      if (result?.thrown !== undefined) {
        throw new Error(result.thrown);
      }
      return result;
    },
    waitFor: (fn, ...args) => waitFor(tab, fn, args),
    type: (text) =>
      keyActions(
        Array.from(text).flatMap((key) => [
          { type: 'keyDown', value: key },
          { type: 'keyUp', value: key },
        ]),
      ),
    press(combination) {
      const keys = combination.split('+').map(keyOf);
      return keyActions([
        ...keys.map((value) => ({ type: 'keyDown', value })),
        ...keys.reverse().map((value) => ({ type: 'keyUp', value })),
      ]);
    },
    async click(selector) {
      await call('POST', `${session}/element/${await element(selector)}/click`, {});
    },
    tap() {
      throw new Error('WebDriver taps no touch screen here');
    },
    async enterFrame() {
      await tab.waitFor(() => document.querySelector('iframe')?.contentWindow !== undefined);
      await call('POST', `${session}/frame`, { id: 0 });
    },
    leaveFrame: () => call('POST', `${session}/frame/parent`, {}),
    close: () => call('POST', `${session}/url`, { url: 'about:blank' }),
  };
  return tab;
}

export const engines = [
  puppeteerEngine('Chromium', '/usr/bin/chromium', { args: chromiumFlags, throttles: true }),
  puppeteerEngine('Firefox', '/usr/bin/firefox-esr', {
    throttles: false, // WebDriver BiDi slows no CPU
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false },
  }),
  webKit,
];
