// WebKitGTK for the page tests: WebKitWebDriver (a W3C WebDriver server)
// drives webkit_browser.py, and this file gives the tests the part of
// puppeteer's Browser and Page they use, so the same scenarios run here as
// in Chromium and Firefox. Needs a display (the tests run it under Xvfb).
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const DRIVER = process.env.ZENKEL_BROWSER || 'WebKitWebDriver';
const PYTHON = '/usr/bin/python3';

// WebDriver's codes for the keys puppeteer names.
const KEYS = {
  Enter: '\uE007', Tab: '\uE004', Escape: '\uE00C', Backspace: '\uE003', Delete: '\uE017', Shift: '\uE008',
  Control: '\uE009', Alt: '\uE00A', Meta: '\uE03D', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', ContextMenu: '\uE03C',
};
for (let f = 1; f <= 12; f++) KEYS[`F${f}`] = String.fromCharCode(0xE031 + f - 1);
const BUTTONS = { left: 0, middle: 1, right: 2 };

function keyValue(key) {
  if (KEYS[key]) return KEYS[key];
  if ([...key].length === 1) return key;
  throw new Error(`webkit.js: no WebDriver code for the key "${key}"`);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts WebKitWebDriver on a free port and waits until it answers; a port
// taken between the choice and the driver's bind is given up for another.
async function startDriver() {
  for (;;) {
    const port = await freePort();
    // In a process group of its own, with the browser it starts, so that
    // closing ends both.
    const driver = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'], { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    let log = '';
    driver.stderr.on('data', (data) => { log += data; });
    const exited = new Promise((resolve) => driver.once('exit', () => resolve(false)));
    const answering = (async () => {
      for (;;) {
        try {
          await fetch(`http://127.0.0.1:${port}/status`);
          return true;
        } catch {
          await new Promise((resolve) => setTimeout(resolve, 50));
        }
        if (driver.exitCode !== null) return false;
      }
    })();
    if (await Promise.race([answering, exited])) return { driver, url: `http://127.0.0.1:${port}` };
    if (!/address|bind|use/i.test(log)) throw new Error(`${DRIVER} did not start: ${log}`);
  }
}

// Runs in every document before its scripts: keeps the page's errors for
// the test, as puppeteer's 'pageerror' and 'console' events give them.
function problemCollector() {
  const problems = [];
  Object.defineProperty(window, '__zenkelProblems', { value: problems });
  window.addEventListener('error', (event) => problems.push(String(event.error || event.message)));
  window.addEventListener('unhandledrejection', (event) => problems.push(String(event.reason)));
  const error = console.error;
  console.error = (...args) => {
    problems.push(args.map(String).join(' '));
    error.apply(console, args);
  };
}

class Session {
  constructor(url, id) {
    this.base = `${url}/session/${id}`;
  }

  async call(method, route, body) {
    const response = await fetch(this.base + route, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error) {
      throw new Error(`WebDriver ${method} ${route}: ${answer.value.error}: ${answer.value.message}`);
    }
    return answer.value;
  }
}

class Keyboard {
  constructor(page) {
    this.page = page;
  }

  down(key) {
    return this.page.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: keyValue(key) }] }]);
  }

  up(key) {
    return this.page.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyUp', value: keyValue(key) }] }]);
  }

  press(key) {
    const value = keyValue(key);
    return this.page.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }]);
  }

  type(text) {
    const actions = [];
    for (const character of text) actions.push({ type: 'keyDown', value: character }, { type: 'keyUp', value: character });
    return this.page.actions([{ type: 'key', id: 'keyboard', actions }]);
  }
}

class Mouse {
  constructor(page) {
    this.page = page;
    this.x = 0;
    this.y = 0;
  }

  pointer(actions) {
    return this.page.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }]);
  }

  async move(x, y, { steps = 1 } = {}) {
    const moves = [];
    for (let i = 1; i <= steps; i++) {
      moves.push({ type: 'pointerMove', origin: 'viewport', duration: 0,
        x: Math.round(this.x + ((x - this.x) * i) / steps), y: Math.round(this.y + ((y - this.y) * i) / steps) });
    }
    this.x = x;
    this.y = y;
    await this.pointer(moves);
  }

  down({ button = 'left' } = {}) {
    return this.pointer([{ type: 'pointerDown', button: BUTTONS[button] }]);
  }

  up({ button = 'left' } = {}) {
    return this.pointer([{ type: 'pointerUp', button: BUTTONS[button] }]);
  }

  // WebKitGTK 2.50 releases any other button as the left one, and from then
  // on the page sees that button held: later presses fire no pointerdown.
  async click(x, y, { button = 'left', clickCount = 1 } = {}) {
    this.x = x;
    this.y = y;
    const actions = [{ type: 'pointerMove', origin: 'viewport', duration: 0, x: Math.round(x), y: Math.round(y) }];
    for (let i = 0; i < clickCount; i++) {
      actions.push({ type: 'pointerDown', button: BUTTONS[button] }, { type: 'pointerUp', button: BUTTONS[button] });
    }
    await this.pointer(actions);
  }
}

