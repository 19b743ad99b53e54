// The Content-Security-Policy that the README asks of strict hosts is the one the page is served
// and tested under.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { test } from 'node:test';
import { contentSecurityPolicy } from '../serve.mjs';

test('the README names the policy that web/serve sends', async () => {
  const readme = await readFile(new URL('../../README.md', import.meta.url), 'utf8');
  assert.ok(readme.includes(`\nContent-Security-Policy: ${contentSecurityPolicy}\n`));
});
