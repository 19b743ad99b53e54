// web/serve.mjs sends each file compressed as the browser asks (brotli first, then gzip), and as
// it is to a browser that asks for neither.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { get } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { serve } from '../serve.mjs';

// A file much like the terminal's script: long, and repetitive enough to compress.
const script = 'export const line = "xterm";\n'.repeat(4000);
let folder;
let server;

before(async () => {
  folder = await mkdtemp(join(tmpdir(), 'serve-'));
  await writeFile(join(folder, 'emulator.js'), script);
  server = await serve(folder, 0);
});

after(async () => {
  server.close();
  await rm(folder, { recursive: true });
});

// The raw answer to a request for `path` that accepts `acceptEncoding`.
function fetched(path, acceptEncoding) {
  const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
  return new Promise((resolve, reject) => {
    get({ host: '127.0.0.1', port: server.address().port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({ encoding: response.headers['content-encoding'], body: Buffer.concat(chunks) }),
      );
    }).on('error', reject);
  });
}

const decoders = {
  br: brotliDecompressSync,
  gzip: gunzipSync,
  none: (body) => body,
};

test('each file is sent in the encoding the browser asks for, the same bytes once decoded', async () => {
  const rows = [
    { accepts: 'gzip, deflate, br', encoding: 'br' },
    { accepts: 'gzip, deflate', encoding: 'gzip' },
    { accepts: 'br;q=0, gzip', encoding: 'gzip' },
    { accepts: 'identity', encoding: undefined },
    { accepts: undefined, encoding: undefined },
  ];
  for (const { accepts, encoding } of rows) {
    const answer = await fetched('/emulator.js', accepts);
    assert.equal(answer.encoding, encoding, `Accept-Encoding: ${accepts}`);
    const decoded = decoders[encoding ?? 'none'](answer.body).toString();
    assert.equal(decoded, script, `Accept-Encoding: ${accepts}`);
    if (encoding !== undefined) {
      assert.ok(answer.body.length * 10 < script.length, `${encoding} compresses`);
    }
  }
});

test('a file that changes is sent as it is now', async () => {
  const changed = 'export const line = "changed";\n';
  await writeFile(join(folder, 'emulator.js'), changed);
  const answer = await fetched('/emulator.js', 'gzip');
  assert.equal(gunzipSync(answer.body).toString(), changed);
  await writeFile(join(folder, 'emulator.js'), script);
});
