// Serves the phone build (build-web/site) over HTTP: the right types for
// wasm and the manifest, gzip for browsers that ask, no caching headers
// that would hide a new build. Extra roots serve files by prefix (the web
// tests hand the game its input scripts this way).
//   node tools/web/serve.mjs SITE_DIR [PORT] [--host ADDR] [--root /prefix=DIR ...]
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { networkInterfaces } from 'node:os';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.jsonl': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

// Resolves a request path inside a root; null when it would leave it.
function inside(root, path) {
  const full = resolve(root, '.' + normalize('/' + path));
  return full === root || full.startsWith(root + sep) ? full : null;
}

export function startServer(site, { port = 8080, host = '127.0.0.1', roots = {} } = {}) {
  const base = resolve(site);
  const extra = Object.entries(roots).map(([prefix, dir]) => [prefix.replace(/\/$/, ''), resolve(dir)]);
  const gzipped = new Map();  // path -> {mtime, body}
  const server = createServer(async (req, res) => {
    try {
      let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      let root = base;
      for (const [prefix, dir] of extra)
        if (path.startsWith(prefix + '/')) { root = dir; path = path.slice(prefix.length); break; }
      if (path.endsWith('/')) path += 'index.html';
      const file = inside(root, path);
      const info = file && await stat(file).catch(() => null);
      if (!info || !info.isFile()) { res.writeHead(404, { 'content-type': 'text/plain' }); res.end('not found\n'); return; }
      const headers = { 'content-type': TYPES[extname(file)] || 'application/octet-stream', 'cache-control': 'no-cache' };
      let body = await readFile(file);
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && body.length > 1024) {
        const hit = gzipped.get(file);
        if (hit && hit.mtime === info.mtimeMs) body = hit.body;
        else { const z = gzipSync(body, { level: 9 }); gzipped.set(file, { mtime: info.mtimeMs, body: z }); body = z; }
        headers['content-encoding'] = 'gzip';
        headers.vary = 'accept-encoding';
      }
      headers['content-length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      res.writeHead(500, { 'content-type': 'text/plain' });
      res.end(String(e) + '\n');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const argv = process.argv.slice(2);
  const site = argv.shift();
  let port = 8080, host = '0.0.0.0';
  const roots = {};
  while (argv.length) {
    const a = argv.shift();
    if (a === '--host') host = argv.shift();
    else if (a === '--root') { const [p, d] = argv.shift().split('='); roots[p] = d; }
    else port = Number(a);
  }
  const server = await startServer(site, { port, host, roots });
  const { port: bound } = server.address();
  console.log(`Quillmere: http://localhost:${bound}/`);
  if (host === '0.0.0.0')
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`  on a phone: http://${a.address}:${bound}/`);
  console.log('Ctrl-C stops it.');
}
