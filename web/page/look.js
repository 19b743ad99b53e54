// How the terminal looks, in the terminal emulator and in the plain text that shows a program's
// first output before the emulator is ready (screen.js): its colours on a dark page and on a light
// one, as the system prefers, each at a contrast of 4.5:1 or more with its background, standard
// error's red included; its font, xterm.js's own, and the larger one that a button chooses.
export const themes = {
  dark: { background: '#000000', foreground: '#ffffff', cursor: '#ffffff', red: '#ff6b6b' },
  light: {
    background: '#ffffff',
    foreground: '#000000',
    cursor: '#000000',
    red: '#c00000',
    selectionBackground: '#b3d7ff',
  },
};
export const fontFamily = 'monospace';
export const fontSizes = { normal: 15, larger: 22 };

const darkScheme = window.matchMedia('(prefers-color-scheme: dark)');

// The theme the system prefers now; `changed` is called with the new one whenever it changes.
export function systemTheme(changed = () => {}) {
  const theme = () => themes[darkScheme.matches ? 'dark' : 'light'];
  darkScheme.addEventListener('change', () => changed(theme()));
  return theme();
}
