// How the page's scripts are bundled and written inside a document, for build.mjs and for the
// benchmark's least page: bundle(path, packages) resolves to the script at `path` with what it
// imports, minified, where <packages> is where web/'s npm packages are installed (esbuild among
// them); inert(text) is the text as it stays text inside a <script> or <style> element.
import { createRequire } from 'node:module';
import { join } from 'node:path';

export async function bundle(path, packages) {
  const esbuild = createRequire(join(packages, 'package.json'))('esbuild');
  const result = await esbuild.build({
    entryPoints: [path],
    bundle: true,
    minify: true,
    // A classic script, which a browser runs from disk too, where it refuses a module's file.
    format: 'iife',
    target: ['es2022'],
    write: false,
    nodePaths: [join(packages, 'node_modules')],
  });
  return result.outputFiles[0].text;
}

export const inert = (text) => text.replaceAll('</', '<\\/');
