// Benchmarks of the page, at the desktop size and on an emulated phone
// (390 x 844, 3x pixels, touch, the CPU slowed 4 times), each against a
// floor measured in the same browser:
//  1. a recalculation (Recalc pressed, new numbers in the 70 x 98 grid) to
//     the painted grid, against plain JavaScript writing the rows visible in
//     the grid into a fresh <table> of the grid's size (limit 1.5x);
//  2. navigation to the first painted window, against a static page that
//     holds the same window as first painted: the same DOM and style sheet,
//     with no script (limit 1.0x);
//  3. Enter held down for 500 repeats on the XP field (each a recalculation),
//     then released: how long until the page answers the next key (limit 1 s).
// "Painted" is the end of the frame that shows the change: a message posted
// from that frame's animation callback.
// Usage: node bench_page.js INDEX_HTML [ROUNDS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require('../../tests/web/harness');
const { row } = require('./common');

const page = path.resolve(process.argv[2] || 'build/web/index.html');
const rounds = Number(process.argv[3] || 15);
const { IDC_XP_EDIT, IDC_RECALC, IDC_PROGRESS_LIST, IDC_SKILL_COMBO } = h.P.Control;
const LIST = h.controlSelector(h.MAIN, IDC_PROGRESS_LIST);

const SIZES = [
  { name: 'desktop 1024 x 768', viewport: { width: 1024, height: 768 }, throttling: 1 },
  { name: 'phone 390 x 844, CPU / 4', throttling: 4,
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
];

// Runs in a document before its own scripts: checks at each frame, as the
// frame begins, what it will show. It notes the end of the first frame whose
// grid held `rows` rows of 70 cells (window.__painted), or with rows = 0
// keeps a copy of the document as the first frame with any rows showed it,
// its scripts taken out (window.__firstPainted).
const watch = (rows) => `(() => {
  const frame = () => requestAnimationFrame(() => {
    // Rows of the grid with all the cells its header row shows (a page
    // still being parsed may show part of one).
    const body = document.querySelector('.zk-grid-body');
    const head = document.querySelector('.zk-grid-head > .zk-row');
    const columns = head ? head.childElementCount : 0;
    let count = body ? body.childElementCount : 0;
    while (count && (!columns || body.children[count - 1].childElementCount !== columns)) count--;
    const ready = count >= (${rows} || 1);
    let copy = null;
    if (ready && !${rows}) {
      copy = document.documentElement.cloneNode(true);
      for (const script of copy.querySelectorAll('script')) script.remove();
      for (const link of copy.querySelectorAll('link[href]')) link.href = new URL(link.getAttribute('href'), location.href).href;
      for (const image of copy.querySelectorAll('img[src]')) image.src = new URL(image.getAttribute('src'), location.href).href;
    }
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      if (!ready) return frame();
      if (${rows}) window.__painted = performance.now();
      else window.__firstPainted = { html: '<!DOCTYPE html>\\n' + copy.outerHTML, rows: count };
    };
    channel.port2.postMessage(0);
  });
  frame();
})();`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function tab(browser, size) {
  const t = await browser.newPage();
  await t.setViewport(size.viewport);
  const session = await t.target().createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: size.throttling });
  return t;
}

async function navigation(browser, size, url, rows) {
  const t = await tab(browser, size);
  await t.evaluateOnNewDocument(watch(rows));
  await t.goto(url, { waitUntil: 'load' });
  await t.waitForFunction(() => window.__painted !== undefined, { timeout: 0, polling: 50 });
  const painted = await t.evaluate(() => window.__painted);
  await t.close();
  return painted;
}

// The static floor: the page as first painted, its scripts taken out.
// Returns how many rows the grid held then.
async function writeStaticPage(browser, size, file) {
  const t = await tab(browser, size);
  await t.evaluateOnNewDocument(watch(0));
  await t.goto(h.fileUrl(page), { waitUntil: 'load' });
  await t.waitForFunction(() => window.__firstPainted !== undefined, { timeout: 0, polling: 50 });
  const first = await t.evaluate(() => window.__firstPainted);
  await t.close();
  fs.writeFileSync(file, first.html);
  return first.rows;
}

