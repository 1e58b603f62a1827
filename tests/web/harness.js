// Shared by the page tests and the benchmarks: starts the system's Chromium
// headless through puppeteer-core (nothing is downloaded) and reads the
// dialogs of the page through the DOM. The numbers and ids come from the
// build's generated zenkel-protocol.json (ZENKEL_PROTOCOL names it).
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { pathToFileURL } = require('url');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const CHROMIUM = process.env.ZENKEL_CHROMIUM || '/usr/bin/chromium';
const P = require(path.resolve(process.env.ZENKEL_PROTOCOL ||
  path.join(__dirname, '..', '..', 'build', 'web', 'platform', 'web', 'zenkel-protocol.json')));

const MAIN = P.Template.IDD_MAIN;
const ABOUT = P.Template.IDD_ABOUTBOX;
const COMBAT = P.Template.IDD_COMBAT_LEVEL;

// Runs in the page before its scripts. It wraps the page's `next` (the
// program's wait for an event) as the page hands its calls to the program
// (the test hook of zenkel-loader.js), so that a test can wait until the
// program has handled every event and waits again: window.__zenkelIdle().
// The program handles an event within the task that wakes it, so at the
// start of a later task it either waits or has ended; a grid still writing
// the rows out of view is marked busy, and the window the page drew before
// the program goes once the program's own is drawn. The calls the program
// makes, and the page's grid module, are window.__zenkel.page and .grid.
function idleHook() {
  let waiting = false;
  let ended = false;
  const inner = window.zenkelTestHook;
  window.zenkelTestHook = (given, parts) => {
    const page = inner ? inner(given, parts) : given;
    const wrapped = Object.assign({}, page, {
      next() {
        const event = page.next();
        waiting = true;
        event.then(() => { waiting = false; });
        return event;
      },
      programEnded(code) {
        page.programEnded(code);
        ended = true;
      },
    });
    window.__zenkel = { page: wrapped, grid: parts.grid };
    return wrapped;
  };
  // Checked first in a task after the caller's, so after any wake the page
  // queued before it (timers keep their order). Once idle, checked again
  // after the next frame: what the page does a frame after the program's
  // call (the focus going back once a window has gone) is done by then.
  window.__zenkelIdle = () => new Promise((resolve) => {
    const idle = () => (waiting || ended) && !document.querySelector('[aria-busy="true"]') &&
      !document.getElementById('zenkel-first');
    const check = () => {
      if (!idle()) setTimeout(check, 4);
      else requestAnimationFrame(() => setTimeout(() => (idle() ? resolve() : check()), 0));
    };
    setTimeout(check, 0);
  });
}

// The engine the tests run in: ZENKEL_ENGINE names it (chromium, the
// default; firefox; webkit), ZENKEL_BROWSER (or ZENKEL_CHROMIUM) its program.
const ENGINE = process.env.ZENKEL_ENGINE || 'chromium';

async function launch() {
  if (ENGINE === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.ZENKEL_BROWSER || '/usr/bin/firefox-esr',
      headless: true,
      defaultViewport: { width: 1024, height: 768 },
      // A player's Firefox keeps each file:// page an origin of its own;
      // the profile puppeteer makes turns that off.
      extraPrefsFirefox: { 'security.fileuri.strict_origin_policy': true },
    });
  }
  if (ENGINE === 'webkit') return require('./webkit').launch();
  const args = [
    '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-extensions', '--window-size=1024,768',
  ];
  // Chromium's sandbox cannot start as root; anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: process.env.ZENKEL_BROWSER || CHROMIUM,
    headless: true,
    args,
    defaultViewport: { width: 1024, height: 768 },
  });
}

