// What the page's benchmarks share: the screen sizes they run at, medians,
// a static copy of the page as the program first shows it (the floor of
// several figures), and the table of results. Every benchmark adds its rows
// to the file ZENKEL_BENCH_RESULTS names (JSON lines), if set, so that
// run_all.js can print them all in one table at the end.
'use strict';

const fs = require('fs');
const path = require('path');
const h = require('../../tests/web/harness');

const DESKTOP = { name: 'desktop', viewport: { width: 1024, height: 768 }, throttling: 1 };
const PHONE = {
  name: 'phone', throttling: 4,
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A tab in a browser context of its own (no cache, cookies or service
// worker shared with other tabs), at `size`, its CPU slowed as `size` says.
async function freshTab(browser, size) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  await tab.setViewport(size.viewport);
  const session = await tab.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: size.throttling });
  tab.closeAll = () => context.close();
  tab.problems = [];
  tab.on('pageerror', (error) => tab.problems.push(String(error)));
  return tab;
}

// The page as the program first shows it, as a document of its own with no
// script: the DOM once the program waits for input, with the values the
// controls hold written into it, and the style rules made at run time kept
// in a style element. Its links are made absolute paths, so that it works
// from any folder of the same host.
async function staticCopy(tab) {
  return tab.evaluate(async () => {
    for (const input of document.querySelectorAll('input')) input.setAttribute('value', input.value);
    for (const select of document.querySelectorAll('select')) {
      for (const option of select.options) option.toggleAttribute('selected', option.selected);
    }
    const copy = document.documentElement.cloneNode(true);
    for (const script of copy.querySelectorAll('script')) script.remove();
    for (const link of copy.querySelectorAll('link[href]')) {
      const url = new URL(link.getAttribute('href'), location.href);
      if (url.protocol !== 'blob:' && url.origin === location.origin) link.setAttribute('href', url.pathname);
      // Nothing of the program is fetched.
      if (/\b(manifest|modulepreload|preload|prefetch)\b/.test(link.rel)) link.remove();
    }
    for (const image of copy.querySelectorAll('img[src]')) {
      const url = new URL(image.getAttribute('src'), location.href);
      if (url.protocol !== 'blob:' && url.origin === location.origin) image.setAttribute('src', url.pathname);
    }
    // What the program made in memory (a blob: address, such as its icon
    // and picture) goes with the copy as a data: address.
    const dataUrl = async (address) => {
      const blob = await (await fetch(address)).blob();
      return new Promise((resolve) => {
        const reader = new FileReader();
        reader.onload = () => resolve(reader.result);
        reader.readAsDataURL(blob);
      });
    };
    for (const element of copy.querySelectorAll('[src^="blob:"], [href^="blob:"]')) {
      const name = element.hasAttribute('src') ? 'src' : 'href';
      element.setAttribute(name, await dataUrl(element.getAttribute(name)));
    }
    copy.removeAttribute('aria-busy');
    // Rules the scripts made (constructed sheets, rules inserted into a
    // style element) are not in the markup.
    let made = '';
    for (const sheet of document.adoptedStyleSheets) made += Array.from(sheet.cssRules, (rule) => rule.cssText).join('\n');
    for (const style of document.querySelectorAll('style')) {
      const text = Array.from(style.sheet ? style.sheet.cssRules : [], (rule) => rule.cssText).join('\n');
      if (text.trim() !== style.textContent.trim()) made += text;
    }
    if (made) {
      const style = document.createElement('style');
      style.textContent = made;
      copy.querySelector('head').appendChild(style);
    }
    return '<!DOCTYPE html>\n' + copy.outerHTML;
  });
}

// Writes the static copy of the page at `size`, served from `server`, into
// the build tree's bench folder (beside the page, not among its files), and
// returns its path on the host. `extraScript`, if given, is put at the end
// of the copy's body as an inline script.
async function writeStaticCopy(browser, server, folder, size, name, extraScript) {
  const tab = await freshTab(browser, size);
  await h.watchIdle(tab);
  await tab.goto(server.url, { waitUntil: 'load' });
  await tab.waitForSelector(h.dialogSelector(h.MAIN));
  await h.idle(tab);
  let html = await staticCopy(tab);
  await tab.closeAll();
  if (extraScript) html = html.replace(/<\/body>/, () => `<script>${extraScript}</script></body>`);
  const dir = path.join(folder, 'bench', 'web');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, name), html);
  return `bench/web/${name}`;
}

// One row of the results: what was measured, the figure, its floor, the
// ratio or goal it is judged by, and whether it meets it.
function row(what, figure, floor, goal, pass) {
  const entry = { what, figure, floor, goal, pass };
  if (process.env.ZENKEL_BENCH_RESULTS) fs.appendFileSync(process.env.ZENKEL_BENCH_RESULTS, JSON.stringify(entry) + '\n');
  return entry;
}

function printTable(rows) {
  const heads = ['what', 'figure', 'floor', 'ratio / goal', 'pass'];
  const cells = rows.map((r) => [r.what, r.figure, r.floor, r.goal, r.pass ? 'yes' : 'NO']);
  const widths = heads.map((head, i) => Math.max(head.length, ...cells.map((c) => c[i].length)));
  const line = (c) => c.map((text, i) => text.padEnd(widths[i])).join(' | ');
  console.log(line(heads));
  console.log(widths.map((w) => '-'.repeat(w)).join('-|-'));
  for (const c of cells) console.log(line(c));
}

const ms = (value) => `${Math.round(value)} ms`;

// Runs `main(browser)` in a browser of its own; a thrown error ends the
// script with status 2, a missed goal (main returns false) with status 1.
function run(main) {
  (async () => {
    const browser = await h.launch();
    let ok;
    try {
      console.log(`Chromium ${await browser.version()}`);
      ok = await main(browser);
    } finally {
      await browser.close();
    }
    process.exitCode = ok ? 0 : 1;
  })().catch((error) => {
    console.error(error.stack || String(error), error.cause || '');
    process.exit(2);
  });
}

module.exports = { h, DESKTOP, PHONE, median, sleep, freshTab, staticCopy, writeStaticCopy, row, printTable, ms, run };
