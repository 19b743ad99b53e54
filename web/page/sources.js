// Where the page finds its programs. The build writes their list into the page; their modules
// are files beside it (programs/<name>.wasm), or, in the page made as one file, inside it.
import { WebAssemblyRefused } from './wasi.js';

// The list's element holds [{ name, description: { en, fr } }]; the modules' element, when the
// page holds them, { name: module in base64 }.
export function programSource(document) {
  const programs = JSON.parse(document.getElementById('program-list').textContent);
  const inside = document.getElementById('program-modules');
  const fetchModule = inside === null ? download : unpack(JSON.parse(inside.textContent));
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

// Compiled as it downloads where the host gives the file WebAssembly's type; whatever type it
// gives, once downloaded.
async function download(name) {
  const response = await fetch(`programs/${name}.wasm`);
  if (!response.ok) {
    throw new Error(`${response.status} ${response.statusText}`);
  }
  if (response.headers.get('content-type') === 'application/wasm') {
    return compile(() => WebAssembly.compileStreaming(response));
  }
  const bytes = await response.arrayBuffer();
  return compile(() => WebAssembly.compile(bytes));
}

function unpack(encoded) {
  return async (name) => {
    const text = atob(encoded[name]);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i += 1) {
      bytes[i] = text.charCodeAt(i);
    }
    return compile(() => WebAssembly.compile(bytes));
  };
}