// Serves `folder` on `port` (any free one if 0) of the loopback interface,
// with `headers` on every answer, each file with its type as a host sends
// it, gzip-compressed (but pictures) when `gzip` and the browser accepts it.
// refuse(true) drops every request, as a host that went away, while the
// port stays this server's; refuse(false) serves again. `requests` lists the
// path of every request that reached the server, in order, and `sent` the
// path of each answered with the file's bytes (not told its copy is current);
// `answers` holds each answer, {name, bytes (of the body sent), current}.
async function serve(folder, headers = {}, port = 0, { gzip = false } = {}) {
  const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm', '.bmp': 'image/bmp',
  };
  let refusing = false;
  const requests = [];
  const sent = [];
  const answers = [];
  const server = http.createServer((request, response) => {
    requests.push(new URL(request.url, 'http://localhost').pathname);
    if (refusing) {
      request.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    // Each answer names its contents by an entity tag; a request that holds
    // the same tag is told the copy it has is current.
    let body = fs.readFileSync(file);
    const tag = `"${crypto.createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
    if (request.headers['if-none-match'] === tag) {
      answers.push({ name, bytes: 0, current: true });
      response.writeHead(304, { ETag: tag, ...headers });
      response.end();
      return;
    }
    const encoding = {};
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '') && !/\.png$/.test(file)) {
      body = zlib.gzipSync(body, { level: 9 });
      encoding['Content-Encoding'] = 'gzip';
    }
    sent.push(name);
    answers.push({ name, bytes: body.length, current: false });
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ETag: tag,
      'Content-Length': body.length, ...encoding, ...headers });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const close = () => {
    server.close();
    server.closeAllConnections();
  };
  const refuse = (on) => {
    refusing = on;
    if (on) server.closeAllConnections();
  };
  return { url: `http://127.0.0.1:${server.address().port}/`, close, refuse, requests, sent, answers };
}

function fileUrl(page) {
  return pathToFileURL(path.resolve(page)).href;
}

// Opens the page, at `viewport` if given, and waits until the main window
// waits for input. `prepare(page)`, if given, runs before the page opens.
async function open(browser, url, viewport, prepare) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  if (prepare) await prepare(page);
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  page.problems = problems;
  await watchIdle(page);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector(`[data-template="${MAIN}"]`);
  await idle(page);
  return page;
}

// Lets idle() wait for the program of every document `page` opens from now on.
async function watchIdle(page) {
  await page.evaluateOnNewDocument(idleHook);
}

// Resolves once the program has handled every queued event.
async function idle(page) {
  await page.evaluate(() => window.__zenkelIdle());
}

function dialogSelector(templateId) {
  return `[data-template="${templateId}"]`;
}

function controlSelector(templateId, id) {
  return `${dialogSelector(templateId)} [data-id="${id}"]`;
}

async function isOpen(page, templateId) {
  return (await page.$(dialogSelector(templateId))) !== null;
}

// The grid as the page shows it, in the shape of the command line's JSON:
// the grid's column headers, and its rows of cells, by their roles and
// indices. The page holds only the rows and columns in view, so the list is
// scrolled over the whole grid, a view at a time, as a user scrolls it, and
// each cell is read where the page shows it; a cell never shown fails the
// reading. The list is scrolled back where it was.
async function readGrid(page) {
  return page.evaluate(async (selector) => {
    const align = (cell) => getComputedStyle(cell).textAlign.replace('start', 'left');
    const list = document.querySelector(selector);
    const table = list.querySelector('[role="grid"]');
    const rowCount = Number(table.getAttribute('aria-rowcount')) - 1;
    const columnCount = Number(table.getAttribute('aria-colcount'));
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const columns = [];
    const cellAlign = [];
    const rows = Array.from({ length: rowCount }, () => []);
    const saved = [list.scrollTop, list.scrollLeft];
    const index = (element, name) => Number(element.getAttribute(name)) - 1;
    const read = () => {
      for (const row of table.querySelectorAll('[role="row"]')) {
        const r = index(row, 'aria-rowindex') - 1;
        for (const cell of row.querySelectorAll('[role="columnheader"], [role="rowheader"], [role="gridcell"]')) {
          const c = index(cell, 'aria-colindex');
          if (r < 0) {
            columns[c] = { header: cell.textContent, align: align(cell), width: Math.round(cell.getBoundingClientRect().width) };
          } else {
            rows[r][c] = cell.textContent;
            if (r === 0) cellAlign[c] = align(cell);
          }
        }
      }
    };
    const head = table.querySelector('[role="columnheader"]');
    const down = Math.max(1, list.clientHeight - (head ? head.offsetHeight : 0) - 2);
    const across = Math.max(1, list.clientWidth - (head ? head.offsetWidth : 0) - 2);
    for (let top = 0; ; top += down) {
      list.scrollTop = top;
      for (let left = 0; ; left += across) {
        list.scrollLeft = left;
        await frame();
        read();
        if (list.scrollLeft + list.clientWidth >= list.scrollWidth) break;
      }
      if (list.scrollTop + list.clientHeight >= list.scrollHeight) break;
    }
    [list.scrollTop, list.scrollLeft] = saved;
    await frame();
    const missing = [];
    for (let c = 0; c < columnCount; c++) if (!columns[c]) missing.push(`heading ${c + 1}`);
    rows.forEach((cells, r) => {
      for (let c = 0; c < columnCount; c++) if (cells[c] === undefined) missing.push(`row ${r + 2} column ${c + 1}`);
    });
    if (missing.length) throw new Error(`cells never shown: ${missing.slice(0, 10).join(', ')}`);
    return { columns, cellAlign: rows.length ? cellAlign : columns.map(() => ''), rows };
  }, controlSelector(MAIN, P.Control.IDC_PROGRESS_LIST));
}

async function text(page, templateId, id) {
  return page.$eval(controlSelector(templateId, id), (element) =>
    element.tagName === 'INPUT' ? element.value :
      element.tagName === 'SELECT' ? element.options[element.selectedIndex].textContent : element.textContent);
}

// What has the keyboard focus: the dialog's template and the control's id.
async function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const dialog = element && element.closest('[data-template]');
    const control = element && element.closest('[data-key]');
    return {
      template: dialog ? Number(dialog.dataset.template) : null,
      id: control && control.dataset.id ? Number(control.dataset.id) : null,
      tag: element ? element.tagName : null,
    };
  });
}

