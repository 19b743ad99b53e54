// The page's second script: the terminal emulator (terminal.js, xterm.js). controls.js loads it
// once the first prompt shows, and takes it from here.
import { openTerminal } from './terminal.js';

window.consoleEmulator = { openTerminal };
