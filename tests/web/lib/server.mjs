// A static file server on 127.0.0.1 for the browser test and the benchmark: the page is served the
// way a plain static host serves it (gzip when the browser asks for it), every response is counted
// so the benchmark can say what a visit downloads, and close() takes the network away for the
// offline check.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
// Already-compressed formats go as they are, as a static host would send them.
const STORED = new Set(['.png', '.ico']);

export class StaticServer {
  constructor(root) {
    this.root = resolve(root);
    this.requests = [];
    this.gzipCache = new Map();
  }

  async start() {
    this.server = createServer((req, res) => this.handle(req, res).catch((e) => {
      res.writeHead(500).end(String(e));
    }));
    await new Promise((ok, fail) => {
      this.server.once('error', fail);
      // Port 0: the system picks a free one, so parallel runs never collide.
      this.server.listen(0, '127.0.0.1', ok);
    });
    this.port = this.server.address().port;
    this.origin = `http://127.0.0.1:${this.port}`;
    return this;
  }

  async close() {
    if (!this.server) return;
    const s = this.server;
    this.server = null;
    s.closeAllConnections();
    await new Promise((ok) => s.close(ok));
  }

  // Counters per visit: the caller resets them before a navigation.
  resetCounts() { this.requests = []; }
  bytesSent() { return this.requests.reduce((n, r) => n + r.bytes, 0); }

  resolvePath(urlPath) {
    let p;
    try { p = decodeURIComponent(urlPath.split('?')[0].split('#')[0]); } catch { return null; }
    if (p.includes('\0')) return null;
    if (p.endsWith('/')) p += 'index.html';
    const full = normalize(join(this.root, p));
    // Nothing outside the served folder, however the path is spelled.
    if (full !== this.root && !full.startsWith(this.root + sep)) return null;
    return full;
  }

  async handle(req, res) {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    const file = this.resolvePath(new URL(req.url, 'http://x').pathname);
    let info = null;
    if (file) info = await stat(file).catch(() => null);
    if (!info || !info.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      this.requests.push({ path: req.url, status: 404, bytes: 0 });
      return;
    }
    const ext = extname(file).toLowerCase();
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Last-Modified': info.mtime.toUTCString(),
    };
    const since = req.headers['if-modified-since'];
    if (since && Math.floor(info.mtimeMs / 1000) <= Math.floor(Date.parse(since) / 1000)) {
      res.writeHead(304, headers).end();
      this.requests.push({ path: req.url, status: 304, bytes: 0 });
      return;
    }
    let body = await readFile(file);
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '') && !STORED.has(ext);
    if (gzip) {
      const key = `${file}:${info.mtimeMs}`;
      if (!this.gzipCache.has(key)) this.gzipCache.set(key, gzipSync(body, { level: 9 }));
      body = this.gzipCache.get(key);
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    this.requests.push({ path: req.url, status: 200, bytes: req.method === 'HEAD' ? 0 : body.length, gzip });
  }
}
