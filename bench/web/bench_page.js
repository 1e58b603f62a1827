// Benchmarks of the page, each against its floor in the same browser:
//  1. navigation to the first painted grid (Combat at XP 0) against a static
//     HTML page that holds the same finished table;
//  2. a recalculation (Recalc pressed) to the painted grid against plain
//     JavaScript filling the same 70 x 98 cells into a <table>.
// "Painted" is the end of the frame that shows the grid: a message posted
// from that frame's animation callback. Chromium runs without its frame-rate
// limit, so frames follow one another at once instead of every 16 ms.
// Usage: node bench_page.js INDEX_HTML [ROUNDS]
'use strict';

const fs = require('fs');
const path = require('path');
const h = require('../../tests/web/harness');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const page = path.resolve(process.argv[2] || 'build/web/index.html');
const rounds = Number(process.argv[3] || 25);
const LIMIT = 1.5;

// Runs in every page before its own scripts: notes when a table with 98 body
// rows is first in the document and when the frame that shows it has ended.
const WATCH = `(() => {
  const done = () => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { window.__painted = performance.now(); };
    channel.port2.postMessage(0);
  });
  const observer = new MutationObserver(() => {
    const rows = document.querySelectorAll('[role="table"] [role="cell"]:first-child');
    if (rows.length === 98) { observer.disconnect(); done(); }
  });
  observer.observe(document, { childList: true, subtree: true });
})();`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function launch() {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-extensions'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.ZENKEL_CHROMIUM || '/usr/bin/chromium', headless: true, args,
    defaultViewport: { width: 1024, height: 768 } });
}

async function navigation(browser, url) {
  const tab = await browser.newPage();
  await tab.evaluateOnNewDocument(WATCH);
  await tab.goto(url, { waitUntil: 'load' });
  await tab.waitForFunction(() => window.__painted !== undefined);
  const painted = await tab.evaluate(() => window.__painted);
  await tab.close();
  return painted;
}

// The static floor: the page's own style sheet and its finished grid, with no script.
async function writeStaticPage(browser, file) {
  const tab = await h.open(browser, h.fileUrl(page));
  const html = await tab.evaluate(() => {
    const style = '<link rel="stylesheet" href="' + new URL('zenkel.css', location.href).href + '">';
    const list = document.querySelector('[data-template="102"] .zk-list').cloneNode(true);
    list.style.position = 'absolute';
    list.style.width = '734px';
    list.style.height = '286px';
    return `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>Static grid</title>
<link rel="icon" href="data:,">${style}</head><body><main id="zenkel">${list.outerHTML}</main></body></html>`;
  });
  await tab.close();
  fs.writeFileSync(file, html);
}

// One recalculation, timed from the press of Recalc to the end of the frame that shows it.
async function recalculations(tab) {
  return tab.evaluate(async (count) => {
    const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(0);
    }));
    const edit = document.querySelector('[data-template="102"] [data-id="1000"]');
    const recalc = document.querySelector('[data-template="102"] [data-id="1002"]');
    const rowsOf = () => Array.from(document.querySelectorAll('[data-template="102"] [role="table"] [role="row"]'))
      .filter((row) => row.querySelector('[role="cell"]'));
    const cells = rowsOf().map((row) => Array.from(row.children, (cell) => cell.textContent));

    // The floor: the same cells into a table of the same look, by plain JavaScript.
    const floorTable = document.createElement('table');
    floorTable.style.position = 'absolute';
    floorTable.style.top = '420px';
    document.querySelector('[data-template="102"] .zk-client').appendChild(floorTable);
    const floorBody = floorTable.createTBody();
    const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
    const fill = (rows) => {
      let html = '';
      for (const row of rows) html += '<tr><td>' + row.map(escape).join('</td><td>') + '</td></tr>';
      floorBody.innerHTML = html;
    };

    const program = [];
    const floor = [];
    for (let i = 0; i < count; i++) {
      await painted();
      // XP 0 and 1 both give level 1: the same 70 x 98 grid, rebuilt each time.
      edit.value = String(i % 2);
      let start = performance.now();
      recalc.click();
      await window.__zenkelIdle();
      program.push((await painted()) - start);
      const shown = rowsOf();
      if (shown.length !== 98 || shown[0].children.length !== 70) throw new Error('grid not 70 x 98');

      await painted();
      floorBody.textContent = '';
      start = performance.now();
      fill(cells);
      floor.push((await painted()) - start);
    }
    return { program, floor };
  }, rounds);
}

async function main() {
  const browser = await launch();
  try {
    // Beside the build tree's benchmark files, not among the page's own.
    const staticPage = path.join(path.dirname(page), 'bench', 'web', 'static-grid.html');
    fs.mkdirSync(path.dirname(staticPage), { recursive: true });
    await writeStaticPage(browser, staticPage);
    const appTimes = [];
    const staticTimes = [];
    for (let i = 0; i < rounds; i++) {
      staticTimes.push(await navigation(browser, h.fileUrl(staticPage)));
      appTimes.push(await navigation(browser, h.fileUrl(page)));
    }
    const tab = await h.open(browser, h.fileUrl(page));
    const recalc = await recalculations(tab);
    await tab.close();

    const report = (name, program, floor) => {
      const ratio = median(program) / median(floor);
      console.log(`${name}: page ${median(program).toFixed(1)} ms, floor ${median(floor).toFixed(1)} ms, ` +
        `ratio ${ratio.toFixed(2)} (limit ${LIMIT}) ${ratio <= LIMIT ? 'ok' : 'OVER'}`);
      return ratio <= LIMIT;
    };
    const files = ['index.html', 'zenkel-dom.js', 'zenkel.js'];
    const sizes = files.map((name) => {
      const bytes = fs.readFileSync(path.join(path.dirname(page), name));
      return [name, bytes.length, zlib.gzipSync(bytes, { level: 9 }).length];
    });
    const total = sizes.reduce((sum, [, , gz]) => sum + gz, 0);
    console.log(`page size: ${sizes.map(([n, raw, gz]) => `${n} ${raw} B (${gz} B gzip)`).join(', ')}; ` +
      `total ${total} B gzip (limit 61440)`);
    console.log(`medians of ${rounds} rounds, Chromium ${await browser.version()}`);
    const ok = [
      report('navigation to the first painted grid (Combat, XP 0) vs a static page', appTimes, staticTimes),
      report('recalculation to the painted 70 x 98 grid vs plain JavaScript', recalc.program, recalc.floor),
    ];
    process.exitCode = ok.every(Boolean) ? 0 : 1;
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