async function press(page, key, options) {
  await page.keyboard.press(key, options);
  await idle(page);
}

async function type(page, textToType) {
  await page.keyboard.type(textToType);
  await idle(page);
}

async function shortcut(page, modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
  await idle(page);
}

async function click(page, selector, options) {
  await page.click(selector, options);
  await idle(page);
}

// The entries of the open window menu, as shown (mnemonic letters underlined).
async function menuEntries(page) {
  return page.$$eval('.zk-menu > *', (items) =>
    items.map((item) => item.getAttribute('role') === 'separator' ? '-' : item.innerHTML));
}

// The command line of the page's test scripts: --page INDEX_HTML
// [--cli ZENKEL_CLI] SCENARIO.
function scenarioOptions(argv = process.argv) {
  const options = { page: null, cli: null, scenario: null };
  for (let i = 2; i < argv.length; i++) {
    const arg = argv[i];
    if (arg === '--page') options.page = path.resolve(argv[++i]);
    else if (arg === '--cli') options.cli = argv[++i];
    else options.scenario = arg;
  }
  return options;
}

// What the native zenkel-cli given by --cli prints for `args`.
function nativeCli(options, ...args) {
  assert.ok(options.cli, 'this scenario needs --cli, the native zenkel-cli');
  return execFileSync(options.cli, args.map(String), { encoding: 'utf8' });
}

// Runs the scenario the command line names, as run(scenario, browser) in a
// browser of its own: prints that it passed, or the failure and exits 1.
function runScenario(script, scenarios, options, run) {
  const main = async () => {
    const scenario = scenarios[options.scenario];
    if (!options.page || !scenario) {
      console.error(`usage: ${script} --page INDEX_HTML [--cli ZENKEL_CLI] ${Object.keys(scenarios).join('|')}`);
      process.exit(2);
    }
    const browser = await launch();
    try {
      await run(scenario, browser);
    } finally {
      await browser.close();
    }
    console.log(`${options.scenario}: passed`);
  };
  main().catch((error) => {
    console.error(error.stack || String(error));
    process.exit(1);
  });
}

module.exports = {
  scenarioOptions, nativeCli, runScenario,
  ENGINE, P, MAIN, ABOUT, COMBAT, idleHook, watchIdle, launch, serve, fileUrl, open, idle, dialogSelector, controlSelector, isOpen, readGrid, text,
  focused, press, type, shortcut, click, menuEntries,
};
