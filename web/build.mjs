// Lays out the page: node build.mjs <build folder> <programs, comma-separated> <README>
//   <build folder>/page/        the folder to copy whole to a host: index.html, page.js and
//                               page.css (the page's code and the terminal emulator, bundled),
//                               programs/<name>.wasm
//   <build folder>/programs.html  the same page as one file, every program inside
// The page lists each program with its description from the README: the first sentence of its
// paragraph ("**name** does ...") and of the French one below it ("*En français :* ...").
import { mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const [buildFolder, programList, readmePath] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const source = join(here, 'page');
const pageFolder = join(buildFolder, 'page');

function firstSentence(text) {
  const sentence = text.replaceAll('\n', ' ').match(/^.*?\.(?= |$)/)[0];
  return sentence.charAt(0).toUpperCase() + sentence.slice(1);
}

function descriptionOf(name, paragraphs) {
  const at = paragraphs.findIndex((text) => text.startsWith(`**${name}** `));
  const french = paragraphs[at + 1]?.match(/^\*En français :\* ([^]*)$/);
  if (at === -1 || !french) {
    throw new Error(`the README describes no program ${name} in English and in French`);
  }
  return {
    en: firstSentence(paragraphs[at].slice(`**${name}** `.length)),
    fr: firstSentence(french[1]),
  };
}

async function bundle(entryPoint) {
  const result = await esbuild.build({
    entryPoints: [join(source, entryPoint)],
    bundle: true,
    minify: true,
    format: 'esm',
    target: ['es2022'],
    write: false,
    nodePaths: [join(here, 'node_modules')],
  });
  return result.outputFiles[0].text;
}

// Text that stays text inside a <script> or <style> element.
const inert = (text) => text.replaceAll('</', '<\\/');

const readme = await readFile(readmePath, 'utf8');
const names = programList.split(',');
const paragraphs = readme.split('\n\n');
const programs = names.map((name) => ({ name, description: descriptionOf(name, paragraphs) }));
const modules = Object.fromEntries(
  await Promise.all(
    names.map(async (name) => [name, await readFile(join(buildFolder, `${name}.wasm`))]),
  ),
);
const [script, style, template] = await Promise.all([
  bundle('page.js'),
  bundle('page.css'),
  readFile(join(source, 'index.html'), 'utf8'),
]);
const listed = template.replace(
  '<script type="application/json" id="program-list"></script>',
  `<script type="application/json" id="program-list">${inert(JSON.stringify(programs))}</script>`,
);

await rm(pageFolder, { recursive: true, force: true });
await mkdir(join(pageFolder, 'programs'), { recursive: true });
await writeFile(join(pageFolder, 'index.html'), listed);
await writeFile(join(pageFolder, 'page.js'), script);
await writeFile(join(pageFolder, 'page.css'), style);
for (const [name, bytes] of Object.entries(modules)) {
  await writeFile(join(pageFolder, 'programs', `${name}.wasm`), bytes);
}

const inside = Object.fromEntries(
  Object.entries(modules).map(([name, bytes]) => [name, bytes.toString('base64')]),
);
const oneFile = listed
  .replace('<link rel="stylesheet" href="page.css" />', () => `<style>${inert(style)}</style>`)
  .replace(
    '<script type="module" src="page.js"></script>',
    () =>
      `<script type="application/json" id="program-modules">${JSON.stringify(inside)}</script>\n` +
      `    <script type="module">${inert(script)}</script>`,
  );
await writeFile(join(buildFolder, 'programs.html'), oneFile);
