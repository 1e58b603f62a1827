// What a first visit to the served page moves over the network, the page
// served as a host would serve it (gzip-compressed, each file with an entity
// tag): each request that reaches the host (the page's, the browser's and
// the service worker's) with the bytes of its answer, counted by the host,
// and what the page's own requests took as the browser reports them (CDP
// Network events; the service worker's are not among them). The visit
// ends once the service worker controls the page, its files kept. Not a
// test: it reports figures.
// Usage: node first_visit_bytes.js INDEX_HTML
'use strict';

const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const h = require('../../tests/web/harness');

const folder = path.dirname(path.resolve(process.argv[2] || 'build/web/index.html'));
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm', '.bmp': 'image/bmp',
};

async function main() {
  const moved = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    let body = fs.readFileSync(file);
    headers.ETag = `"${crypto.createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
    if (request.headers['if-none-match'] === headers.ETag) {
      moved.push({ name, bytes: 0, current: true });
      response.writeHead(304, { ETag: headers.ETag });
      response.end();
      return;
    }
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && !/\.png$/.test(file)) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    moved.push({ name, bytes: body.length, current: false });
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await h.launch();
  try {
    let pageBytes = 0;
    const page = await h.open(browser, url, null, async (tab) => {
      const session = await tab.createCDPSession();
      session.on('Network.loadingFinished', (event) => { pageBytes += event.encodedDataLength; });
      await session.send('Network.enable');
    });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
    const byName = new Map();
    for (const { name, bytes, current } of moved) {
      const entry = byName.get(name) || { sent: 0, current: 0, bytes: 0 };
      entry[current ? 'current' : 'sent'] += 1;
      entry.bytes += bytes;
      byName.set(name, entry);
    }
    for (const [name, { sent, current, bytes }] of byName) {
      console.log(`${name.padEnd(32)} sent ${sent}x${current ? `, told current ${current}x` : ''}: ${bytes} B`);
    }
    const total = moved.reduce((sum, { bytes }) => sum + bytes, 0);
    console.log(`the host answered ${moved.length} requests, ${total} B of files (gzip)`);
    console.log(`the page's own requests (CDP, headers included): ${pageBytes} B`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