// Recalculations with new numbers in the same grid, each timed from the
// press of Recalc to the end of the frame that shows it, and the floor's
// fresh tables of the visible rows, alternately.
async function recalculations(browser, size) {
  const t = await h.open(browser, h.fileUrl(page), size.viewport);
  const session = await t.target().createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: size.throttling });
  const result = await t.evaluate(async (count, ids) => {
    const painted = () => new Promise((resolve) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve(performance.now());
      channel.port2.postMessage(0);
    }));
    const main = document.querySelector('[data-template="' + ids.main + '"]');
    const edit = main.querySelector('[data-id="' + ids.edit + '"]');
    const recalc = main.querySelector('[data-id="' + ids.recalc + '"]');
    const list = main.querySelector('[data-id="' + ids.list + '"]');
    const grid = () => Array.from(list.querySelectorAll('[role="row"]'), (row) => Array.from(row.children, (cell) => cell.textContent));

    // The floor: a box of the list's size below the window, and in it a
    // fresh table each time with the rows the list shows, by plain JavaScript.
    const box = list.getBoundingClientRect();
    const widths = Array.from(list.querySelectorAll('[role="columnheader"]'), (cell) => cell.getBoundingClientRect().width);
    const heights = list.querySelector('[role="gridcell"]').parentNode.getBoundingClientRect().height;
    const visible = Math.ceil(list.clientHeight / heights) + 1;
    const floorBox = document.createElement('div');
    floorBox.className = 'zk-list';
    floorBox.style.position = 'absolute';
    floorBox.style.left = box.left + 'px';
    floorBox.style.top = (box.bottom + scrollY + 20) + 'px';
    floorBox.style.width = box.width + 'px';
    floorBox.style.height = box.height + 'px';
    document.body.appendChild(floorBox);
    const sheet = new CSSStyleSheet();
    sheet.replaceSync('.zk-floor { border-collapse: collapse; table-layout: fixed; white-space: nowrap; }' +
      '.zk-floor th, .zk-floor td { padding: 0 4px; overflow: hidden; text-align: left; font-weight: normal; }' +
      '.zk-floor th { height: 20px; } .zk-floor td { height: 16px; border: 1px solid #d0d0d0; }');
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat(sheet);
    const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
    const fillFloor = (rows) => {
      const table = document.createElement('table');
      table.className = 'zk-floor';
      table.style.width = widths.reduce((a, b) => a + b, 0) + 'px';
      let html = '<colgroup>';
      for (const width of widths) html += '<col style="width:' + width + 'px">';
      html += '</colgroup><thead><tr><th>' + rows[0].map(escape).join('</th><th>') + '</th></tr></thead><tbody>';
      for (let r = 1; r <= visible && r < rows.length; r++) html += '<tr><td>' + rows[r].map(escape).join('</td><td>') + '</td></tr>';
      table.innerHTML = html + '</tbody>';
      floorBox.replaceChildren(table);
    };

    const program = [];
    const floor = [];
    const grids = [];
    for (let i = 0; i < count + 2; i++) {
      await painted();
      // XP 0 and 50 are both level 1: the same 70 x 98 grid with other numbers.
      edit.value = String(i % 2 ? 50 : 0);
      let start = performance.now();
      recalc.click();
      const end = await painted();
      if (i >= 2) program.push(end - start);
      await window.__zenkelIdle();
      const shown = grid();
      if (list.querySelector('[role="grid"]').getAttribute('aria-rowcount') !== '99' || shown.length < 2)
        throw new Error('grid not 70 x 98');
      if (i < 2) grids.push(shown);

      await painted();
      start = performance.now();
      fillFloor(grids[i % 2]);
      const floorEnd = await painted();
      if (i >= 2) floor.push(floorEnd - start);
    }
    floorBox.remove();
    return { program, floor, visible };
  }, rounds, { main: h.MAIN, edit: IDC_XP_EDIT, recalc: IDC_RECALC, list: IDC_PROGRESS_LIST });
  await t.close();
  return result;
}

// Enter held on the XP field for 500 repeats, then released; the time
// until the page answers the next key: Tab moves the focus to the grid.
async function heldEnter(browser, size) {
  const t = await h.open(browser, h.fileUrl(page), size.viewport);
  const session = await t.target().createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: size.throttling });
  await t.focus(h.controlSelector(h.MAIN, IDC_SKILL_COMBO));
  await h.press(t, 'Tab');
  const started = Date.now();
  for (let i = 0; i < 500; i++) await t.keyboard.down('Enter');
  const released = Date.now();
  await t.keyboard.up('Enter');
  await t.keyboard.press('Tab');
  await t.waitForFunction((selector) => document.activeElement.closest(selector) !== null, { timeout: 0 }, LIST);
  const answered = Date.now();
  await t.close();
  return { held: released - started, answer: answered - released };
}

