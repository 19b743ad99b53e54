// Lays out the page:
//   node build.mjs <build folder> <programs> <secret programs> <README> <packages>
// <programs> are comma-separated; <secret programs>, those of them that draw a secret of their
// own, whose sessions cannot be played again against another program.
//   <build folder>/page/        the folder to copy whole to a host: index.html, page.js (the
//                               page's code, bundled), emulator.js (the terminal emulator and
//                               the typing, bundled: the page loads it once the first prompt
//                               shows), page.css and programs/<name>.wasm
//   <build folder>/programs.html  the same page as one file, every program inside, and the
//                               terminal's code packed (sources.js unpacks it)
// <packages> is where web/'s npm packages are installed (cmake/JavaScript.cmake). The page lists
// each program with its description from the README (descriptions.mjs).
import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { bundle, inert } from './bundle.mjs';
import { descriptionOf } from './descriptions.mjs';

const [buildFolder, programList, secretList, readmePath, packages] = process.argv.slice(2);
const source = join(dirname(fileURLToPath(import.meta.url)), 'page');
const pageFolder = join(buildFolder, 'page');

const bundled = (entryPoint) => bundle(join(source, entryPoint), packages);

// `page` with the markup `place` replaced by `content`; an error when the page has no such place,
// so that markup reshaped in index.html cannot leave a place silently unfilled.
function fill(page, place, content) {
  if (!page.includes(place)) {
    throw new Error(`index.html has no ${place} to fill`);
  }
  return page.replace(place, () => content);
}

const readme = await readFile(readmePath, 'utf8');
const names = programList.split(',');
const secret = secretList.split(',');
const programs = names.map((name) => ({
  name,
  description: descriptionOf(name, readme),
  secret: secret.includes(name),
}));
const modules = Object.fromEntries(
  await Promise.all(
    names.map(async (name) => [name, await readFile(join(buildFolder, `${name}.wasm`))]),
  ),
);
const [script, emulator, style, template] = await Promise.all([
  bundled('page.js'),
  bundled('emulator.js'),
  bundled('page.css'),
  readFile(join(source, 'index.html'), 'utf8'),
]);
const programListElement = '<script type="application/json" id="program-list"></script>';
const listed = fill(
  template,
  programListElement,
  programListElement.replace('></', `>${inert(JSON.stringify(programs))}</`),
);

await rm(pageFolder, { recursive: true, force: true });
await mkdir(join(pageFolder, 'programs'), { recursive: true });
await writeFile(join(pageFolder, 'index.html'), listed);
await writeFile(join(pageFolder, 'page.js'), script);
await writeFile(join(pageFolder, 'emulator.js'), emulator);
await writeFile(join(pageFolder, 'page.css'), style);
for (const [name, bytes] of Object.entries(modules)) {
  await writeFile(join(pageFolder, 'programs', `${name}.wasm`), bytes);
}

const inside = Object.fromEntries(
  Object.entries(modules).map(([name, bytes]) => [name, bytes.toString('base64')]),
);
// The terminal's code packed, as sources.js unpacks it: gzipped, then in base64.
const packed = (bytes) => gzipSync(bytes, { level: 9 }).toString('base64');
const styled = fill(
  listed,
  '<link rel="stylesheet" href="page.css" />',
  `<style>${inert(style)}</style>`,
);
// The modules before the page's script, which runs as it is parsed; the terminal's inert code at
// the end, as it is needed last.
const scripted = fill(
  styled,
  '<script src="page.js"></script>',
  `<script type="application/json" id="program-modules">${JSON.stringify(inside)}</script>\n` +
    `    <script>${inert(script)}</script>`,
);
const oneFile = fill(
  scripted,
  '</body>',
  `  <script type="text/plain" id="emulator-code">${packed(Buffer.from(emulator))}</script>\n  </body>`,
);
await writeFile(join(buildFolder, 'programs.html'), oneFile);
