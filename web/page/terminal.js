// The terminal (xterm.js) as the page sets it up: as its caller says it looks; the page's own
// character widths (widths.js, given by the page, whose line editor measures by the same table),
// through xterm.js's Unicode handling, a proposed API; the programs' French marked French for
// screen readers, the field labelled in the page's language; fitted to its element.
import { FitAddon } from '@xterm/addon-fit';
import { Terminal } from '@xterm/xterm';

// The terminal, opened in `element` with `look` ({ fontFamily, fontSize, theme }) and `widths`;
// `fieldLabel` names its input field.
export function openTerminal(element, fieldLabel, { fontFamily, fontSize, theme }, widths) {
  const terminal = new Terminal({
    convertEol: true,
    screenReaderMode: true,
    fontFamily,
    fontSize,
    theme,
    allowProposedApi: true,
  });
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
