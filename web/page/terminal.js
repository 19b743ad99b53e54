// The terminal (xterm.js) as the page sets it up: its colours on a dark page and on a light one,
// as the system prefers, each at a contrast of 4.5:1 or more with its background, standard
// error's red included; the page's own character widths (widths.js), through xterm.js's Unicode
// handling, a proposed API; the programs' French marked French for screen readers, the field
// labelled in the page's language; fitted to its element, with a control for larger text.
import { FitAddon } from '@xterm/addon-fit';
import { Terminal } from '@xterm/xterm';
import { widths } from './widths.js';

const themes = {
  dark: { background: '#000000', foreground: '#ffffff', cursor: '#ffffff', red: '#ff6b6b' },
  light: {
    background: '#ffffff',
    foreground: '#000000',
    cursor: '#000000',
    red: '#c00000',
    selectionBackground: '#b3d7ff',
  },
};
const largerFontSize = 22;

// The terminal, opened in `element`; `fieldLabel` names its input field.
export function openTerminal(element, fieldLabel) {
  const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');
  const theme = () => themes[darkScheme.matches ? 'dark' : 'light'];
  const terminal = new Terminal({
    convertEol: true,
    screenReaderMode: true,
    theme: theme(),
    allowProposedApi: true,
  });
  darkScheme.addEventListener('change', () => (terminal.options.theme = theme()));
  terminal.unicode.register(widths);
  terminal.unicode.activeVersion = widths.version;
  const fit = new FitAddon();
  terminal.loadAddon(fit);
  terminal.open(element);
  // The page says the program's lines itself (announcer.js): the terminal's region stays silent.
  element.querySelector('.live-region').setAttribute('aria-live', 'off');
  element.querySelector('.xterm-accessibility-tree').lang = 'fr';
  terminal.textarea.setAttribute('aria-label', fieldLabel);
  fit.fit();
  new ResizeObserver(() => fit.fit()).observe(element);
  return { terminal, fit };
}

// The toggle `button` makes the terminal's text larger (the browser's zoom works too).
export function offerLargerText({ terminal, fit }, button) {
  const fontSizes = { false: terminal.options.fontSize, true: largerFontSize };
  button.addEventListener('click', () => {
    const larger = button.getAttribute('aria-pressed') !== 'true';
    button.setAttribute('aria-pressed', String(larger));
    terminal.options.fontSize = fontSizes[larger];
    fit.fit();
  });
}

// The session's text, as the screen shows it: rows that a long line wrapped onto joined to it,
// without trailing blanks or blank lines at the end.
export function sessionText(terminal) {
  const buffer = terminal.buffer.active;
  const lines = [];
  for (let y = 0; y < buffer.length; y += 1) {
    const row = buffer.getLine(y);
    const text = row.translateToString(true);
    if (row.isWrapped) {
      lines[lines.length - 1] += text;
    } else {
      lines.push(text);
    }
  }
  return lines.join('\n').trimEnd();
}
