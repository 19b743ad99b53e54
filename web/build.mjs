// Lays out the page in a folder of its own, ready to serve:
//   node build.mjs <page folder> <folder of the .wasm programs> <programs, comma-separated> <README>
// It holds the page, the terminal emulator from node_modules (npm ci installs it from the lock
// file), the programs' modules, and programs.json: each program with the one-line description
// that the README gives it, the first sentence of its paragraph ("**name** does ...").
import { copyFile, mkdir, readFile, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [pageFolder, programFolder, programList, readmePath] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const xterm = join(here, 'node_modules', '@xterm', 'xterm');

function descriptionOf(name, readme) {
  const paragraph = readme.split('\n\n').find((text) => text.startsWith(`**${name}** `));
  if (paragraph === undefined) {
    throw new Error(`the README describes no program ${name}`);
  }
  const text = paragraph.slice(`**${name}** `.length).replaceAll('\n', ' ');
  const sentence = text.match(/^.*?\.(?= |$)/)[0];
  return sentence.charAt(0).toUpperCase() + sentence.slice(1);
}

const readme = await readFile(readmePath, 'utf8');
const names = programList.split(',');
await mkdir(join(pageFolder, 'programs'), { recursive: true });
for (const file of ['index.html', 'page.css', 'page.js', 'worker.js']) {
  await copyFile(join(here, file), join(pageFolder, file));
}
await copyFile(join(xterm, 'lib', 'xterm.mjs'), join(pageFolder, 'xterm.mjs'));
await copyFile(join(xterm, 'css', 'xterm.css'), join(pageFolder, 'xterm.css'));
for (const name of names) {
  await copyFile(join(programFolder, `${name}.wasm`), join(pageFolder, 'programs', `${name}.wasm`));
}
const programs = names.map((name) => ({ name, description: descriptionOf(name, readme) }));
await writeFile(join(pageFolder, 'programs.json'), `${JSON.stringify(programs, null, 2)}\n`);
