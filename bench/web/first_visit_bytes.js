// What a first visit to the served page moves over the network, the page
// served as a host would serve it (gzip-compressed, each file with an entity
// tag): each request that reaches the host (the page's, the browser's and
// the service worker's) with the bytes of its answer, counted by the host,
// and what the page's own requests took as the browser reports them (CDP
// Network events; the service worker's are not among them). The visit
// ends once the service worker controls the page, its files kept, and the
// host has had no request for a second. The goal is 64 KiB in all; the
// floor beside it is each file the visit moved counted once. Not a test: it
// reports figures. A visit on a phone's screen is counted too: the page
// shows another drawing of the logo there.
// Usage: node first_visit_bytes.js INDEX_HTML
'use strict';

const path = require('path');
const { h, DESKTOP, PHONE, sleep, row, printTable, run } = require('./common');

const GOAL = 64 * 1024;

const folder = path.dirname(path.resolve(process.argv[2] || 'build/web/index.html'));

// One first visit at `size` (a host of its own, so nothing is shared with
// another visit): its row of the table.
async function visit(browser, size) {
  const server = await h.serve(folder, {}, 0, { gzip: true });
  const url = server.url;
  try {
    let pageBytes = 0;
    const page = await h.open(browser, url, size.viewport, async (tab) => {
      const session = await tab.createCDPSession();
      session.on('Network.loadingFinished', (event) => { pageBytes += event.encodedDataLength; });
      await session.send('Network.enable');
    });
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 });
    for (let seen = -1; seen !== server.requests.length;) {
      seen = server.requests.length;
      await sleep(1000);
    }
    await page.close();
    const byName = new Map();
    const moved = server.answers;
    for (const { name, bytes, current } of moved) {
      const entry = byName.get(name) || { sent: 0, current: 0, bytes: 0 };
      entry[current ? 'current' : 'sent'] += 1;
      entry.bytes += bytes;
      byName.set(name, entry);
    }
    console.log(`${size.name}:`);
    for (const [name, { sent, current, bytes }] of byName) {
      console.log(`${name.padEnd(32)} sent ${sent}x${current ? `, told current ${current}x` : ''}: ${bytes} B`);
    }
    const total = moved.reduce((sum, { bytes }) => sum + bytes, 0);
    console.log(`the host answered ${moved.length} requests, ${total} B of files (gzip)`);
    console.log(`the page's own requests (CDP, headers included): ${pageBytes} B`);
    const once = [...byName.values()].reduce((sum, { sent, bytes }) => sum + (sent ? bytes / sent : 0), 0);
    const what = size === DESKTOP ? 'first visit, all a host sends (gzip, service worker included)'
      : `first visit on a ${size.name} (${size.viewport.width} x ${size.viewport.height}, ` +
        `${size.viewport.deviceScaleFactor} device px per px)`;
    return row(what, `${total} B`,
      `${Math.round(once)} B (each file once)`, `<= ${GOAL} B (64 KiB)`, total <= GOAL);
  } finally {
    server.close();
  }
}

// On a desktop screen, and on a phone's, which shows the finer logo.
run(async (browser) => {
  const rows = [];
  for (const size of [DESKTOP, PHONE]) rows.push(await visit(browser, size));
  printTable(rows);
  return rows.every((r) => r.pass);
});