// Runs in the page: the box `element` is drawn in, in viewport pixels, as
// puppeteer gives it. Inside an element scaled by CSS zoom, WebKit's
// getBoundingClientRect() is the drawn box divided by the zoom.
function drawnBox(element) {
  const r = element.getBoundingClientRect();
  let zoom = 1;
  for (let e = element; e; e = e.parentElement) zoom *= parseFloat(getComputedStyle(e).zoom) || 1;
  return { x: r.left * zoom, y: r.top * zoom, width: r.width * zoom, height: r.height * zoom };
}

class ElementHandle {
  constructor(page, selector) {
    this.page = page;
    this.selector = selector;
  }

  boundingBox() {
    return this.page.$eval(this.selector, `(element) => (${drawnBox})(element)`);
  }
}

// The page of one WebDriver session, with puppeteer's names.
class Page {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.session = { call: (method, route, body) => browser.call(handle, method, route, body) };
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.listeners = { console: [], pageerror: [] };
    this.size = { width: 1024, height: 768 };
  }

  on(name, listener) {
    if (this.listeners[name]) this.listeners[name].push(listener);
    return this;
  }

  // Runs `source`, an async function's text, with `args` in the page, and
  // gives what it returned. The result crosses as JSON text, the only kind
  // WebKitWebDriver reads back reliably; the page's errors since the last
  // call come with it.
  async run(source, args) {
    const script = `const done = arguments[arguments.length - 1];
      const take = () => (window.__zenkelProblems ? window.__zenkelProblems.splice(0) : []);
      Promise.resolve().then(() => (${source})(...${JSON.stringify(args)})).then(
        (value) => done(JSON.stringify({ value: value === undefined ? null : value, problems: take() })),
        (error) => done(JSON.stringify({ error: String(error && error.stack || error), problems: take() })));`;
    const answer = JSON.parse(await this.session.call('POST', '/execute/async', { script, args: [] }));
    for (const problem of answer.problems) {
      for (const listener of this.listeners.console) listener({ type: () => 'error', text: () => problem });
    }
    if (answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  }

  evaluate(fn, ...args) {
    return this.run(String(fn), args);
  }

  $eval(selector, fn, ...args) {
    return this.run(`async (selector, ...args) => {
      const element = document.querySelector(selector);
      if (!element) throw new Error('no element matches ' + selector);
      return (${fn})(element, ...args);
    }`, [selector, ...args]);
  }

  $$eval(selector, fn, ...args) {
    return this.run(`async (selector, ...args) => (${fn})(Array.from(document.querySelectorAll(selector)), ...args)`,
      [selector, ...args]);
  }

  async $(selector) {
    const found = await this.run('(selector) => document.querySelector(selector) !== null', [selector]);
    return found ? new ElementHandle(this, selector) : null;
  }

  // Waits in the page; a navigation meanwhile (which ends the script with
  // its document) is waited through, into the next document, as puppeteer
  // does.
  async waitForFunction(fn, { timeout = 30000, polling = 20 } = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      try {
        return await this.waitInDocument(fn, { timeout: Math.max(0, end - Date.now()), polling }, args);
      } catch (error) {
        if (!/unload|no such frame|navigat/i.test(error.message) || Date.now() > end) throw error;
        await new Promise((resolve) => setTimeout(resolve, polling));
      }
    }
  }

  waitInDocument(fn, { timeout, polling }, args) {
    const source = `async (...args) => {
      const end = performance.now() + ${timeout};
      for (;;) {
        const value = await (${fn})(...args);
        if (value) return value;
        if (performance.now() > end) throw new Error('waited ${timeout} ms in vain for ' + ${JSON.stringify(String(fn).slice(0, 120))});
        await new Promise((resolve) => setTimeout(resolve, ${typeof polling === 'number' ? polling : 20}));
      }
    }`;
    return this.run(source, args);
  }

  async waitForSelector(selector, options) {
    await this.waitForFunction((wanted) => document.querySelector(wanted) !== null, options, selector);
    return new ElementHandle(this, selector);
  }

  async evaluateOnNewDocument(fn, ...args) {
    this.browser.preload(`(${fn})(...${JSON.stringify(args)});`);
  }

  async goto(url) {
    await this.session.call('POST', '/url', { url });
  }

  async reload() {
    await this.session.call('POST', '/refresh', {});
  }

  title() {
    return this.evaluate(() => document.title);
  }

  async setViewport(viewport) {
    this.size = { ...viewport };
    await this.session.call('POST', '/window/rect', { width: viewport.width, height: viewport.height });
    // The web view takes the window's new size a little later.
    await this.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, viewport.width, viewport.height);
  }

  viewport() {
    return this.size;
  }

  focus(selector) {
    return this.$eval(selector, (element) => element.focus());
  }

  // Puppeteer's page.select: the option chosen, and input and change fired.
  select(selector, value) {
    return this.$eval(selector, (element, wanted) => {
      element.value = wanted;
      element.dispatchEvent(new Event('input', { bubbles: true }));
      element.dispatchEvent(new Event('change', { bubbles: true }));
    }, value);
  }

  // A press of the element's middle, scrolled into view first as puppeteer does.
  async click(selector, options) {
    const [x, y] = await this.$eval(selector, `(element) => {
      element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const r = (${drawnBox})(element);
      return [r.x + r.width / 2, r.y + r.height / 2];
    }`);
    await this.mouse.click(x, y, options);
  }

  // WebKitGTK's WebDriver has no touch input; a tap is a click.
  tap(selector) {
    return this.click(selector);
  }

  actions(actions) {
    return this.session.call('POST', '/actions', { actions });
  }

  close() {
    return this.browser.closePage(this);
  }
}

