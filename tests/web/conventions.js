// The page as the web's own tools and hosts judge it: a strict security
// policy, hostile pastes, phone screens, axe-core, installation, offline
// use, and the window it draws before the program runs. Usage: node conventions.js --page build/web/index.html
//                                 [--cli path/to/native/zenkel-cli] SCENARIO
'use strict';

const assert = require('assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');

const { MAIN, ABOUT, COMBAT } = h;
const { IDC_XP_EDIT, IDC_RECALC, IDC_LEVEL_LABEL, IDC_COMBAT_LEVEL, IDC_ATTACK, IDC_CLOSE_COMBAT, IDOK } = h.P.Control;
const EDIT_LIMIT = 32767; // what a desktop edit control holds
const STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self' data: blob:";

const options = h.scenarioOptions();
const folder = () => path.dirname(options.page);

function cli(...args) {
  return h.nativeCli(options, ...args);
}

function levelLabel(skill, xp) {
  return JSON.parse(cli('table', skill, xp, '--format', 'json')).label;
}

// Chromium's DevTools protocol, for what only it can tell (installability,
// the browser's own reports); null in the other engines.
async function devtools(page) {
  return h.ENGINE === 'chromium' ? page.target().createCDPSession() : null;
}

// Collects what the page's security policy refused: the page's own
// securitypolicyviolation events and, in Chromium, the browser's reports of them.
async function watchPolicy(page) {
  const refused = [];
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`refused by ${event.effectiveDirective}: ${event.blockedURI.slice(0, 60)}`);
    });
  });
  const session = await devtools(page);
  if (!session) return refused;
  session.on('Audits.issueAdded', ({ issue }) => {
    if (issue.code === 'ContentSecurityPolicyIssue') refused.push(JSON.stringify(issue.details).slice(0, 300));
  });
  await session.send('Audits.enable');
  return refused;
}

// A page that records console errors and uncaught exceptions, not yet opened.
async function blankPage(browser) {
  const page = await browser.newPage();
  await h.watchIdle(page);
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  return page;
}

async function openWatched(browser, url) {
  const page = await blankPage(browser);
  const refused = await watchPolicy(page);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector(h.dialogSelector(MAIN));
  await h.idle(page);
  return { page, refused };
}

async function paste(page, selector) {
  await page.focus(selector);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['Paste'] });
  await page.keyboard.up('Control');
  await h.idle(page);
}

const PHONES = [
  { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
];
// Phones and the smallest screens the page is laid out for.
const NARROW_SCREENS = [...PHONES, { width: 320, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true }];
const DESKTOP = { width: 1024, height: 768 };

// The windows' templates in dialog units (x, y, width, height), as the
// program's resources give them; a height of 0 is the control's own.
const TEMPLATES = {
  [MAIN]: {
    size: [379, 191],
    controls: { 1003: [6, 6, 204, 0], 1000: [66, 30, 84, 12], 1004: [156, 30, 54, 12], 1001: [5, 54, 367, 132],
      1005: [228, 36, 81, 12], 1002: [323, 6, 50, 16], 2: [323, 25, 50, 16] },
  },
  [COMBAT]: {
    size: [286, 101],
    controls: { 1005: [42, 6, 84, 12], 1010: [42, 78, 84, 12], 1012: [138, 12, 138, 12], 1014: [138, 48, 138, 12],
      1: [138, 78, 50, 14], 2: [228, 78, 50, 14] },
  },
  [ABOUT]: { size: [235, 55], controls: { 1: [178, 7, 50, 16] } },
};

// Resizes the viewport and waits until the page has drawn the new layout.
async function resize(page, viewport) {
  await page.setViewport(viewport);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await h.idle(page);
}

async function openWindow(page, templateId) {
  if (templateId === COMBAT) await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
  if (templateId === ABOUT) {
    await h.shortcut(page, 'Alt', ' ');
    await h.press(page, 'a');
    await page.waitForFunction((s) => document.querySelector(s).complete, {}, `${h.dialogSelector(ABOUT)} img`);
  }
  assert.ok(await h.isOpen(page, templateId));
}

async function closeWindow(page, templateId) {
  if (templateId !== MAIN) await h.press(page, 'Escape');
}

// What a window shows on the screen: its controls' boxes, the size of each
// text as drawn, and whether anything of the page lies beyond the viewport.
async function measure(page, templateId) {
  return page.evaluate((selector) => {
    const frame = document.querySelector(selector);
    const drawnFontSize = (element) => {
      let zoom = 1;
      for (let e = element; e; e = e.parentElement) zoom *= parseFloat(getComputedStyle(e).zoom) || 1;
      return parseFloat(getComputedStyle(element).fontSize) * zoom;
    };
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const controls = Array.from(frame.querySelectorAll('.zk-client > [data-key], .zk-bar-button'), (e) => ({
      what: `${e.tagName}${e.dataset.id ? '#' + e.dataset.id : ''} ${e.getAttribute('aria-label') || e.textContent.slice(0, 20)}`,
      tag: e.tagName, id: e.dataset.id ? Number(e.dataset.id) : null, list: e.classList.contains('zk-list'),
      box: box(e), fontSize: drawnFontSize(e),
    }));
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (!node.textContent.trim() || parent.closest('[hidden], noscript') || !parent.getClientRects().length) continue;
      texts.push({ text: node.textContent.slice(0, 20), size: drawnFontSize(parent) });
    }
    const client = frame.querySelector('.zk-client');
    return {
      frame: box(frame), client: box(client), controls, texts,
      viewport: { width: document.documentElement.clientWidth, height: window.innerHeight },
      scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
    };
  }, h.dialogSelector(templateId));
}

