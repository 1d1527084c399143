// The static server the browser test and the benchmark stand on: it serves the folder and
// nothing outside it, compresses as a static host does, and counts what it sent.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';

import { StaticServer } from './lib/server.mjs';

let dir, server;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'web-server-test-'));
  mkdirSync(join(dir, 'site'));
  writeFileSync(join(dir, 'site', 'index.html'), '<!doctype html><p>hello</p>');
  writeFileSync(join(dir, 'site', 'game.wasm'), Buffer.alloc(4096, 7));
  writeFileSync(join(dir, 'secret.txt'), 'outside the served folder');
  server = await new StaticServer(join(dir, 'site')).start();
});

after(async () => {
  await server.close();
  rmSync(dir, { recursive: true, force: true });
});

// A raw request, so the path reaches the server exactly as written (no client-side tidying).
function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port: server.port, path, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('serves files with the types a browser needs to run the module', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8'],
    ['/index.html', 'text/html; charset=utf-8'],
    ['/game.wasm', 'application/wasm'],
  ];
  for (const [path, type] of cases) {
    const r = await get(path);
    assert.equal(r.status, 200, path);
    assert.equal(r.headers['content-type'], type, path);
  }
});

test('nothing outside the folder is served, however the path is spelled', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/%2e%2e%2fsecret.txt',
    '/site/../../secret.txt', '/index.html%00.txt', '/%zz', '/missing.js']) {
    const r = await get(path);
    assert.equal(r.status, 404, path);
    assert.ok(!r.body.toString().includes('outside'), path);
  }
});

test('compresses for a browser that asks, and counts the bytes it sent', async () => {
  server.resetCounts();
  const plain = await get('/game.wasm');
  const zipped = await get('/game.wasm', { 'accept-encoding': 'gzip, deflate' });
  assert.equal(plain.body.length, 4096);
  assert.equal(zipped.headers['content-encoding'], 'gzip');
  assert.deepEqual(gunzipSync(zipped.body), plain.body);
  assert.ok(zipped.body.length < 200);
  assert.equal(server.bytesSent(), plain.body.length + zipped.body.length);
});

test('an unchanged file is not sent again', async () => {
  const first = await get('/index.html');
  const again = await get('/index.html', { 'if-modified-since': first.headers['last-modified'] });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
});