async function main() {
  const browser = await h.launch();
  let ok = true;
  const verdict = (passed) => {
    ok = ok && passed;
    return passed ? 'ok' : 'OVER';
  };
  try {
    console.log(`Chromium ${await browser.version()}, medians of ${rounds} rounds`);
    const folder = path.join(path.dirname(page), 'bench', 'web');
    fs.mkdirSync(folder, { recursive: true });
    for (const size of SIZES) {
      const recalc = await recalculations(browser, size);
      const ratio = median(recalc.program) / median(recalc.floor);
      console.log(`${size.name}: recalculation to the painted grid ${median(recalc.program).toFixed(1)} ms, ` +
        `floor (${recalc.visible} visible rows into a fresh table) ${median(recalc.floor).toFixed(1)} ms, ` +
        `ratio ${ratio.toFixed(2)} (limit 1.5) ${verdict(ratio <= 1.5)}`);
      row(`recalculation to the painted grid (${size.name})`, `${median(recalc.program).toFixed(1)} ms`,
        `${median(recalc.floor).toFixed(1)} ms (rows into a fresh table)`, `${ratio.toFixed(2)}x (<= 1.5x)`, ratio <= 1.5);

      // Beside the build tree's benchmark files, not among the page's own.
      const staticPage = path.join(folder, `static-window-${size.viewport.width}.html`);
      const firstRows = await writeStaticPage(browser, size, staticPage);
      const app = [];
      const still = [];
      for (let i = 0; i < rounds; i++) {
        still.push(await navigation(browser, size, h.fileUrl(staticPage), firstRows));
        app.push(await navigation(browser, size, h.fileUrl(page), firstRows));
      }
      const navigationRatio = median(app) / median(still);
      console.log(`${size.name}: navigation to the first painted window ${median(app).toFixed(1)} ms, ` +
        `floor (the same window, its grid of ${firstRows} rows, as a static page) ${median(still).toFixed(1)} ms, ` +
        `ratio ${navigationRatio.toFixed(2)} (limit 1.0) ${verdict(navigationRatio <= 1.0)}`);
      row(`navigation to the first painted window (${size.name})`, `${median(app).toFixed(1)} ms`,
        `${median(still).toFixed(1)} ms (static first window)`, `${navigationRatio.toFixed(2)}x (<= 1.0x)`,
        navigationRatio <= 1.0);

      const held = await heldEnter(browser, size);
      console.log(`${size.name}: 500 repeats of a held Enter took ${held.held} ms to send; the page answered ` +
        `${held.answer} ms after the release (limit 1000) ${verdict(held.answer <= 1000)}`);
      row(`answer after 500 held Enter repeats (${size.name})`, `${held.answer} ms`, '-', '<= 1000 ms', held.answer <= 1000);
    }
    // What the page loads, served (zenkel.js, and zenkel.wasm on its own)
    // and opened from disk (zenkel-wasm.js, the same with the WebAssembly
    // inside): the page's own files in its folder, whatever the build names them.
    const own = fs.readdirSync(path.dirname(page)).filter((name) => /\.(html|css|js|wasm)$/.test(name) &&
      !/^zenkel-cli\./.test(name) && name !== 'service-worker.js');
    const served = own.filter((name) => name !== 'zenkel-wasm.js');
    const fromDisk = own.filter((name) => !name.endsWith('.wasm') && name !== 'zenkel.js');
    for (const [how, files] of [['served', served], ['from disk', fromDisk]]) {
      const sizes = files.map((name) => {
        const bytes = fs.readFileSync(path.join(path.dirname(page), name));
        return [name, bytes.length, zlib.gzipSync(bytes, { level: 9 }).length];
      });
      const total = sizes.reduce((sum, [, , gz]) => sum + gz, 0);
      console.log(`page size ${how}: ${sizes.map(([n, raw, gz]) => `${n} ${raw} B (${gz} B gzip)`).join(', ')}; ` +
        `total ${total} B gzip`);
    }
    console.log(ok ? "all within their limits" : "some figures are over their limits");
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error), error.cause || '');
  process.exit(1);
});