// Every control on the screen; of a window taller than the screen, those
// below it within the page's reach by scrolling down.
function insideViewport(m, context) {
  assert.ok(m.scrollWidth <= m.viewport.width, `${context}: the page scrolls sideways (${m.scrollWidth} px)`);
  const bottom = m.frame.height > m.viewport.height ? m.scrollHeight : m.viewport.height;
  const outside = m.controls.filter((c) => c.box.left < 0 || c.box.top < 0 || c.box.right > m.viewport.width + 0.5 ||
    c.box.bottom > bottom + 0.5).map((c) => `${c.what} at ${JSON.stringify(c.box)}`);
  assert.deepEqual(outside, [], `${context}: controls outside the ${m.viewport.width}x${m.viewport.height} viewport`);
}

const scenarios = {
  // At phone sizes every window fills the width, every control is on the
  // screen, text is legible, fields are too large to zoom into and
  // everything a finger presses is 44 pixels high.
  async phone_layout(browser) {
    for (const phone of NARROW_SCREENS) {
      const page = await blankPage(browser);
      await page.setViewport(phone);
      await page.goto(h.fileUrl(options.page), { waitUntil: 'load' });
      await page.waitForSelector(h.dialogSelector(MAIN));
      await h.idle(page);
      for (const templateId of [MAIN, COMBAT, ABOUT]) {
        const context = `${phone.width}x${phone.height}, window ${templateId}`;
        await openWindow(page, templateId);
        const m = await measure(page, templateId);
        insideViewport(m, context);
        assert.ok(m.frame.left >= 0 && m.frame.right <= m.viewport.width && m.frame.width >= m.viewport.width - 1,
          `${context}: the window does not fill the width: ${JSON.stringify(m.frame)}`);
        const small = m.texts.filter((t) => t.size < 12).map((t) => `${t.text} (${t.size} px)`);
        assert.deepEqual(small, [], `${context}: text under 12 px`);
        const fields = m.controls.filter((c) => ['INPUT', 'SELECT'].includes(c.tag) && c.fontSize < 16);
        assert.deepEqual(fields.map((c) => `${c.what} ${c.fontSize}`), [], `${context}: fields under 16 px`);
        const low = m.controls.filter((c) => (['INPUT', 'SELECT', 'BUTTON'].includes(c.tag) || c.list) &&
          c.box.height < 44).map((c) => `${c.what} ${c.box.height} px`);
        assert.deepEqual(low, [], `${context}: targets under 44 px high`);
        const list = m.controls.find((c) => c.list);
        if (list) assert.ok(list.box.width >= m.client.width - 20, `${context}: the grid is ${list.box.width} px wide`);
        // The logo is the drawing for the phone's device pixels, at its own
        // size (where the engine can be given the phone's pixel ratio).
        if (templateId === MAIN && await page.evaluate(() => devicePixelRatio) === phone.deviceScaleFactor) {
          const logo = await page.$eval(`${h.dialogSelector(MAIN)} img`, async (image) => {
            await image.decode();
            return { file: image.currentSrc.split('/').pop(), width: image.naturalWidth, height: image.naturalHeight };
          });
          assert.deepEqual(logo, { file: `zenkel-logo@${phone.deviceScaleFactor}x.png`, width: 120, height: 42 },
            `${context}: the logo is not the drawing for ${phone.deviceScaleFactor} device pixels per pixel`);
        }
        // Enter in a field recalculates, and the on-screen keyboard says so.
        assert.deepEqual(await page.$$eval(`${h.dialogSelector(templateId)} input:not([readonly])`,
          (fields) => fields.map((field) => field.enterKeyHint)).then((hints) => hints.filter((hint) => hint !== 'go')), [],
        `${context}: fields without enterkeyhint "go"`);
        await closeWindow(page, templateId);
      }
      // The window menu, opened by a tap on the caption's button, is on the screen too.
      await page.tap(`${h.dialogSelector(MAIN)} .zk-menu-button`);
      await page.waitForSelector('.zk-menu');
      const menu = await page.$$eval('.zk-menu, .zk-menu-item', (items) => items.map((item) => {
        const r = item.getBoundingClientRect();
        return { left: r.left, right: r.right, height: r.height };
      }));
      assert.ok(menu.every((box) => box.left >= 0 && box.right <= phone.width), `menu at ${JSON.stringify(menu[0])}`);
      assert.ok(menu.slice(1).every((box) => box.height >= 44), 'menu entries under 44 px high');
      await h.press(page, 'Escape');
      // The controls work by touch: a tap on Recalc recalculates.
      await page.$eval(h.controlSelector(MAIN, IDC_XP_EDIT), (edit) => { edit.value = '1500'; });
      await page.tap(h.controlSelector(MAIN, IDC_RECALC));
      await h.idle(page);
      assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), levelLabel(0, 1500));
      assert.deepEqual(page.problems, []);
      await page.close();
    }
  },

  // Every text fits its field: on the narrow screens, at 200 % zoom of a
  // desktop screen (half its size in CSS pixels, twice the pixel density),
  // with the longest numbers the rating window shows; from 390 px up the
  // skill list shows its longest entry whole.
  async every_text_fits_its_field(browser) {
    const screens = [...NARROW_SCREENS, { width: 512, height: 384, deviceScaleFactor: 2 },
      { width: 640, height: 400, deviceScaleFactor: 2 }, { width: 683, height: 384, deviceScaleFactor: 2 }];
    // Each field's text, in its font, against the field's text box; for the
    // closed skill list, its longest entry. (WebKit counts the caret in a
    // field's scrollWidth, so the text is measured instead.) Where the
    // engine draws the list's arrow inside the text box, the arrow is taken
    // to be 1.5em wide, about what the three draw.
    const cut = (templateId) => page.$$eval(`${h.dialogSelector(templateId)} input, ${h.dialogSelector(templateId)} select`,
      (fields) => fields.flatMap((field) => {
        if (field.tagName === 'SELECT' && innerWidth < 390) return [];
        const style = getComputedStyle(field);
        const context = document.createElement('canvas').getContext('2d');
        context.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
        const texts = field.tagName === 'SELECT' ? Array.from(field.options, (option) => option.textContent) : [field.value];
        const longest = texts.reduce((a, b) => (context.measureText(b).width > context.measureText(a).width ? b : a));
        const need = context.measureText(longest).width;
        const arrow = field.tagName === 'SELECT' && style.appearance !== 'none' ? 1.5 * parseFloat(style.fontSize) : 0;
        const room = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - arrow;
        return need > room ? [`"${longest}" ${need} px in ${room}`] : [];
      }));
    let page = null;
    for (const screen of screens) {
      const context = `${screen.width}x${screen.height} at ${screen.deviceScaleFactor}`;
      page = await h.open(browser, h.fileUrl(options.page), screen);
      assert.deepEqual(await cut(MAIN), [], `${context}: main window`);
      await openWindow(page, COMBAT);
      for (let i = 0; i < 7; i++) {
        await h.type(page, '99');
        if (i < 6) await h.press(page, 'Tab');
      }
      await h.press(page, 'Enter');
      assert.match(await h.text(page, COMBAT, IDC_CLOSE_COMBAT), /\d/);
      assert.deepEqual(await cut(COMBAT), [], `${context}: rating window`);
      const m = await measure(page, COMBAT);
      assert.ok(m.scrollWidth <= m.viewport.width, `${context}: the page scrolls sideways (${m.scrollWidth} px)`);
      assert.deepEqual(page.problems, []);
      await page.close();
    }
  },

  // Used by touch, a screen of any width is laid out as a narrow one:
  // tablets and phones held sideways get 44-pixel targets (the caption's
  // buttons too) and 12-pixel text. A tap leaves no hover style behind, and
  // a finger on the caption scrolls the page rather than moving the window.
  async touch_screens(browser) {
    const screens = [...NARROW_SCREENS, { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
      { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true }];
    for (const screen of screens) {
      const context = `${screen.width}x${screen.height}`;
      const page = await h.open(browser, h.fileUrl(options.page), screen);
      for (const templateId of [MAIN, COMBAT]) {
        await openWindow(page, templateId);
        const m = await measure(page, templateId);
        const small = m.controls.filter((c) => (['INPUT', 'SELECT', 'BUTTON'].includes(c.tag) || c.list) &&
          Math.min(c.box.width, c.box.height) < 44).map((c) => `${c.what} ${c.box.width}x${c.box.height}`);
        assert.deepEqual(small, [], `${context}, window ${templateId}: targets under 44 px`);
        assert.deepEqual(m.texts.filter((t) => t.size < 12).map((t) => `${t.text} (${t.size} px)`), [],
          `${context}, window ${templateId}: text under 12 px`);
        await closeWindow(page, templateId);
      }
      const recalc = h.controlSelector(MAIN, IDC_RECALC);
      // (Its edge is the default button's once the tap has focused it.)
      const look = () => page.$eval(recalc, (button) => getComputedStyle(button).backgroundColor);
      const untouched = await look();
      await page.tap(recalc);
      await h.idle(page);
      // A phone leaves its pointer where the finger lifted.
      const box = await (await page.$(recalc)).boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      assert.deepEqual(await look(), untouched, `${context}: Recalc looks otherwise after a tap`);
      // A swipe on the caption, as to drag the window down and to the right.
      const place = () => page.$eval(h.dialogSelector(MAIN), (frame) => [frame.offsetLeft, frame.offsetTop]);
      const before = await place();
      const caption = await (await page.$(`${h.dialogSelector(MAIN)} .zk-title`)).boundingBox();
      await page.touchscreen.touchStart(caption.x + 10, caption.y + 10);
      for (let i = 1; i <= 4; i++) await page.touchscreen.touchMove(caption.x + 10 + 15 * i, caption.y + 10 + 10 * i);
      await page.touchscreen.touchEnd();
      await h.idle(page);
      assert.deepEqual(await place(), before, `${context}: a swipe on the caption moved the window`);
      assert.deepEqual(page.problems, []);
      await page.close();
    }
  },

  // The browser's default font size scales the page: with a default of
  // 20 pixels rather than 16, the narrow layout's text and targets grow by
  // a quarter, and the page's own text with them.
  async default_font_size_is_honoured(browser) {
    const page = await blankPage(browser);
    await page.evaluateOnNewDocument(() => {
      const sheet = new CSSStyleSheet();
      sheet.replaceSync('html { font-size: 20px; }');
      document.adoptedStyleSheets = [sheet];
    });
    await page.setViewport(PHONES[0]);
    await page.goto(h.fileUrl(options.page), { waitUntil: 'load' });
    await page.waitForSelector(h.dialogSelector(MAIN));
    await h.idle(page);
    for (const templateId of [MAIN, COMBAT]) {
      await openWindow(page, templateId);
      const m = await measure(page, templateId);
      assert.deepEqual(m.texts.filter((t) => t.size < 15).map((t) => `${t.text} (${t.size} px)`), [],
        `window ${templateId}: text under 15 px`);
      const low = m.controls.filter((c) => (['INPUT', 'SELECT', 'BUTTON'].includes(c.tag) || c.list) && c.box.height < 55)
        .map((c) => `${c.what} ${c.box.height} px`);
      assert.deepEqual(low, [], `window ${templateId}: targets under 55 px high`);
      await closeWindow(page, templateId);
    }
    assert.deepEqual(page.problems, []);
  },

  // Under forced colours (the system's high-contrast themes) each window
  // keeps an edge, the active window's caption differs from an inactive
  // one's, and on a narrow screen the page behind a modal window is shaded.
  async forced_colours(browser) {
    for (const viewport of [DESKTOP, PHONES[0]]) {
      const page = await blankPage(browser);
      // Puppeteer's emulateMediaFeatures does not know this feature; the protocol does.
      const session = await devtools(page);
      await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
      await page.setViewport(viewport);
      await page.goto(h.fileUrl(options.page), { waitUntil: 'load' });
      await page.waitForSelector(h.dialogSelector(MAIN));
      await h.idle(page);
      await openWindow(page, COMBAT);
      const seen = await page.evaluate((main, combat) => {
        const look = (selector) => {
          const frame = document.querySelector(selector);
          const style = getComputedStyle(frame);
          const caption = getComputedStyle(frame.querySelector('.zk-caption'));
          return { edge: parseFloat(style.borderTopWidth) > 0 && style.borderTopStyle !== 'none' && style.borderTopColor !== style.backgroundColor,
            caption: [caption.backgroundColor, caption.color] };
        };
        return { main: look(main), combat: look(combat), shade: getComputedStyle(document.querySelector(combat), '::backdrop').backgroundColor };
      }, h.dialogSelector(MAIN), h.dialogSelector(COMBAT));
      const context = `${viewport.width}x${viewport.height}`;
      assert.ok(seen.main.edge && seen.combat.edge, `${context}: a window without an edge: ${JSON.stringify(seen)}`);
      assert.notDeepEqual(seen.combat.caption, seen.main.caption, `${context}: active and inactive captions alike`);
      if (viewport === PHONES[0]) assert.notEqual(seen.shade, 'rgba(0, 0, 0, 0)', `${context}: no shade behind the window`);
      await page.close();
    }
  },

  // On a desktop screen each window is its template: every control where
  // the template puts it, the whole scaled alike.
  async desktop_look_unchanged(browser) {
    const page = await h.open(browser, h.fileUrl(options.page));
    for (const templateId of [MAIN, COMBAT, ABOUT]) {
      await openWindow(page, templateId);
      const m = await measure(page, templateId);
      insideViewport(m, `window ${templateId}`);
      const template = TEMPLATES[templateId];
      const kx = m.client.width / template.size[0];
      const ky = m.client.height / template.size[1];
      const misplaced = [];
      for (const [id, [x, y, w, hgt]] of Object.entries(template.controls)) {
        const c = m.controls.find((control) => control.id === Number(id));
        const want = { left: m.client.left + x * kx, top: m.client.top + y * ky, width: w * kx, height: hgt * ky };
        const off = ['left', 'top', 'width', 'height'].filter((k) => (k !== 'height' || hgt) &&
          Math.abs(c.box[k] - want[k]) > 1.5 * Math.max(kx, ky) / 1.75);
        if (off.length) misplaced.push(`${c.what}: ${JSON.stringify(c.box)}, template ${JSON.stringify(want)}`);
      }
      assert.deepEqual(misplaced, [], `window ${templateId}: controls away from their template places`);
      // Dialog units as the font gives them, scaled only where targets need it.
      assert.ok(kx >= 1.5 && kx <= 2.4, `window ${templateId}: ${kx} px per horizontal dialog unit`);
      // Pictures are drawn at their own size (the window's scale aside).
      const pictures = await page.$$eval(`${h.dialogSelector(templateId)} img`, (images) => Promise.all(images.map(
        async (image) => {
          await image.decode();
          const style = getComputedStyle(image);
          return `${image.alt} ${parseFloat(style.width)}x${parseFloat(style.height)} of ${image.naturalWidth}x${image.naturalHeight}`;
        })));
      for (const picture of pictures) assert.match(picture, /^.* (\d+)x(\d+) of \1x\2$/, `window ${templateId}: ${picture}`);
      await closeWindow(page, templateId);
    }
    assert.deepEqual(page.problems, []);
  },

  // axe-core finds nothing to fault in any window, on a desktop or a phone.
  async axe_core(browser) {
    const axe = require.resolve('axe-core/axe.min.js');
    // Served, so that axe may read the style sheet.
    const server = await h.serve(folder());
    for (const viewport of [DESKTOP, PHONES[0]]) {
      const page = await blankPage(browser);
      await page.setViewport(viewport);
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForSelector(h.dialogSelector(MAIN));
      await h.idle(page);
      await page.addScriptTag({ path: axe });
      for (const templateId of [MAIN, COMBAT, ABOUT]) {
        await openWindow(page, templateId);
        const violations = await page.evaluate(async () => (await axe.run(document, {
          runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
        })).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ') + ' ' + n.failureSummary).join('; ')}`));
        assert.deepEqual(violations, [], `${viewport.width}x${viewport.height}, window ${templateId}`);
        await closeWindow(page, templateId);
      }
      assert.deepEqual(page.problems, []);
      await page.close();
    }
    server.close();
  },

  // A window stays on the screen whatever the viewport does: opened wide
  // and narrowed to a phone's width, or moved and then squeezed.
  async resize_wide_to_narrow(browser) {
    const page = await blankPage(browser);
    await page.setViewport({ width: 3840, height: 1080 });
    await page.goto(h.fileUrl(options.page), { waitUntil: 'load' });
    await page.waitForSelector(h.dialogSelector(MAIN));
    await h.idle(page);
    const wide = await measure(page, MAIN);
    assert.ok(wide.frame.left > 1000, 'the main window opens in the middle of a wide page');
    // The page behind a modal window is shaded only where the window covers the width.
    const backdrop = () => page.$eval(h.dialogSelector(COMBAT), (window) => getComputedStyle(window, '::backdrop').backgroundColor);
    await openWindow(page, COMBAT);
    assert.equal(await backdrop(), 'rgba(0, 0, 0, 0)', 'no shade on a wide screen');
    await resize(page, { width: 320, height: 640 });
    assert.equal(await backdrop(), 'rgba(0, 0, 0, 0.4)', 'the page shaded on a narrow screen');
    for (const templateId of [MAIN, COMBAT]) {
      const m = await measure(page, templateId);
      assert.ok(m.frame.left >= 0 && m.frame.right <= 320, `window ${templateId} at ${JSON.stringify(m.frame)}`);
      assert.ok(m.scrollWidth <= 320, `the page scrolls sideways (${m.scrollWidth} px)`);
      const beyond = m.controls.filter((c) => c.box.left < 0 || c.box.right > 320).map((c) => c.what);
      assert.deepEqual(beyond, [], `window ${templateId}: controls beyond the right edge`);
    }
    // Taller than this screen, the rating window lets the page scroll under
    // it, also when the address bar of a phone hides and the viewport grows.
    await resize(page, { width: 320, height: 480 });
    const before = await measure(page, COMBAT);
    assert.ok(before.frame.height > 600, `the rating window is ${before.frame.height} px high`);
    await page.evaluate(() => window.scrollTo(0, 100));
    await resize(page, { width: 320, height: 520 });
    const scrolled = await page.evaluate((s) => [window.scrollY, document.querySelector(s).getBoundingClientRect().top],
      h.dialogSelector(COMBAT));
    assert.deepEqual(scrolled, [100, before.frame.top - 100], 'the rating window followed the scroll');
    await closeWindow(page, COMBAT);
    // Dragged to the right on a wide screen, then the screen narrows but stays wide.
    await resize(page, { width: 3840, height: 1080 });
    const caption = await (await page.$(h.dialogSelector(MAIN) + ' .zk-title')).boundingBox();
    await page.mouse.move(caption.x + 10, caption.y + 5);
    await page.mouse.down();
    await page.mouse.move(caption.x + 1500, caption.y + 5, { steps: 4 });
    await page.mouse.up();
    await resize(page, { width: 1024, height: 768 });
    const squeezed = await measure(page, MAIN);
    assert.ok(squeezed.frame.left >= 0 && squeezed.frame.right <= 1024, `moved window at ${JSON.stringify(squeezed.frame)}`);
    assert.deepEqual(page.problems, []);
  },


  async strict_policy(browser) {
    const server = await h.serve(folder(), { 'Content-Security-Policy': STRICT_POLICY });
    try {
      const { page, refused } = await openWatched(browser, server.url);
      // Every window, the grid, the pictures and the menu, each drawn from the style sheet.
      await page.$eval(h.controlSelector(MAIN, IDC_XP_EDIT), (edit) => { edit.value = '1500'; });
      await h.click(page, h.controlSelector(MAIN, IDC_RECALC));
      assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), levelLabel(0, 1500));
      assert.equal((await h.readGrid(page)).rows.length, 98 - 10);
      await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
      await h.press(page, 'Enter');
      assert.equal(await h.text(page, COMBAT, IDC_CLOSE_COMBAT), cli('combat', 1, 1, 1, 1, 1, 1, 1).split('\n')[0]);
      await h.press(page, 'Escape');
      await h.shortcut(page, 'Alt', ' ');
      await h.press(page, 'a');
      await page.waitForFunction((s) => document.querySelector(s).complete, {}, `${h.dialogSelector(ABOUT)} img`);
      const looks = await page.evaluate(() => Array.from(document.querySelectorAll('.zk-dialog, .zk-dialog img'),
        (e) => [getComputedStyle(e).position, e.tagName === 'IMG' ? e.naturalWidth > 0 : true]));
      assert.deepEqual(looks, [['absolute', true], ['absolute', true], ['absolute', true], ['absolute', true]],
        'windows placed by the style sheet, pictures decoded');
      await h.press(page, 'Escape');
      // Installing and offline use work under the policy too.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
        .catch(() => assert.fail('no service worker controls the page under the policy'));
      const session = await devtools(page);
      if (session) assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      assert.deepEqual(refused, [], 'the browser reported violations of the policy');
      assert.deepEqual(page.problems, []);
    } finally {
      server.close();
    }
    // Without 'wasm-unsafe-eval' the program cannot run, and the page says so.
    const strictest = await h.serve(folder(), { 'Content-Security-Policy': STRICT_POLICY.replace(" 'wasm-unsafe-eval'", '') });
    try {
      const page = await blankPage(browser);
      await page.goto(strictest.url, { waitUntil: 'load' });
      await page.waitForSelector('#zenkel-failed:not([hidden])');
      const note = await page.$eval('#zenkel-failed', (p) => ({
        text: p.textContent, lines: Math.round(p.getBoundingClientRect().height / parseFloat(getComputedStyle(p).lineHeight)),
      }));
      assert.match(note.text, /cannot start.*WebAssembly/);
      assert.ok(note.lines <= 2, `the note takes ${note.lines} lines`);
      assert.equal(await h.isOpen(page, MAIN), false);
    } finally {
      strictest.close();
    }
  },

  // A field keeps the first 32,767 characters of a paste, as the desktop
  // edit controls do, and the program reads what it keeps.
  async paste_of_8_mib(browser) {
    const server = await h.serve(folder());
    try {
      await browser.defaultBrowserContext().overridePermissions(server.url.slice(0, -1),
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      const page = await h.open(browser, server.url);
      const text = '1' + '2'.repeat(8 * 1024 * 1024 - 1);
      await page.evaluate((t) => navigator.clipboard.writeText(t), text);
      const xp = h.controlSelector(MAIN, IDC_XP_EDIT);
      await page.$eval(xp, (edit) => { edit.value = ''; });
      await paste(page, xp);
      assert.equal(await page.$eval(xp, (edit) => edit.value.length), EDIT_LIMIT);
      await h.press(page, 'Enter');
      assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), levelLabel(0, text.slice(0, EDIT_LIMIT)));

      await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
      const attack = h.controlSelector(COMBAT, IDC_ATTACK);
      await page.$eval(attack, (edit) => { edit.value = ''; });
      await paste(page, attack);
      assert.equal(await page.$eval(attack, (edit) => edit.value.length), EDIT_LIMIT);
      await h.press(page, 'Enter');
      assert.equal(await h.text(page, COMBAT, IDC_CLOSE_COMBAT),
                   cli('combat', text.slice(0, EDIT_LIMIT), 1, 1, 1, 1, 1, 1).split('\n')[0]);
      await h.press(page, 'Escape');
      // The program goes on as before.
      await page.$eval(xp, (edit) => { edit.value = '1500'; });
      await h.click(page, h.controlSelector(MAIN, IDC_RECALC));
      assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), levelLabel(0, 1500));
      assert.equal(await page.$eval('#zenkel-failed', (note) => note.hidden), true);
      assert.deepEqual(page.problems, []);
    } finally {
      server.close();
    }
  },

  // A first visit fetches each file of the page once: the service worker
  // keeps the copies the page fetched, from the browser's HTTP cache, and
  // fetches only those the page did not. (The browser may ask again for an
  // icon of the manifest it fetched itself; told its copy is current, it
  // moves no bytes of it.)
  async first_visit_fetches_each_file_once(browser) {
    const server = await h.serve(folder());
    try {
      const page = await h.open(browser, server.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
        .catch(() => assert.fail('no service worker controls the page'));
      const session = await page.target().createCDPSession();
      assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      const counts = {};
      for (const name of server.sent) counts[name] = (counts[name] || 0) + 1;
      assert.deepEqual(Object.entries(counts).filter(([, count]) => count > 1), [], `fetched more than once: ${server.sent}`);
      const kept = await page.evaluate(async () => (await (await caches.open((await caches.keys())[0])).keys())
        .map((request) => new URL(request.url).pathname));
      const wanted = ['/', '/service-worker.js', ...kept.filter((name) => name !== '/index.html')];
      assert.deepEqual(Object.keys(counts).sort(), wanted.sort(), 'what the visit fetched');
      assert.deepEqual(page.problems, []);
    } finally {
      server.close();
    }
  },

  // Served by a host, the page can be installed and, once visited, opens
  // and works with no network; a new version replaces the files kept.
  async installable_and_offline(browser) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zenkel-page-'));
    fs.cpSync(folder(), copy, { recursive: true, filter: (f) => !/CMakeFiles|tests|bench/.test(path.relative(folder(), f)) });
    const server = await h.serve(copy);
    // The logo as drawn: which drawing, at what size. Where the engine can be
    // given the pixel ratio, the page is on a screen of 2 device pixels per
    // pixel, so that the drawing kept is not the one a plain screen shows.
    // (On a plain screen the program draws the logo from its own bytes.)
    const logo = () => page.$eval(`${h.dialogSelector(MAIN)} img`, async (image) => {
      await image.decode();
      const file = image.currentSrc.startsWith('blob:') ? 'the program\'s own' : image.currentSrc.split('/').pop();
      return { file, width: image.naturalWidth, height: image.naturalHeight };
    });
    let page;
    try {
      page = await h.open(browser, server.url, h.ENGINE === 'chromium' ? { ...DESKTOP, deviceScaleFactor: 2 } : null);
      const session = await devtools(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
        .catch(() => assert.fail('no service worker controls the page'));
      const data = JSON.parse(await page.evaluate(async () => (await fetch(document.querySelector('link[rel="manifest"]').href)).text()));
      assert.equal(data.display, 'standalone');
      assert.ok(data.name && data.short_name && data.start_url && data.theme_color && data.background_color);
      if (session) {
        assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
        const manifest = await session.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
        assert.deepEqual(JSON.parse(manifest.data), data);
      }
      const icons = await page.evaluate((list) => Promise.all(list.map(async (icon) => {
        const image = new Image();
        image.src = new URL(icon.src, document.querySelector('link[rel="manifest"]').href).href;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight} ${icon.purpose}`;
      })), data.icons);
      for (const want of ['192x192 any', '512x512 any', '192x192 maskable', '512x512 maskable'])
        assert.ok(icons.includes(want), `no icon ${want} in ${icons.join(', ')}`);
      const online = await logo();
      const kept = await page.evaluate(() => caches.keys());
      assert.equal(kept.length, 1);
      assert.match(kept[0], /^zenkel-1\.0\.0\.1-/, 'the files are kept under the program version');

      // No network: the host is gone (and, where the browser can be told,
      // the browser is offline too); the page still opens and recalculates.
      server.refuse(true);
      if (session) await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await page.waitForSelector(h.dialogSelector(MAIN));
      await h.idle(page);
      await page.$eval(h.controlSelector(MAIN, IDC_XP_EDIT), (edit) => { edit.value = '1500'; });
      await h.click(page, h.controlSelector(MAIN, IDC_RECALC));
      assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), levelLabel(0, 1500));
      assert.equal((await h.readGrid(page)).rows.length, 88);
      assert.deepEqual(await logo(), online, 'the logo offline is not the one shown online');
      if (session) await page.setOfflineMode(false);

      // A new version of the page, with a changed style sheet: its worker
      // replaces the kept files, and keeps the new style sheet, not the old
      // one the browser's HTTP cache still holds.
      const worker = path.join(copy, 'service-worker.js');
      const sheet = path.join(copy, 'zenkel.css');
      const oldSheet = fs.readFileSync(sheet, 'utf8');
      const newSheet = `${oldSheet}\n/* version 9.9 */\n`;
      fs.writeFileSync(sheet, newSheet);
      const digest = (text) => crypto.createHash('sha256').update(text).digest('hex');
      const oldWorker = fs.readFileSync(worker, 'utf8');
      const oldEntry = new RegExp(`(["'])zenkel\\.css\\1:\\s*(["'])${digest(oldSheet)}\\2`);
      const cacheName = /\bCACHE\s*=\s*(["'])zenkel-[^"']*\1/;
      assert.match(oldWorker, oldEntry, 'the worker names zenkel.css with its SHA-256');
      assert.match(oldWorker, cacheName, 'the worker names its cache');
      fs.writeFileSync(worker, oldWorker.replace(cacheName, "CACHE='zenkel-9.9'")
        .replace(oldEntry, `'zenkel.css':'${digest(newSheet)}'`));
      server.refuse(false);
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(async () => (await caches.keys()).join() === 'zenkel-9.9', { polling: 100 });
      assert.equal(await page.evaluate(async () => (await (await caches.open('zenkel-9.9')).match('zenkel.css')).text()),
                   newSheet, 'the new version keeps the old style sheet');
      assert.deepEqual(page.problems.filter((p) => !/ERR_INTERNET_DISCONNECTED|Failed to load/.test(p)), []);
    } finally {
      server.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  },

  // The main window index.html holds before the program runs (made at build
  // time from the templates) is the one the program draws, element for
  // element, box for box and text for text, on the desktop and on phones,
  // in the page's font and in fonts that give other dialog units. It is
  // compared with the program's own window drawn from scratch: the program
  // is kept from taking the first window over, so a difference cannot be
  // hidden by what the program writes into it. The page is busy until the
  // program has the window; where scripts are off, or the program cannot
  // load, nothing is left of it.
  async first_window_is_the_programs(browser) {
    const cases = [
      { viewport: DESKTOP }, ...PHONES.map((viewport) => ({ viewport })),
      { viewport: DESKTOP, font: 'DejaVu Sans Mono' }, { viewport: PHONES[1], font: 'DejaVu Sans Mono' },
      { viewport: DESKTOP, font: 'Liberation Sans' },
    ];
    // Every element of the window as a line: its tag, the attributes both
    // sides write (not the style the program sets through the CSSOM, nor the
    // keys only the program knows), its box from the window's corner, its own
    // text and a field's or list's value.
    const describe = (page, selector) => page.evaluate((frameSelector) => {
      const frame = document.querySelector(frameSelector);
      const corner = frame.getBoundingClientRect();
      // What describes a grid cell is the page's to write as it takes the grid over.
      const skipped = new Set(['style', 'id', 'data-key', 'data-flags', 'src', 'value', 'selected', 'aria-describedby']);
      const round = (value) => Math.round(value * 64) / 64;
      return [frame, ...frame.querySelectorAll('*')].map((element) => {
        const r = element.getBoundingClientRect();
        const attributes = element.getAttributeNames().filter((name) => !skipped.has(name) || (name === 'id' && element !== frame))
          .sort().map((name) => `${name}=${element.getAttribute(name)}`);
        const own = Array.from(element.childNodes, (node) => (node.nodeType === Node.TEXT_NODE ? node.data : '')).join('');
        const value = element.tagName === 'INPUT' || element.tagName === 'SELECT' ? ` value=${element.value}` : '';
        return `${element.tagName} ${attributes.join(' ')} [${[r.left - corner.left, r.top - corner.top, r.width, r.height]
          .map(round)}] ${JSON.stringify(own)}${value}`;
      });
    }, selector);
    const server = await h.serve(folder());
    try {
      const units = new Set();
      for (const { viewport, font } of cases) {
        const context = `${viewport.width}x${viewport.height}${font ? ', ' + font : ''}`;
        const prepare = async (page) => {
          await page.setViewport(viewport);
          if (font) {
            await page.evaluateOnNewDocument((family) => {
              const sheet = new CSSStyleSheet();
              sheet.replaceSync(`body { font-family: "${family}"; }`);
              document.adoptedStyleSheets = [sheet];
            }, font);
          }
        };
        // The page alone: its scripts but the first never arrive, so the program never starts.
        const alone = await blankPage(browser);
        await prepare(alone);
        // Not from the copies the service worker keeps, which the blocking would not see.
        await alone.setBypassServiceWorker(true);
        await alone.setRequestInterception(true);
        alone.on('request', (request) => (/\/zenkel(-dom|-wasm)?\.js$/.test(request.url())
          ? request.respond({ status: 200, contentType: 'text/javascript', body: '' }) : request.continue()));
        await alone.goto(server.url, { waitUntil: 'load' });
        await alone.evaluate(() => document.fonts.ready);
        await alone.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const drawn = await describe(alone, '#zenkel-first');
        assert.equal(await alone.evaluate(() => document.documentElement.getAttribute('aria-busy')), 'true',
          `${context}: the page is not busy before the program runs`);
        units.add(await alone.evaluate(() => ['--zk-base-x', '--zk-base-y']
          .map((name) => document.documentElement.style.getPropertyValue(name)).join('x')));
        assert.deepEqual(alone.problems, [], `${context}: the page alone`);
        await alone.close();

        // The program's window, drawn by the program itself: the first window
        // is made another template's, so the program does not take it over.
        const page = await blankPage(browser);
        await prepare(page);
        await page.evaluateOnNewDocument(() => {
          new MutationObserver((changes, observer) => {
            const first = document.getElementById('zenkel-first');
            if (first) {
              first.dataset.template = 'none';
              observer.disconnect();
            }
          }).observe(document, { childList: true, subtree: true });
        });
        await page.goto(server.url, { waitUntil: 'load' });
        await page.waitForSelector(h.dialogSelector(MAIN));
        await h.idle(page);
        assert.equal(await page.$('#zenkel-first'), null, `${context}: the first window stayed`);
        const program = await describe(page, h.dialogSelector(MAIN));
        const differs = drawn.findIndex((line, i) => line !== program[i]);
        assert.ok(differs < 0 && drawn.length === program.length, `${context}: the first window is not the program's ` +
          `from element ${differs}:\n  first window: ${drawn[differs]}\n  program:      ${program[differs]}`);
        assert.deepEqual(page.problems, []);
        await page.close();
      }
      assert.ok(units.size > 1, `every font gave the same units: ${[...units]}`);
    } finally {
      server.close();
    }

    // Without scripts the page says it needs them, and shows no window.
    const still = await browser.newPage();
    await still.setJavaScriptEnabled(false);
    await still.goto(h.fileUrl(options.page), { waitUntil: 'load' });
    assert.deepEqual(await still.evaluate(() => [getComputedStyle(document.getElementById('zenkel-first')).display,
      document.getElementById('zenkel-noscript').getClientRects().length > 0]), ['none', true]);
    await still.close();

    // If the program cannot load, the page says so, and shows no window.
    // (Opened from disk, the program is zenkel-wasm.js.)
    const broken = await blankPage(browser);
    await broken.setRequestInterception(true);
    broken.on('request', (request) => (request.url().endsWith('/zenkel-wasm.js') ? request.abort() : request.continue()));
    await broken.goto(h.fileUrl(options.page), { waitUntil: 'load' });
    await broken.waitForSelector('#zenkel-failed:not([hidden])');
    assert.match(await broken.$eval('#zenkel-failed', (p) => p.textContent), /cannot start.*zenkel-wasm\.js/);
    assert.equal(await broken.$('#zenkel-first'), null);
    await broken.close();
  },

  async about_box_releases_its_image(browser) {
    const page = await h.open(browser, h.fileUrl(options.page));
    const urls = [];
    for (let i = 0; i < 2; i++) {
      await h.shortcut(page, 'Alt', ' ');
      await h.press(page, 'a');
      const icon = `${h.dialogSelector(ABOUT)} img`;
      await page.waitForFunction((s) => document.querySelector(s).complete, {}, icon);
      urls.push(await page.$eval(icon, (img) => img.src));
      await h.click(page, `${h.dialogSelector(ABOUT)} [data-id="${IDOK}"]`);
    }
    const alive = await page.evaluate((list) => Promise.all(list.map((url) =>
      fetch(url).then(() => true, () => false))), urls);
    assert.deepEqual(alive, [false, false], 'image URLs still alive after the About box closed');
    assert.deepEqual(page.problems.filter((p) => !/blob:/.test(p)), []);
  },
};

h.runScenario('conventions.js', scenarios, options, (scenario, browser) => scenario(browser));
