// The terminal's screen in a tab (engines.mjs), as the browser test and the benchmark read it.

// The screen as lines up to the cursor's, rows that a long line wrapped onto joined to it,
// without trailing blanks (a terminal shows none), and whether the last is unfinished. Before the
// terminal is ready, the page's plain text in its place, whose cursor is at its end.
export async function screen(tab) {
  const early = await tab.evaluate(() =>
    window.emulator === undefined ? document.querySelector('.early-screen').textContent : null,
  );
  if (early !== null) {
    return asShown(early);
  }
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

// A text as the screen shows it: its lines without trailing blanks, and whether the last is
// unfinished (no line end after it).
export function asShown(text) {
  const lines = text.split('\n').map((line) => line.trimEnd());
  const unfinished = lines.at(-1) !== '';
  return { lines: unfinished ? lines : lines.slice(0, -1), unfinished };
}

// From now on, at the first frame in which the cursor's line shows `text`, the page records the
// time (performance.now()) in window.shownAt.
export function markWhenShown(tab, text) {
  return tab.evaluate((awaited) => {
    const look = () => {
      const buffer = window.emulator.buffer.active;
      const shown = buffer.getLine(buffer.baseY + buffer.cursorY).translateToString(true);
      if (shown === awaited) {
        window.shownAt = performance.now();
      } else {
        requestAnimationFrame(look);
      }
    };
    look();
  }, text);
}
