// Where the page finds its programs. The build writes their list into the page; their modules
// are files beside it (programs/<name>.wasm), or, in the page made as one file, inside it.
import { WebAssemblyRefused } from './wasi.js';

// The list's element holds [{ name, description: { en, fr }, secret }] (secret: whether the
// program draws a secret of its own); the modules' element, when the page holds them,
// { name: module in base64 }.
export function programSource(document) {
  const programs = JSON.parse(document.getElementById('program-list').textContent);
  const inside = document.getElementById('program-modules');
  const fetchModule = inside === null ? download : unpackModule(JSON.parse(inside.textContent));
  const modules = new Map();
  return {
    programs,
    inside: inside !== null, // whether the page holds its modules, or fetches them
    // A failed download is forgotten, so that the next start tries again.
    module(name) {
      if (!modules.has(name)) {
        const compiled = fetchModule(name);
        compiled.catch(() => modules.delete(name));
        modules.set(name, compiled);
      }
      return modules.get(name);
    },
  };
}

async function compile(compiling) {
  try {
    return await compiling();
  } catch (error) {
    throw new WebAssemblyRefused(error.message);
  }
}

// Where a program's module is, from the page's folder.
export const moduleAddress = (name) => `programs/${name}.wasm`;

// Compiled as it downloads where the host gives the file WebAssembly's type; whatever type it
// gives, once downloaded.
async function download(name) {
  const response = await fetch(moduleAddress(name));
  if (!response.ok) {
    throw new Error(`${response.status} ${response.statusText}`);
  }
  if (response.headers.get('content-type') === 'application/wasm') {
    return compile(() => WebAssembly.compileStreaming(response));
  }
  const bytes = await response.arrayBuffer();
  return compile(() => WebAssembly.compile(bytes));
}

// The terminal's code, which the page made as one file holds gzipped, then in base64, for the page
// to parse less of it before it starts; the modules are in base64 only, as they are needed at
// once, when gzip's unpacking would cost more than the bytes saved.
export async function unpack(text) {
  const unzipped = new Blob([fromBase64(text)])
    .stream()
    .pipeThrough(new DecompressionStream('gzip'));
  return new Uint8Array(await new Response(unzipped).arrayBuffer());
}

const fromBase64 = (text) => Uint8Array.from(atob(text), (letter) => letter.charCodeAt(0));

function unpackModule(encoded) {
  return async (name) => {
    const bytes = fromBase64(encoded[name]);
    return compile(() => WebAssembly.compile(bytes));
  };
}
