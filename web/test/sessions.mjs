// The sessions of the README: each fenced block that starts with "$ ./run <program>", with the
// lines that follow it and the README's line number of the first.
export function readmeSessions(readme) {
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
