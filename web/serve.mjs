// Serves a folder over HTTP on this machine, as a plain static host does: each file compressed
// with brotli or gzip where the browser accepts it (brotli first), as it is otherwise.
//   node serve.mjs <folder> [port]      prints the address, then serves until stopped, under the
//                                       Content-Security-Policy below
// Imported, `serve(folder, port, { policy, wasmType })` resolves to the running server (port 0: any
// free port), which sends `policy` as its Content-Security-Policy, or none, and gives .wasm files
// the type `wasmType` (WebAssembly's own unless it says another, as some hosts give).
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
};

// The Content-Security-Policy that the page's folder needs of a strict host, as small as it can
// be: its own files, WebAssembly compiled, its icon written inline, and the styles that the
// terminal (xterm.js) writes into the page as it runs.
export const contentSecurityPolicy =
  "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; " +
  "style-src 'self' 'unsafe-inline'; img-src 'self' data:";

// The encodings served, the browser's first choice first, each with its compressor: brotli at a
// middle quality, which a file's first request waits for.
const encoders = {
  br: (body) =>
    promisify(brotliCompress)(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 9 } }),
  gzip: (body) => promisify(gzip)(body, { level: 9 }),
};

// The encoding of the answer to `request`: the first of `encoders` that it accepts, or none.
function encodingFor(request) {
  const accepted = (request.headers['accept-encoding'] ?? '')
    .split(',')
    .map((part) => part.split(';'))
    .filter(([, weight = 'q=1']) => weight.trim() !== 'q=0')
    .map(([name]) => name.trim());
  return Object.keys(encoders).find((encoding) => accepted.includes(encoding));
}

// Each file's body in each encoding, kept while the file does not change.
const bodies = new Map();

async function bodyOf(file, encoding) {
  const key = `${encoding ?? 'identity'} ${file}`;
  const { mtimeMs, size } = await stat(file);
  const kept = bodies.get(key);
  if (kept?.mtimeMs === mtimeMs && kept.size === size) {
    return kept.body;
  }
  const contents = await readFile(file);
  const body = encoding === undefined ? contents : await encoders[encoding](contents);
  bodies.set(key, { mtimeMs, size, body });
  return body;
}

export function serve(folder, port, { policy, wasmType = types['.wasm'] } = {}) {
  const typeOf = { ...types, '.wasm': wasmType };
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const file = normalize(join(folder, path.endsWith('/') ? `${path}index.html` : path));
    const type = typeOf[extname(file)];
    if (!file.startsWith(normalize(folder)) || type === undefined) {
      response.writeHead(404).end();
      return;
    }
    try {
      const encoding = encodingFor(request);
      const body = await bodyOf(file, encoding);
      const headers = { 'Content-Type': type, Vary: 'Accept-Encoding' };
      if (encoding !== undefined) {
        headers['Content-Encoding'] = encoding;
      }
      if (policy !== undefined) {
        headers['Content-Security-Policy'] = policy;
      }
      response.writeHead(200, headers);
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port = '8000'] = process.argv.slice(2);
  const server = await serve(folder, Number(port), { policy: contentSecurityPolicy });
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
