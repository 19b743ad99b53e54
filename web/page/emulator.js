// The page's second script: the terminal emulator (terminal.js, xterm.js) and what is typed into
// it (input.js). controls.js loads it once the first prompt shows, and takes it from here.
import { LineInput } from './input.js';
import { openTerminal } from './terminal.js';

window.consoleEmulator = { openTerminal, LineInput };