// The browser: each page is a window of its own, and commands go to the
// window of the page that gives them. WebDriver ends the session with its
// last window, so a page closed last leaves its window blank for the next.
class Browser {
  constructor(driver, url, session, preloadFile) {
    this.driver = driver;
    this.url = url;
    this.session = session;
    this.preloadFile = preloadFile;
    this.pages = [];
    this.spare = null;
    this.current = null;
    this.opened = false;
  }

  preload(script) {
    fs.appendFileSync(this.preloadFile, `${script}\n`);
  }

  async call(handle, method, route, body) {
    if (handle !== this.current) {
      await this.session.call('POST', '/window', { handle });
      this.current = handle;
    }
    return this.session.call(method, route, body);
  }

  async newPage() {
    let handle = this.spare;
    this.spare = null;
    if (!handle) {
      if (!this.opened) {
        // The session's first window.
        handle = await this.session.call('GET', '/window');
        this.opened = true;
        this.current = handle;
      } else {
        handle = (await this.session.call('POST', '/window/new', { type: 'window' })).handle;
      }
    }
    const page = new Page(this, handle);
    this.pages.push(page);
    await page.setViewport(page.size);
    return page;
  }

  async closePage(page) {
    const at = this.pages.indexOf(page);
    if (at < 0) return;
    this.pages.splice(at, 1);
    if (this.pages.length || this.spare) {
      await this.call(page.handle, 'DELETE', '/window');
      this.current = null;
    } else {
      await this.call(page.handle, 'POST', '/url', { url: 'about:blank' });
      this.spare = page.handle;
    }
  }

  async close() {
    if (!this.driver) return;
    const driver = this.driver;
    this.driver = null;
    await this.session.call('DELETE', '').catch(() => {});
    // The browser holds the driver's error stream open as long as it runs:
    // the whole group goes, and the stream with it, so that node can exit.
    const exited = new Promise((resolve) => (driver.exitCode !== null ? resolve() : driver.once('exit', resolve)));
    try {
      process.kill(-driver.pid, 'SIGTERM');
    } catch {
      // already gone
    }
    driver.stderr.destroy();
    await exited;
    fs.rmSync(path.dirname(this.preloadFile), { recursive: true, force: true });
  }
}

async function launch() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zenkel-webkit-'));
  const preloadFile = path.join(folder, 'preload.js');
  fs.writeFileSync(preloadFile, `(${problemCollector})();\n`);
  const { driver, url } = await startDriver();
  const response = await fetch(`${url}/session`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
      binary: PYTHON, args: [path.join(__dirname, 'webkit_browser.py'), '--automation', `--preload=${preloadFile}`],
    } } } }),
  });
  const answer = await response.json();
  if (!answer.value || !answer.value.sessionId) {
    driver.kill();
    throw new Error(`WebKitWebDriver opened no session: ${JSON.stringify(answer).slice(0, 300)}`);
  }
  return new Browser(driver, url, new Session(url, answer.value.sessionId), preloadFile);
}

module.exports = { launch };
