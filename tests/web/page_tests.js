// The page in headless Chromium, driven by keyboard and mouse as a user
// would. Usage: node page_tests.js --page build/web/index.html
//               [--cli path/to/native/zenkel-cli] SCENARIO
// Every number the page shows is compared with the native command line's.
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const { MAIN, ABOUT, COMBAT } = h;
const { IDC_XP_EDIT, IDC_PROGRESS_LIST, IDC_RECALC, IDC_SKILL_COMBO, IDC_LEVEL_LABEL, IDC_COMBAT_LEVEL, IDCANCEL,
  IDOK, IDC_ATTACK, IDC_STRENGTH, IDC_DEFENSE, IDC_HITPOINT, IDC_RANGER, IDC_PRAYER, IDC_MAGIC, IDC_CLOSE_COMBAT,
  IDC_RANGER_COMBAT, IDC_MAGIC_COMBAT } = h.P.Control;
// attack ... magic, in the CLI's order
const LEVEL_FIELDS = [IDC_ATTACK, IDC_STRENGTH, IDC_DEFENSE, IDC_HITPOINT, IDC_RANGER, IDC_PRAYER, IDC_MAGIC];
const RESULT_FIELDS = [IDC_CLOSE_COMBAT, IDC_RANGER_COMBAT, IDC_MAGIC_COMBAT];

const options = h.scenarioOptions();

function cli(...args) {
  return h.nativeCli(options, ...args);
}

// Runs in the page before its scripts: records in window.__wasmStarts how
// each WebAssembly module is compiled, as it streams in (with the address
// and type of the response) or from bytes in memory.
function watchWasm() {
  window.__wasmStarts = [];
  const { compileStreaming, instantiate, instantiateStreaming } = WebAssembly;
  const streamed = (response) => window.__wasmStarts.push({ how: 'streamed', url: response.url,
    type: response.headers.get('Content-Type') });
  WebAssembly.compileStreaming = (source) => Promise.resolve(source).then((response) => {
    streamed(response);
    return compileStreaming.call(WebAssembly, response);
  });
  WebAssembly.instantiateStreaming = (source, imports) => Promise.resolve(source).then((response) => {
    streamed(response);
    return instantiateStreaming.call(WebAssembly, response, imports);
  });
  // A module compiled before is only instantiated.
  WebAssembly.instantiate = (source, imports) => {
    if (!(source instanceof WebAssembly.Module)) window.__wasmStarts.push({ how: 'from memory', bytes: source.byteLength });
    return instantiate.call(WebAssembly, source, imports);
  };
}

// The skills' list labels in list order, as the native tool lists them.
function skillLabels() {
  return cli('skills').trimEnd().split('\n').map((line) => line.split('\t')[1]);
}

// The grid and label the native program gives for `skill` at `xp`, as a
// report list shows them: its first column is left-aligned whatever its format.
function expectedTable(skill, xp) {
  const table = JSON.parse(cli('table', skill, xp, '--format', 'json'));
  const columns = table.columns.map((column, i) => ({ ...column, align: i === 0 ? 'left' : column.align }));
  return {
    label: table.label,
    grid: {
      columns,
      cellAlign: columns.map((column) => (table.rows.length ? column.align : '')),
      rows: table.rows,
    },
  };
}

async function shows(page, skill, xp, context) {
  const expected = expectedTable(skill, xp);
  assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), expected.label, `${context}: level label`);
  assert.deepEqual(await h.readGrid(page), expected.grid, `${context}: grid of skill ${skill} at XP ${xp}`);
}

async function xpField(page) {
  return h.text(page, MAIN, IDC_XP_EDIT);
}

// Tab from the skill list to the XP field, replacing its text.
async function typeXp(page, xp) {
  await page.focus(h.controlSelector(MAIN, IDC_SKILL_COMBO));
  await h.press(page, 'Tab');
  assert.deepEqual(await h.focused(page), { template: MAIN, id: IDC_XP_EDIT, tag: 'INPUT' });
  await h.type(page, String(xp));
}

async function openSystemMenuByKeyboard(page) {
  await h.shortcut(page, 'Alt', ' ');
  await page.waitForSelector('.zk-menu');
}

async function pressTab(page, backwards) {
  if (backwards) await h.shortcut(page, 'Shift', 'Tab');
  else await h.press(page, 'Tab');
  return h.focused(page);
}

// The refusal tip: whether it shows, its words, its top-left corner in the
// page while it shows, and what the page's live regions hold.
async function refusalTip(page) {
  return page.evaluate(() => {
    const tip = document.querySelector('.zk-tip');
    const open = Boolean(tip && tip.matches(':popover-open'));
    const box = open ? tip.getBoundingClientRect() : null;
    return {
      open,
      words: tip ? Array.from(tip.children, (part) => part.textContent) : [],
      left: box ? box.left : null,
      top: box ? box.top : null,
      told: Array.from(document.querySelectorAll('[role="status"]'), (region) => region.textContent).filter(Boolean),
    };
  });
}

// Where the tip of a refusal in the focused field belongs: just under the
// field, at the caret. The caret is found from the text before it, as a
// canvas measures it in the field's font, less what the field scrolled.
async function caretUnderField(page) {
  return page.evaluate(() => {
    const field = document.activeElement;
    const style = getComputedStyle(field);
    const context = document.createElement('canvas').getContext('2d');
    context.font = style.font;
    const box = field.getBoundingClientRect();
    const scale = box.width / field.offsetWidth;
    const before = context.measureText(field.value.slice(0, field.selectionEnd)).width;
    const caret = field.clientLeft + parseFloat(style.paddingLeft) + before - field.scrollLeft;
    return { x: box.left + caret * scale, y: box.bottom, scrolled: field.scrollLeft > 0, scale };
  });
}

// What the screen reader is given to say: the text of each polite live
// region in the accessibility tree.
async function liveText(page) {
  const cdp = await page.createCDPSession();
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const textOf = (node) => (node.role && node.role.value === 'StaticText' ? node.name.value :
      (node.childIds || []).map((id) => textOf(byId.get(id) || {})).join(''));
    return nodes.filter((node) => (node.properties || []).some((property) =>
      property.name === 'live' && property.value.value === 'polite') && node.role.value === 'status')
      .map(textOf).filter(Boolean);
  } finally {
    await cdp.detach();
  }
}

const REFUSAL_WORDS = ['Unacceptable character', 'You can only type a number here.'];
const REFUSAL_SPOKEN = 'Unacceptable character. You can only type a number here.';

// Types `letter` into the focused field, which refuses it: the field keeps
// `kept`, and the tip shows the refusal's words under the field at the
// caret, and is told through a live region. Returns the tip.
async function refuse(page, letter, kept, context) {
  const expected = await caretUnderField(page);
  await h.type(page, letter);
  assert.equal(await page.evaluate(() => document.activeElement.value), kept, `${context}: the field's text`);
  await page.waitForFunction((spoken) => Array.from(document.querySelectorAll('[role="status"]'))
    .some((region) => region.textContent === spoken), {}, REFUSAL_SPOKEN);
  const tip = await refusalTip(page);
  assert.equal(tip.open, true, `${context}: the tip shows`);
  assert.deepEqual(tip.words, REFUSAL_WORDS, `${context}: the tip's words`);
  assert.ok(Math.abs(tip.left - expected.x) <= 1.5, `${context}: the tip at x ${tip.left}, the caret at ${expected.x}`);
  assert.ok(Math.abs(tip.top - expected.y) <= 1, `${context}: the tip at y ${tip.top}, under the field at ${expected.y}`);
  assert.deepEqual(tip.told, [REFUSAL_SPOKEN], `${context}: what the live regions hold`);
  assert.deepEqual(await liveText(page), [REFUSAL_SPOKEN], `${context}: what a screen reader is given to say`);
  return { ...tip, expected };
}

// How a window over the main window holds the page: it is a modal <dialog>
// in the top layer, and the main window behind it is inert, so not even a
// script can give one of its controls the focus.
async function holdsThePage(page, templateId) {
  return page.evaluate((top, field) => {
    const window = document.querySelector(top);
    const before = document.activeElement;
    document.querySelector(field).focus();
    return { tag: window.tagName, modal: window.matches(':modal'), behindTakesFocus: document.activeElement !== before };
  }, h.dialogSelector(templateId), h.controlSelector(MAIN, IDC_XP_EDIT));
}
const HOLDS_THE_PAGE = { tag: 'DIALOG', modal: true, behindTakesFocus: false };

// The open window menu: a popover shown in the top layer, inside the window
// it belongs to, with the keyboard on its first entry.
async function windowMenu(page) {
  return page.evaluate(() => {
    const menu = document.querySelector('.zk-menu');
    if (!menu) return null;
    const owner = menu.closest('[data-template]');
    return { popover: menu.popover, open: menu.matches(':popover-open'), window: owner ? Number(owner.dataset.template) : null,
      focused: document.activeElement.getAttribute('aria-label') };
  });
}

// The ids of the buttons that look like the default one.
async function defaultLook(page, templateId) {
  return page.$$eval(`${h.dialogSelector(templateId)} .zk-default`, (buttons) => buttons.map((b) => Number(b.dataset.id)));
}

const scenarios = {
  async opening_state(page) {
    assert.equal(await page.title(), 'Zenkel Calculator - www.zenkel.example - Free (v1.02)');
    assert.match(await page.$eval('footer', (footer) => footer.textContent), /version 1\.0\.0\.1/);
    const favicon = await page.$eval('link[rel="icon"]', (link) => link.href);
    assert.match(favicon, /^blob:/, 'the favicon is the program icon, decoded by the browser');
    assert.equal(await h.text(page, MAIN, IDC_SKILL_COMBO), 'Combat (Attack, Strength, Defense, Ranger)');
    assert.deepEqual(await page.$$eval(`${h.controlSelector(MAIN, IDC_SKILL_COMBO)} option`,
                                       (options) => options.map((o) => o.textContent)), skillLabels());
    assert.equal(await xpField(page), '0');
    await shows(page, 0, 0, 'opening');
    const grid = await h.readGrid(page);
    assert.equal(grid.columns.length, 70);
    assert.equal(grid.rows.length, 98);
    assert.deepEqual(await h.focused(page), { template: MAIN, id: IDC_SKILL_COMBO, tag: 'SELECT' });
    assert.equal(await h.isOpen(page, ABOUT), false);
    assert.equal(await h.isOpen(page, COMBAT), false);
    // Both pictures are the resource bytes, decoded by the browser.
    const pictures = await page.$$eval('img', (images) =>
      images.map((image) => [image.complete, image.naturalWidth, image.naturalHeight]));
    assert.deepEqual(pictures, [[true, 120, 42]]);
  },

  // Served, the program's WebAssembly is zenkel.wasm, compiled as it
  // streams in; the script holding it for the page opened from disk is never
  // fetched.
  async served_over_http(page, browser) {
    const server = await h.serve(path.dirname(options.page));
    try {
      const served = await h.open(browser, server.url, null, (tab) => tab.evaluateOnNewDocument(watchWasm));
      assert.equal(await h.text(served, MAIN, IDC_LEVEL_LABEL), ' Level: 1');
      assert.equal((await h.readGrid(served)).rows.length, 98);
      assert.deepEqual(await served.evaluate(() => window.__wasmStarts),
                       [{ how: 'streamed', url: `${server.url}zenkel.wasm`, type: 'application/wasm' }]);
      assert.ok(!server.requests.includes('/zenkel-wasm.js'), 'the page fetched the script holding the WebAssembly');
      assert.deepEqual(served.problems, []);
    } finally {
      server.close();
    }
  },

  // Opened from disk, where the page can fetch no file, the page's script
  // and program come as zenkel-wasm.js, the WebAssembly inside it, compiled
  // from memory.
  async opened_from_disk_starts_from_the_embedded_program(page, browser) {
    const loaded = [];
    const opened = await h.open(browser, h.fileUrl(options.page), null, async (tab) => {
      await tab.evaluateOnNewDocument(watchWasm);
      tab.on('request', (request) => loaded.push(path.basename(new URL(request.url()).pathname)));
    });
    assert.equal(await h.text(opened, MAIN, IDC_LEVEL_LABEL), ' Level: 1');
    const wasm = fs.statSync(path.join(path.dirname(options.page), 'zenkel.wasm')).size;
    assert.deepEqual(await opened.evaluate(() => window.__wasmStarts), [{ how: 'from memory', bytes: wasm }]);
    assert.deepEqual(loaded.filter((name) => /^zenkel.*\.(js|wasm)$/.test(name)),
                     ['zenkel-start.js', 'zenkel-wasm.js']);
    assert.deepEqual(opened.problems, []);
  },

  async xp_and_enter_recalculate(page) {
    await typeXp(page, 1500);
    await h.press(page, 'Enter');
    await shows(page, 0, 1500, 'after Enter in the XP field');
    // Scrolled down, a recalculation rewrites the rows in view and, after
    // them, those above and below.
    await page.$eval(h.controlSelector(MAIN, IDC_PROGRESS_LIST), (list) => { list.scrollTop = list.scrollHeight / 2; });
    await typeXp(page, 50);
    await h.press(page, 'Enter');
    await shows(page, 0, 50, 'after Enter with the grid scrolled');
    await typeXp(page, 1500);
    await h.press(page, 'Enter');
    // Picking a skill with the keyboard recalculates at once: Mining is one
    // Down per skill above it.
    const labels = skillLabels();
    const mining = labels.indexOf('Mining');
    const prayer = labels.indexOf('Prayer');
    await h.shortcut(page, 'Shift', 'Tab');
    assert.deepEqual(await h.focused(page), { template: MAIN, id: IDC_SKILL_COMBO, tag: 'SELECT' });
    for (let i = 0; i < mining; i++) await h.press(page, 'ArrowDown');
    assert.equal(await h.text(page, MAIN, IDC_SKILL_COMBO), 'Mining');
    await shows(page, mining, 1500, 'after picking Mining');
    const grid = await h.readGrid(page);
    assert.equal(grid.columns.length, 6);
    assert.equal(grid.rows.length, 88);
    // From Combat's 70 columns to Prayer: none of the old ones stays.
    for (let i = mining; i < prayer; i++) await h.press(page, 'ArrowDown');
    await shows(page, prayer, 1500, 'after picking Prayer');
  },

  async typing_alone_does_not_recalculate(page) {
    const before = await h.readGrid(page);
    await typeXp(page, '12a-3 b');
    assert.equal(await xpField(page), '123', 'the XP field takes digits only');
    assert.deepEqual(await h.readGrid(page), before, 'typing changed the grid');
    assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), ' Level: 1');
    await h.click(page, h.controlSelector(MAIN, IDC_RECALC));
    await shows(page, 0, 123, 'after Recalc');
  },

  // A typed character that a digits-only field refuses is told by a tip
  // just under the field at the caret, in the system edit control's words,
  // and a screen reader hears it; the tip goes when the field takes a
  // character or loses the focus. Each refusal tells it again.
  async refused_character_is_told_by_a_tip(page) {
    await typeXp(page, '12');
    await refuse(page, 'a', '12', 'after 12');
    // Told again: the region is emptied and filled anew.
    const told = await page.evaluate(() => {
      const region = Array.from(document.querySelectorAll('[role="status"]')).find((r) => r.textContent);
      window.__told = [];
      new MutationObserver(() => window.__told.push(region.textContent)).observe(region,
        { childList: true, characterData: true, subtree: true });
      return region.id;
    });
    await refuse(page, '-', '12', 'a second refusal');
    assert.deepEqual(await page.evaluate(() => window.__told), ['', REFUSAL_SPOKEN], `${told}: emptied, then told again`);
    await h.type(page, '4');
    assert.equal(await xpField(page), '124');
    assert.deepEqual(await refusalTip(page), { open: false, words: REFUSAL_WORDS, left: null, top: null, told: [] },
      'the next digit takes the tip away, and what it told');
    assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), ' Level: 1', 'a refusal does not recalculate');

    // The caret inside the text, and in a field scrolled to its end.
    await h.press(page, 'Home');
    await h.press(page, 'ArrowRight');
    await refuse(page, 'x', '124', 'the caret after the first digit');
    await h.press(page, 'End');
    await h.type(page, '9'.repeat(40));
    assert.equal((await caretUnderField(page)).scrolled, true, 'forty digits scroll the field');
    await refuse(page, 'y', '124' + '9'.repeat(40), 'the field scrolled');
    // Leaving the field takes the tip away.
    await h.press(page, 'Tab');
    assert.equal((await refusalTip(page)).open, false, 'Tab away takes the tip away');
    assert.deepEqual((await refusalTip(page)).told, []);

    // Each level field of the rating window, drawn scaled, does the same.
    await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
    for (let i = 0; i < LEVEL_FIELDS.length; i++) {
      assert.equal((await h.focused(page)).id, LEVEL_FIELDS[i]);
      const tip = await refuse(page, 'z', await page.evaluate(() => document.activeElement.value),
        `rating window field ${i + 1}`);
      if (i === 0) assert.ok(tip.expected.scale > 1.1, `the rating window is drawn at ${tip.expected.scale}`);
      await h.press(page, 'Tab');
    }
    await h.press(page, 'Escape');
    assert.equal(await h.isOpen(page, COMBAT), false);
    assert.equal((await refusalTip(page)).open, false, 'no tip left over after the window closed');
  },

  // The tip goes by itself after the rule's time; a further refusal shows
  // it for the whole time again.
  async refusal_tip_goes_by_itself(page) {
    const time = h.P.Refusal.TipMilliseconds;
    await page.focus(h.controlSelector(MAIN, IDC_XP_EDIT));
    await page.evaluate(() => {
      window.__tip = { refused: [], closed: [] };
      document.addEventListener('beforeinput', () => window.__tip.refused.push(performance.now()), true);
      // Fired at once as the popover hides.
      document.addEventListener('beforetoggle', (event) => {
        if (event.newState === 'closed') window.__tip.closed.push(performance.now());
      }, true);
    });
    await h.type(page, 'a');
    assert.equal((await refusalTip(page)).open, true);
    await new Promise((resolve) => setTimeout(resolve, time / 5));
    await h.type(page, 'b');
    await page.waitForFunction(() => window.__tip.closed.length > 0, { timeout: 3 * time });
    const { refused, closed } = await page.evaluate(() => window.__tip);
    assert.equal(refused.length, 2);
    assert.equal(closed.length, 1, 'the tip went once');
    const stayed = closed[0] - refused[1];
    assert.ok(stayed >= time - 1 && stayed < time + 1000,
      `the tip stayed ${stayed} ms after the second refusal (${closed[0] - refused[0]} ms after the first)`);
    assert.deepEqual(await refusalTip(page), { open: false, words: REFUSAL_WORDS, left: null, top: null, told: [] });
    assert.equal(await xpField(page), '0');
  },

  // The page keeps from the browser the keys the dialog manager takes, and
  // only those: a key the rules leave to the control stays the browser's.
  async page_keeps_only_the_keys_the_dialog_manager_takes(page) {
    const kept = async (id, init) => {
      await page.focus(h.controlSelector(MAIN, id));
      const prevented = await page.$eval(h.controlSelector(MAIN, id), (control, eventInit) => {
        const event = new KeyboardEvent('keydown', { ...eventInit, bubbles: true, cancelable: true });
        control.dispatchEvent(event);
        return event.defaultPrevented;
      }, init);
      await h.idle(page);
      return prevented;
    };
    const cases = [
      ['Enter in a field', IDC_XP_EDIT, { key: 'Enter' }, true],
      ['Shift+Enter in a field', IDC_XP_EDIT, { key: 'Enter', shiftKey: true }, true],
      ['Control+Enter in a field', IDC_XP_EDIT, { key: 'Enter', ctrlKey: true }, false],
      ['F1', IDC_XP_EDIT, { key: 'F1' }, true],
      ['Shift+F1', IDC_XP_EDIT, { key: 'F1', shiftKey: true }, false],
      ['Alt+Shift+Space', IDC_XP_EDIT, { key: ' ', altKey: true, shiftKey: true }, false],
      ['Alt+F4', IDC_XP_EDIT, { key: 'F4', altKey: true }, false],
      ['Down in a field', IDC_XP_EDIT, { key: 'ArrowDown' }, false],
      ['Space on a button', IDC_RECALC, { key: ' ' }, false],
      ['Shift+Down on a button', IDC_RECALC, { key: 'ArrowDown', shiftKey: true }, false],
      ['Control+Menu key', IDC_XP_EDIT, { key: 'ContextMenu', ctrlKey: true }, false],
      ['Down on a button', IDC_RECALC, { key: 'ArrowDown' }, true],
    ];
    const seen = [];
    for (const [name, id, init] of cases) seen.push([name, await kept(id, init)]);
    assert.deepEqual(seen, cases.map(([name, , , expected]) => [name, expected]), 'keys kept from the browser');
    assert.equal((await h.focused(page)).id, IDCANCEL, 'Down on Recalc goes to the next button of its group');
  },

  async rating_window(page) {
    await page.evaluate(() => {
      window.__focusMoves = [];
      document.addEventListener('focusin', (event) => window.__focusMoves.push(event.target.dataset.id || event.target.className));
    });
    await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
    assert.ok(await h.isOpen(page, COMBAT), 'Combat Level opens the rating window');
    assert.deepEqual(await page.evaluate(() => window.__focusMoves), [String(IDC_COMBAT_LEVEL), String(IDC_ATTACK)],
      'the focus goes from the button straight to the first field, once the window is shown');
    assert.deepEqual(await holdsThePage(page, COMBAT), HOLDS_THE_PAGE, 'main window blocked');
    const mainBefore = await h.readGrid(page);
    const initial = await Promise.all(RESULT_FIELDS.map((id) => h.text(page, COMBAT, id)));
    assert.deepEqual(await h.focused(page), { template: COMBAT, id: LEVEL_FIELDS[0], tag: 'INPUT' });
    // The fields in tab order: Attack, Strength, Defense, Hitpoint, Ranger, Prayer, Magic.
    const levels = { [IDC_ATTACK]: 40, [IDC_STRENGTH]: 50, [IDC_DEFENSE]: 60, [IDC_HITPOINT]: 45, [IDC_RANGER]: 30,
      [IDC_PRAYER]: 20, [IDC_MAGIC]: 10 };
    const tabOrder = LEVEL_FIELDS;
    for (let i = 0; i < tabOrder.length; i++) {
      assert.equal((await h.focused(page)).id, tabOrder[i]);
      await h.type(page, String(levels[tabOrder[i]]));
      if (i + 1 < tabOrder.length) await h.press(page, 'Tab');
    }
    assert.deepEqual(await Promise.all(RESULT_FIELDS.map((id) => h.text(page, COMBAT, id))), initial,
      'typing alone computes nothing');
    await h.press(page, 'Enter');
    const args = LEVEL_FIELDS.map((id) => levels[id]);
    const expected = cli('combat', ...args).trimEnd().split('\n');
    assert.deepEqual(await Promise.all(RESULT_FIELDS.map((id) => h.text(page, COMBAT, id))), expected, 'Enter');
    assert.ok(await h.isOpen(page, COMBAT), 'Enter leaves the window open');
    // Recalc after changing Magic: clicked, its text selected by the keyboard.
    await h.click(page, h.controlSelector(COMBAT, IDC_MAGIC));
    await h.press(page, 'End');
    await h.shortcut(page, 'Shift', 'Home');
    await h.type(page, '99');
    await h.click(page, `${h.dialogSelector(COMBAT)} [data-id="${IDOK}"]`);
    levels[IDC_MAGIC] = 99;
    const again = cli('combat', ...LEVEL_FIELDS.map((id) => levels[id])).trimEnd().split('\n');
    assert.deepEqual(await Promise.all(RESULT_FIELDS.map((id) => h.text(page, COMBAT, id))), again, 'Recalc');
    // Its window menu opens just under the caption's menu button, or by
    // Shift+F10 under the caption's left end, as the window is drawn (it is
    // drawn scaled, and WebKit reports boxes inside it unscaled).
    const box = async (selector) => (await page.$(selector)).boundingBox();
    const caption = await box(`${h.dialogSelector(COMBAT)} .zk-caption`);
    const button = await box(`${h.dialogSelector(COMBAT)} .zk-menu-button`);
    for (const [how, open, x, y] of [
      ['the menu button', () => h.click(page, `${h.dialogSelector(COMBAT)} .zk-menu-button`), button.x, button.y + button.height],
      ['Shift+F10', () => h.shortcut(page, 'Shift', 'F10'), caption.x, caption.y + caption.height],
    ]) {
      await open();
      await page.waitForSelector('.zk-menu');
      const menu = await box('.zk-menu');
      const left = Math.min(x, page.viewport().width - menu.width);
      assert.ok(Math.abs(menu.x - left) <= 1.5 && Math.abs(menu.y - y) <= 1.5,
        `by ${how}: the menu at (${menu.x}, ${menu.y}), wanted at (${left}, ${y})`);
      await h.press(page, 'Escape');
    }
    // The main window takes no clicks meanwhile.
    await page.mouse.click(...(await center(page, h.controlSelector(MAIN, IDCANCEL))));
    await h.idle(page);
    assert.ok(await h.isOpen(page, MAIN));
    assert.ok(await h.isOpen(page, COMBAT));
    await h.press(page, 'Escape');
    assert.equal(await h.isOpen(page, COMBAT), false, 'Escape closes the rating window');
    assert.deepEqual(await h.readGrid(page), mainBefore, 'the main window is unchanged');
    assert.deepEqual(await h.focused(page), { template: MAIN, id: IDC_COMBAT_LEVEL, tag: 'BUTTON' },
      'the focus comes back to the button that opened it');
  },

  async about_box_by_keyboard(page) {
    await openSystemMenuByKeyboard(page);
    assert.deepEqual(await h.menuEntries(page), ['<u>M</u>ove', '<u>C</u>lose', '-', '<u>A</u>bout zenkel...']);
    await h.press(page, 'ArrowDown');
    await h.press(page, 'ArrowDown');
    await h.press(page, 'Enter');
    assert.ok(await h.isOpen(page, ABOUT), 'About from the menu by arrows and Enter');
    assert.match(await page.$eval(h.dialogSelector(ABOUT), (d) => d.textContent), /zenkel Version 1\.0/);
    assert.deepEqual(await holdsThePage(page, ABOUT), HOLDS_THE_PAGE, 'main window blocked');
    assert.deepEqual(await page.$eval(h.dialogSelector(ABOUT), (about) => [about.getAttribute('aria-labelledby'),
      about.getAttribute('aria-describedby')].map((ids) => ids.split(' ').map((id) => document.getElementById(id).textContent))),
    [['About zenkel'], ['zenkel Version 1.0', 'Free to use and share. No warranty.']], 'named by its caption, described by its text');
    assert.deepEqual(await h.focused(page), { template: ABOUT, id: IDOK, tag: 'BUTTON' });
    await page.waitForFunction((selector) => document.querySelector(selector).complete, {},
      `${h.dialogSelector(ABOUT)} img`);
    assert.deepEqual(await page.$eval(`${h.dialogSelector(ABOUT)} img`, (icon) => [icon.naturalWidth > 0, icon.width]),
      [true, 32], 'the icon is the resource bytes, decoded by the browser');
    await h.press(page, 'Enter');
    assert.equal(await h.isOpen(page, ABOUT), false, 'Enter closes the About box');
    // By its mnemonic, closed with Escape.
    await openSystemMenuByKeyboard(page);
    await h.press(page, 'a');
    assert.ok(await h.isOpen(page, ABOUT), 'About by its mnemonic');
    await h.press(page, 'Escape');
    assert.equal(await h.isOpen(page, ABOUT), false, 'Escape closes the About box');
    // Shift+F10 opens the same menu; "Move" moves the window by the arrow keys until Enter.
    await h.shortcut(page, 'Shift', 'F10');
    await page.waitForSelector('.zk-menu');
    const before = await (await page.$(h.dialogSelector(MAIN))).boundingBox();
    await h.press(page, 'm');
    await h.press(page, 'ArrowRight');
    await h.press(page, 'ArrowRight');
    await h.press(page, 'ArrowDown');
    await h.press(page, 'Enter');
    const after = await (await page.$(h.dialogSelector(MAIN))).boundingBox();
    assert.deepEqual([after.x - before.x, after.y - before.y], [16, 8], 'moved from the menu');
    assert.ok(await h.isOpen(page, MAIN), 'Enter ended the move, not the window');
    // Escape in the menu closes the menu only.
    await openSystemMenuByKeyboard(page);
    await h.press(page, 'Escape');
    assert.equal(await page.$('.zk-menu'), null);
    assert.ok(await h.isOpen(page, MAIN));
    assert.deepEqual(await h.focused(page), { template: MAIN, id: IDC_SKILL_COMBO, tag: 'SELECT' });
  },

  async about_box_by_mouse(page) {
    // The caption's menu button.
    await h.click(page, `${h.dialogSelector(MAIN)} .zk-menu-button`);
    await page.waitForSelector('.zk-menu');
    await h.click(page, '.zk-menu [role="menuitem"]:last-child');
    assert.ok(await h.isOpen(page, ABOUT), 'About by the menu button');
    // The About box has a close button of its own, and moves by its caption.
    const caption = await (await page.$(h.dialogSelector(ABOUT) + ' .zk-title')).boundingBox();
    const before = await (await page.$(h.dialogSelector(ABOUT))).boundingBox();
    await page.mouse.move(caption.x + 10, caption.y + 5);
    await page.mouse.down();
    await page.mouse.move(caption.x + 70, caption.y + 45, { steps: 4 });
    await page.mouse.up();
    const after = await (await page.$(h.dialogSelector(ABOUT))).boundingBox();
    assert.deepEqual([after.x - before.x, after.y - before.y], [60, 40], 'dragged by its caption');
    await h.click(page, `${h.dialogSelector(ABOUT)} .zk-bar-button[aria-label="Close"]`);
    assert.equal(await h.isOpen(page, ABOUT), false, 'the close button closes it');
    // A right-click on the background of the window. (Last, as WebKitGTK's
    // WebDriver leaves the right button pressed after it.)
    const box = await (await page.$(h.dialogSelector(MAIN) + ' .zk-client')).boundingBox();
    await page.mouse.click(box.x + box.width - 4, box.y + 4 * box.height / 10, { button: 'right' });
    await h.idle(page);
    await page.waitForSelector('.zk-menu');
    await h.click(page, '.zk-menu [role="menuitem"]:last-child');
    assert.ok(await h.isOpen(page, ABOUT), 'About by right-click');
    await h.click(page, `${h.dialogSelector(ABOUT)} [data-id="${IDOK}"]`);
    assert.equal(await h.isOpen(page, ABOUT), false, 'OK closes the About box');
    // A right-click on a button opens nothing.
    await h.click(page, h.controlSelector(MAIN, IDC_RECALC), { button: 'right' });
    assert.equal(await page.$('.zk-menu'), null);
  },

  // An owned window opens centred over its owner, moved up where that would
  // run it past the bottom of the viewport, as the desktop keeps a dialog
  // within the work area.
  async owned_window_opens_over_its_owner_in_view(page) {
    const boxes = () => page.evaluate((main, about) => {
      const box = (selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      };
      return { main: box(main), about: box(about), height: innerHeight };
    }, h.dialogSelector(MAIN), h.dialogSelector(ABOUT));
    const openAbout = async () => {
      await h.click(page, `${h.dialogSelector(MAIN)} .zk-menu-button`);
      await page.waitForSelector('.zk-menu');
      await h.click(page, '.zk-menu [role="menuitem"]:last-child');
      assert.ok(await h.isOpen(page, ABOUT));
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    };
    const centre = (low, high) => (low + high) / 2;
    await openAbout();
    const tall = await boxes();
    assert.ok(Math.abs(centre(tall.about.left, tall.about.right) - centre(tall.main.left, tall.main.right)) <= 1,
      `across the owner's middle: ${JSON.stringify(tall)}`);
    assert.ok(Math.abs(centre(tall.about.top, tall.about.bottom) - centre(tall.main.top, tall.main.bottom)) <= 1,
      `down the owner's middle: ${JSON.stringify(tall)}`);
    await h.press(page, 'Escape');
    // As wide, but too short for the box below the owner's middle.
    const viewport = page.viewport();
    const aboutHeight = tall.about.bottom - tall.about.top;
    const height = Math.floor(centre(tall.main.top, tall.main.bottom) + aboutHeight / 4);
    await page.setViewport({ ...viewport, height });
    await openAbout();
    const short = await boxes();
    assert.ok(Math.abs(short.about.bottom - short.height) <= 1, `at the bottom of the viewport: ${JSON.stringify(short)}`);
    assert.ok(Math.abs(centre(short.about.left, short.about.right) - centre(short.main.left, short.main.right)) <= 1,
      `still across the owner's middle: ${JSON.stringify(short)}`);
    await h.press(page, 'Escape');
    await page.setViewport(viewport);
  },

  async focus_stays_in_the_active_dialog(page) {
    const order = [IDC_SKILL_COMBO, IDC_XP_EDIT, IDC_PROGRESS_LIST, IDC_COMBAT_LEVEL, IDC_RECALC, IDCANCEL];
    const forward = [];
    for (let i = 0; i < order.length * 2; i++) forward.push((await pressTab(page, false)).id);
    assert.deepEqual(forward, [...order.slice(1), ...order, order[0]], 'Tab follows the template, round the end');
    const backward = [];
    for (let i = 0; i < order.length; i++) backward.push((await pressTab(page, true)).id);
    assert.deepEqual(backward, [...order].reverse(), 'Shift+Tab goes back');
    // A focused push button looks like the default one, as Enter presses it; elsewhere Recalc does.
    assert.deepEqual(await defaultLook(page, MAIN), [IDC_RECALC]);
    const looks = [];
    for (let i = 0; i < order.length; i++) looks.push([(await pressTab(page, false)).id, ...(await defaultLook(page, MAIN))]);
    assert.deepEqual(looks, [[IDC_XP_EDIT, IDC_RECALC], [IDC_PROGRESS_LIST, IDC_RECALC],
      [IDC_COMBAT_LEVEL, IDC_COMBAT_LEVEL], [IDC_RECALC, IDC_RECALC], [IDCANCEL, IDCANCEL], [IDC_SKILL_COMBO, IDC_RECALC]]);
    // On a push button the arrows move within its group.
    await page.focus(h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
    await h.press(page, 'ArrowRight');
    assert.equal((await h.focused(page)).id, IDC_RECALC, 'Right goes to the next control of the group');
    await h.press(page, 'ArrowUp');
    assert.equal((await h.focused(page)).id, IDC_COMBAT_LEVEL, 'Up goes back');
    await page.focus(h.controlSelector(MAIN, IDC_SKILL_COMBO));
    // Clicks outside the dialog or on its background leave the focus where it is.
    await page.mouse.click(5, 700);
    await h.idle(page);
    assert.equal((await h.focused(page)).id, IDC_SKILL_COMBO);
    const label = await (await page.$(h.controlSelector(MAIN, IDC_LEVEL_LABEL))).boundingBox();
    await page.mouse.click(label.x + 3, label.y + 3);
    await h.idle(page);
    assert.equal((await h.focused(page)).id, IDC_SKILL_COMBO);
    // Over the rating window, Tab never reaches the main window.
    await page.focus(h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
    await h.press(page, 'Enter');
    assert.ok(await h.isOpen(page, COMBAT), 'Enter on a focused button presses it');
    const combatStops = [...LEVEL_FIELDS.slice(1), ...RESULT_FIELDS, IDOK, IDCANCEL, IDC_ATTACK];
    const inCombat = [];
    for (let i = 0; i < combatStops.length; i++) inCombat.push(await pressTab(page, false));
    assert.deepEqual(inCombat.map((f) => f.template), combatStops.map(() => COMBAT));
    assert.deepEqual(inCombat.map((f) => f.id), combatStops);
    await page.mouse.click(...(await center(page, h.controlSelector(MAIN, IDC_XP_EDIT))));
    await h.idle(page);
    assert.equal((await h.focused(page)).template, COMBAT, 'a click on the blocked main window');
    // Enter on the focused Exit button closes the window rather than computing.
    await h.shortcut(page, 'Shift', 'Tab');
    assert.equal((await h.focused(page)).id, IDCANCEL);
    await h.press(page, 'Enter');
    assert.equal(await h.isOpen(page, COMBAT), false);
  },

  // A close request (Escape, Android's Back) for the window on top goes to
  // the program as Escape; the browser does not close the window itself.
  // Afterwards the page is as after Escape: the window is gone, the focus is
  // back where it was, and the main window works again.
  async close_request_closes_the_top_window_as_escape_does(page) {
    const cases = [
      ['the rating window', COMBAT, IDC_COMBAT_LEVEL, async () => {
        await page.focus(h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
        await h.press(page, 'Enter');
      }],
      ['the About box', ABOUT, IDC_XP_EDIT, async () => {
        await page.focus(h.controlSelector(MAIN, IDC_XP_EDIT));
        await openSystemMenuByKeyboard(page);
        await h.press(page, 'a');
      }],
    ];
    for (const [name, templateId, opener, open] of cases) {
      await open();
      assert.deepEqual(await holdsThePage(page, templateId), HOLDS_THE_PAGE, `${name}: modal`);
      const seen = await page.evaluate((selector) => {
        const window = document.querySelector(selector);
        const seen = [];
        window.addEventListener('cancel', (event) => seen.push(['cancel', event.defaultPrevented, window.open]));
        window.requestClose();
        seen.push(['after', window.isConnected && window.open]);
        return seen;
      }, h.dialogSelector(templateId));
      assert.deepEqual(seen, [['cancel', true, true], ['after', true]], `${name}: the program decides, not the browser`);
      await h.idle(page);
      assert.equal(await h.isOpen(page, templateId), false, `${name}: closed by the program`);
      assert.deepEqual(await h.focused(page), { template: MAIN, id: opener, tag: opener === IDC_XP_EDIT ? 'INPUT' : 'BUTTON' },
        `${name}: the focus is back`);
      assert.equal(await page.$eval(h.dialogSelector(MAIN), (main) => main.matches('.zk-inactive') || main.closest('[inert]') !== null),
        false, `${name}: the main window is active again`);
    }
    // The main window takes keys and clicks again.
    await typeXp(page, 1500);
    await h.click(page, h.controlSelector(MAIN, IDC_RECALC));
    await shows(page, 0, 1500, 'after the close requests');
  },

  // The window menu is an auto popover in the window it belongs to (a modal
  // window's too); Escape, a click outside and the browser's own dismissal
  // each close it, and the focus goes back where it was.
  async window_menu_is_a_popover(page) {
    const dismissals = [
      ['Escape', () => h.press(page, 'Escape')],
      ['a click outside', async () => {
        await page.mouse.click(5, 700);
        await h.idle(page);
      }],
      ['the browser', async () => {
        await page.$eval('.zk-menu', (menu) => menu.hidePopover());
        await h.idle(page);
      }],
    ];
    const windows = [
      ['the main window', MAIN, IDC_XP_EDIT, () => page.focus(h.controlSelector(MAIN, IDC_XP_EDIT))],
      ['the rating window', COMBAT, IDC_ATTACK, async () => {
        await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
        assert.equal((await h.focused(page)).id, IDC_ATTACK);
      }],
    ];
    for (const [windowName, templateId, focusedId, prepare] of windows) {
      await prepare();
      for (const [how, dismiss] of dismissals) {
        const context = `${windowName}, closed by ${how}`;
        await h.shortcut(page, 'Shift', 'F10');
        await page.waitForSelector('.zk-menu');
        assert.deepEqual(await windowMenu(page), { popover: 'auto', open: true, window: templateId, focused: 'Move' }, context);
        await dismiss();
        assert.equal(await windowMenu(page), null, `${context}: gone`);
        assert.deepEqual(await h.focused(page), { template: templateId, id: focusedId, tag: 'INPUT' }, `${context}: the focus is back`);
        assert.ok(await h.isOpen(page, templateId), `${context}: the window stays`);
      }
    }
    // The rating window's menu still carries out a choice.
    await h.shortcut(page, 'Shift', 'F10');
    await page.waitForSelector('.zk-menu');
    await h.press(page, 'c');
    assert.equal(await h.isOpen(page, COMBAT), false, 'Close from the rating window\'s menu');
    assert.deepEqual(await h.focused(page), { template: MAIN, id: IDC_COMBAT_LEVEL, tag: 'BUTTON' });
  },

  async grids_match_the_command_line(page) {
    const xps = [0, 1500, 101333, 1210421, 13034430, 13034431];
    const skills = skillLabels().length;
    for (let skill = 0; skill < skills; skill++) {
      await page.select(h.controlSelector(MAIN, IDC_SKILL_COMBO), String(skill));
      for (const xp of xps) {
        await page.$eval(h.controlSelector(MAIN, IDC_XP_EDIT), (edit, value) => { edit.value = value; }, String(xp));
        await h.click(page, h.controlSelector(MAIN, IDC_RECALC));
        await shows(page, skill, xp, `skill ${skill}`);
      }
    }
  },

  async accessibility_tree(page) {
    const check = async (what) => {
      const tree = await page.accessibility.snapshot({ interestingOnly: true });
      const controls = [];
      const walk = (node) => {
        if (['button', 'combobox', 'textbox', 'image', 'grid', 'menuitem', 'dialog'].includes(node.role))
          controls.push(node);
        (node.children || []).forEach(walk);
      };
      walk(tree);
      const unnamed = controls.filter((node) => !node.name || !node.name.trim()).map((node) => node.role);
      assert.deepEqual(unnamed, [], `${what}: controls without a name`);
      return { tree, controls };
    };
    const main = await check('main window');
    const names = main.controls.map((node) => `${node.role}:${node.name}`);
    for (const expected of ['dialog:Zenkel Calculator - www.zenkel.example - Free (v1.02)', 'combobox:Skill',
      'textbox:Current XP', 'grid:Progress table', 'image:Zenkel Calculator logo', 'button:Combat Level',
      'button:Recalc', 'button:Exit', 'button:Window menu'])
      assert.ok(names.includes(expected), `main window: no ${expected} in ${names.join(', ')}`);
    // The grid holds the rows and columns in view, each row and cell with
    // its index in the whole grid, and the grid its whole size; column
    // headers carry the headings, the Level column heads its rows, and each
    // other cell is described by its heading and its level.
    const expected = expectedTable(0, 0).grid;
    const list = h.controlSelector(MAIN, IDC_PROGRESS_LIST);
    const gridTree = async () => {
      const grid = await page.$(list + ' [role="grid"]');
      const tree = await page.accessibility.snapshot({ root: grid, interestingOnly: false });
      const indices = await page.$eval(list, (element) => Array.from(element.querySelectorAll('[role="row"]'), (row) =>
        [Number(row.getAttribute('aria-rowindex')), Array.from(row.children, (cell) => Number(cell.getAttribute('aria-colindex')))]));
      const rows = [];
      const walk = (node) => {
        if (node.role === 'row') rows.push((node.children || []).map((cell) => [cell.role, cell.name, cell.description || '']));
        else (node.children || []).forEach(walk);
      };
      walk(tree);
      return { tree, rows, indices };
    };
    const readRows = async (where) => {
      const { tree, rows, indices } = await gridTree();
      assert.equal(tree.role, 'grid', where);
      assert.equal(rows.length, indices.length, `${where}: every row of the document in the tree`);
      assert.ok(rows.length < expected.rows.length / 2, `${where}: ${rows.length} rows in the tree, of ${expected.rows.length}`);
      rows.forEach((cells, i) => {
        const [rowIndex, columnIndices] = indices[i];
        const wanted = columnIndices.map((c) => {
          if (rowIndex === 1) return ['columnheader', expected.columns[c - 1].header, ''];
          const value = expected.rows[rowIndex - 2][c - 1];
          if (c === 1) return ['rowheader', value, ''];
          return ['gridcell', value, `${expected.columns[c - 1].header} Level ${expected.rows[rowIndex - 2][0]}`];
        });
        assert.deepEqual(cells, wanted, `${where}: row ${rowIndex}, columns ${columnIndices.join(' ')}`);
      });
      return indices;
    };
    const opening = await readRows('the opening grid');
    assert.deepEqual(opening.map(([r]) => r).slice(0, 3), [1, 2, 3], 'the header row, then the first rows');
    const counts = await page.$eval(list + ' [role="grid"]', (grid) => [grid.getAttribute('aria-rowcount'),
      grid.getAttribute('aria-colcount')]);
    assert.deepEqual(counts, [String(expected.rows.length + 1), String(expected.columns.length)],
      'the whole grid\'s counts, the header row among the rows');
    // Scrolled to its end, the tree holds the last row's cells.
    await page.$eval(list, (element) => { element.scrollTop = element.scrollHeight; element.scrollLeft = element.scrollWidth; });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const scrolled = await readRows('the grid scrolled to its end');
    assert.deepEqual(scrolled[scrolled.length - 1][0], expected.rows.length + 1, 'the last row is in the tree');
    assert.ok(scrolled[scrolled.length - 1][1].includes(expected.columns.length), 'the last column is in the tree');
    await page.$eval(list, (element) => { element.scrollTop = 0; element.scrollLeft = 0; });

    await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
    const combat = await check('rating window');
    const combatNames = combat.controls.map((node) => `${node.role}:${node.name}`);
    for (const expected of ['textbox:Attack', 'textbox:Magic', 'textbox:Close combat rating',
      'textbox:Magic combat rating', 'button:Recalc', 'button:Exit'])
      assert.ok(combatNames.includes(expected), `rating window: no ${expected} in ${combatNames.join(', ')}`);
    assert.ok(!combatNames.includes('button:Combat Level'), 'the blocked main window is out of the tree');
    await h.press(page, 'Escape');

    await openSystemMenuByKeyboard(page);
    const menu = await check('window menu');
    assert.deepEqual(menu.controls.filter((node) => node.role === 'menuitem').map((node) => node.name),
      ['Move', 'Close', 'About zenkel...']);
    await h.press(page, 'a');
    const about = await check('About box');
    const aboutNames = about.controls.map((node) => `${node.role}:${node.name}`);
    for (const expected of ['dialog:About zenkel', 'image:Zenkel Calculator icon', 'button:OK', 'button:Close'])
      assert.ok(aboutNames.includes(expected), `About box: no ${expected} in ${aboutNames.join(', ')}`);
  },

  // Key presses that arrive while the program is busy are each handled; of
  // a held key's repeats, one waits and the others are dropped. Each Enter
  // in the XP field recalculates, which writes the level label anew.
  async held_key_repeats_do_not_pile_up(page) {
    await page.focus(h.controlSelector(MAIN, IDC_XP_EDIT));
    const recalculations = (repeat) => page.evaluate(async (label, isRepeat) => {
      const writes = [];
      const observer = new MutationObserver((records) => writes.push(...records));
      observer.observe(document.querySelector(label), { childList: true, characterData: true, subtree: true });
      // Three in one task: the program sees them only once it is over.
      for (let i = 0; i < 3; i++) {
        document.activeElement.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter',
          repeat: isRepeat, bubbles: true, cancelable: true }));
      }
      await window.__zenkelIdle();
      observer.disconnect();
      return writes.length;
    }, h.controlSelector(MAIN, IDC_LEVEL_LABEL), repeat);
    const pressed = await recalculations(false);
    assert.ok(pressed > 0 && pressed % 3 === 0, `three presses, ${pressed} writes of the label`);
    assert.equal(await recalculations(true), pressed / 3, 'three queued repeats of a held key recalculate once');
  },

  // Scrolled either way, at the desktop size and on phones, the grid keeps
  // its header row at the top and its Level column at the left.
  async grid_keeps_its_header_and_level_column_in_view(page, browser) {
    for (const [size, viewport] of [['desktop', null],
      ['phone 390 x 844', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
      ['phone 360 x 740', { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]]) {
      const tab = viewport ? await h.open(browser, h.fileUrl(options.page), viewport) : page;
      const list = h.controlSelector(MAIN, IDC_PROGRESS_LIST);
      for (const at of [0, 0.5, 1]) {
        const seen = await tab.$eval(list, async (element, fraction) => {
          element.scrollLeft = fraction * (element.scrollWidth - element.clientWidth);
          element.scrollTop = fraction * (element.scrollHeight - element.clientHeight);
          await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
          const box = element.getBoundingClientRect();
          const left = box.left + element.clientLeft;
          const top = box.top + element.clientTop;
          const right = Math.min(left + element.clientWidth, innerWidth) - 4;
          const at = (x, y) => {
            const hit = document.elementFromPoint(x, y);
            const cell = hit && hit.closest('[role="gridcell"], [role="rowheader"], [role="columnheader"]');
            if (!cell) return null;
            return { role: cell.getAttribute('role'), column: Array.prototype.indexOf.call(cell.parentNode.children, cell),
              text: cell.textContent, row: cell.parentNode.getAttribute('aria-rowindex') };
          };
          const corner = at(left + 3, top + 3);
          const rightHead = at(right, top + 3);
          const level = at(left + 3, top + 30);
          const rightCell = at(right, top + 30);
          return { scrolled: [element.scrollLeft > 0, element.scrollTop > 0], corner, rightHead, level, rightCell };
        }, at);
        const where = `${size}, scrolled ${at} of the way`;
        assert.deepEqual(seen.scrolled, [at > 0, at > 0], `${where}: the grid scrolls both ways`);
        assert.deepEqual([seen.corner.role, seen.corner.column, seen.corner.text], ['columnheader', 0, 'Level'],
          `${where}: the top-left corner shows the Level heading`);
        assert.equal(seen.rightHead.role, 'columnheader', `${where}: the header row spans the top`);
        assert.deepEqual([seen.level.role, seen.level.column], ['rowheader', 0], `${where}: the left edge shows the Level column`);
        assert.equal(seen.level.row, seen.rightCell.row, `${where}: the Level cell is that of the row beside it`);
        assert.equal(seen.level.text, String(Number(seen.level.row)), `${where}: row ${seen.level.row} is level ${seen.level.row}`);
      }
      if (viewport) await tab.close();
    }
  },

  // The document holds the rows and columns in view and a few more, each
  // row and cell with its index in the whole grid, wherever the list is
  // scrolled: the rows it shows are there with every column it shows, and
  // far fewer than the grid's.
  async grid_holds_only_the_rows_in_view(page, browser) {
    const expected = expectedTable(0, 0).grid;
    for (const [size, viewport] of [['desktop', null],
      ['phone 390 x 844', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]]) {
      const tab = viewport ? await h.open(browser, h.fileUrl(options.page), viewport) : page;
      for (const at of [0, 0.37, 1]) {
        const seen = await tab.$eval(h.controlSelector(MAIN, IDC_PROGRESS_LIST), async (list, fraction) => {
          list.scrollTop = fraction * (list.scrollHeight - list.clientHeight);
          list.scrollLeft = fraction * (list.scrollWidth - list.clientWidth);
          await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
          const box = list.getBoundingClientRect();
          const top = box.top + list.clientTop;
          const left = box.left + list.clientLeft;
          const rows = Array.from(list.querySelectorAll('.zk-grid-body > [role="row"]'));
          const cells = (row) => Array.from(row.children, (cell) => Number(cell.getAttribute('aria-colindex')));
          // What the list shows, found by where it is drawn.
          const shownRows = new Set();
          const shownColumns = new Set();
          for (let y = top + 22; y < top + list.clientHeight; y += 8) {
            for (let x = left + 1; x < left + list.clientWidth; x += 8) {
              const hit = document.elementFromPoint(x, y);
              const cell = hit && hit.closest('[aria-colindex]');
              if (!cell || !list.contains(cell)) continue;
              shownColumns.add(Number(cell.getAttribute('aria-colindex')));
              if (cell.parentNode.hasAttribute('aria-rowindex')) shownRows.add(Number(cell.parentNode.getAttribute('aria-rowindex')));
            }
          }
          return {
            rowIndices: rows.map((row) => Number(row.getAttribute('aria-rowindex'))),
            columnIndices: rows.map(cells),
            headings: cells(list.querySelector('.zk-grid-head [role="row"]')),
            texts: rows.map((row) => Array.from(row.children, (cell) => cell.textContent)),
            shownRows: [...shownRows].sort((a, b) => a - b),
            shownColumns: [...shownColumns].sort((a, b) => a - b),
            cells: list.querySelectorAll('[aria-colindex]').length,
          };
        }, at);
        const where = `${size}, scrolled ${at} of the way`;
        const rows = new Set(seen.rowIndices);
        assert.ok(seen.rowIndices.length < expected.rows.length / 2,
          `${where}: ${seen.rowIndices.length} rows in the document, of ${expected.rows.length}`);
        assert.ok(seen.cells < expected.rows.length * expected.columns.length / 5, `${where}: ${seen.cells} cells in the document`);
        assert.deepEqual(seen.rowIndices, [...seen.rowIndices].sort((a, b) => a - b), `${where}: rows in order`);
        for (const r of seen.shownRows.filter((r) => r > 1)) assert.ok(rows.has(r), `${where}: row ${r} is shown but not in the document`);
        assert.ok(seen.shownRows.length > 5, `${where}: ${seen.shownRows.length} rows drawn`);
        for (const columns of [seen.headings, ...seen.columnIndices]) {
          assert.deepEqual(columns, seen.headings, `${where}: every row holds the same columns`);
        }
        for (const c of seen.shownColumns) assert.ok(seen.headings.includes(c), `${where}: column ${c} shown but not in the document`);
        assert.ok(seen.headings.length < expected.columns.length / 2, `${where}: ${seen.headings.length} columns in the document`);
        seen.rowIndices.forEach((r, i) => {
          assert.deepEqual(seen.texts[i], seen.columnIndices[i].map((c) => expected.rows[r - 2][c - 1]), `${where}: row ${r}`);
        });
      }
      if (viewport) await tab.close();
    }
  },

  // A skill whose grid has other columns is shown whole in the first frame
  // painted after it is chosen, wherever the list was scrolled: every point
  // of the list's view lands on a cell that holds the native tool's text.
  async new_columns_fill_the_view_in_the_first_frame(page, browser) {
    const expected = expectedTable(0, 0).grid;
    for (const [size, viewport] of [['desktop', null],
      ['phone 390 x 844', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]]) {
      const tab = viewport ? await h.open(browser, h.fileUrl(options.page), viewport) : page;
      for (const at of [0, 0.37]) {
        const where = `${size}, scrolled ${at} of the way`;
        await tab.select(h.controlSelector(MAIN, IDC_SKILL_COMBO), String(skillLabels().indexOf('Mining')));
        await h.idle(tab);
        await tab.$eval(h.controlSelector(MAIN, IDC_PROGRESS_LIST), async (list, fraction) => {
          list.scrollTop = fraction * (list.scrollHeight - list.clientHeight);
          list.scrollLeft = fraction * (list.scrollWidth - list.clientWidth);
          await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
          // Read just before the first frame after the change is painted.
          list.ownerDocument.addEventListener('change', () => requestAnimationFrame(() => {
            const box = list.getBoundingClientRect();
            const header = list.querySelector('.zk-grid-head').offsetHeight;
            const points = [];
            for (let y = box.top + list.clientTop + header + 1; y < box.top + list.clientTop + list.clientHeight; y += 6) {
              for (let x = box.left + list.clientLeft + 1; x < box.left + list.clientLeft + list.clientWidth; x += 6) {
                const cell = document.elementFromPoint(x, y)?.closest('[aria-colindex]');
                points.push(cell && cell.parentElement.hasAttribute('aria-rowindex') && list.contains(cell)
                  ? [Number(cell.parentElement.getAttribute('aria-rowindex')), Number(cell.getAttribute('aria-colindex')), cell.textContent]
                  : [x, y, null]);
              }
            }
            window.__firstFrame = points;
          }), { once: true, capture: true });
        }, at);
        await tab.focus(h.controlSelector(MAIN, IDC_SKILL_COMBO));
        await h.press(tab, 'Home');
        await tab.waitForFunction(() => window.__firstFrame);
        const points = await tab.evaluate(() => window.__firstFrame);
        await tab.evaluate(() => { delete window.__firstFrame; });
        const missed = points.filter((point) => point[2] === null).slice(0, 3);
        assert.deepEqual(missed, [], `${where}: points of the view with no cell in the first frame`);
        const wrong = points.filter(([r, c, text]) => text !== expected.rows[r - 2][c - 1]).slice(0, 3);
        assert.deepEqual(wrong, [], `${where}: cells of the first frame that differ from the native tool's`);
      }
      if (viewport) await tab.close();
    }
  },

  // The grid is one tab stop, and its cell cursor moves as a desktop
  // list's: each key takes the focus to the cell of the table below (from
  // the cell before), shown whole in the list, the one cell with tabindex 0.
  // A page is the rows the list shows whole, less one.
  async grid_cursor_keys(page) {
    const expected = expectedTable(0, 0).grid;
    const last = [expected.rows.length - 1, expected.columns.length - 1];
    const list = h.controlSelector(MAIN, IDC_PROGRESS_LIST);
    const rowsShownWhole = await page.$eval(list, (element) => {
      const box = element.getBoundingClientRect();
      const head = element.querySelector('.zk-grid-head').getBoundingClientRect();
      return Array.from(element.querySelectorAll('.zk-grid-body > [role="row"]')).filter((row) => {
        const r = row.getBoundingClientRect();
        return r.top >= head.bottom - 0.5 && r.bottom <= box.top + element.clientTop + element.clientHeight + 0.5;
      }).length;
    });
    const page1 = rowsShownWhole - 1;
    const cases = [
      ['Tab', [], 0, 1],
      ['ArrowDown', [], 1, 1],
      ['ArrowLeft', [], 1, 0],
      ['ArrowLeft', [], 1, 0],
      ['ArrowRight', [], 1, 1],
      ['ArrowRight', [], 1, 2],
      ['ArrowUp', [], 0, 2],
      ['ArrowUp', [], 0, 2],
      ['End', [], 0, last[1]],
      ['ArrowRight', [], 0, last[1]],
      ['PageDown', [], page1, last[1]],
      ['PageDown', [], 2 * page1, last[1]],
      ['Home', [], 2 * page1, 0],
      ['ArrowLeft', [], 2 * page1, 0],
      ['PageUp', [], page1, 0],
      ['End', ['Control'], ...last],
      ['ArrowDown', [], ...last],
      ['PageDown', [], ...last],
      ['PageUp', [], last[0] - page1, last[1]],
      ['ArrowLeft', [], last[0] - page1, last[1] - 1],
      ['Home', ['Control'], 0, 0],
      ['PageUp', [], 0, 0],
      ['End', ['Control'], ...last],
    ];
    await page.focus(h.controlSelector(MAIN, IDC_XP_EDIT));
    const seen = [];
    for (const [key, modifiers, row, column] of cases) {
      for (const modifier of modifiers) await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      for (const modifier of modifiers) await page.keyboard.up(modifier);
      await h.idle(page);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      const at = await page.$eval(list, (element) => {
        const cell = document.activeElement;
        if (!element.contains(cell) || !cell.hasAttribute('aria-colindex')) return { focus: cell.tagName };
        const box = cell.getBoundingClientRect();
        const view = element.getBoundingClientRect();
        const head = element.querySelector('.zk-grid-head').getBoundingClientRect();
        const level = element.querySelector('.zk-grid-body [role="rowheader"]').getBoundingClientRect();
        const index = Number(cell.getAttribute('aria-colindex'));
        const whole = box.top >= head.bottom - 0.5 && box.bottom <= view.top + element.clientTop + element.clientHeight + 0.5 &&
          (index === 1 || (box.left >= level.right - 0.5 && box.right <= view.left + element.clientLeft + element.clientWidth + 0.5));
        return {
          row: Number(cell.parentNode.getAttribute('aria-rowindex')) - 2, column: index - 1, text: cell.textContent, whole,
          stops: Array.from(element.querySelectorAll('[tabindex="0"]'), (stop) => stop === cell),
        };
      });
      seen.push([`${[...modifiers, key].join('+')} to ${row}, ${column}`, at]);
    }
    assert.deepEqual(seen, cases.map(([key, modifiers, row, column]) => [`${[...modifiers, key].join('+')} to ${row}, ${column}`,
      { row, column, text: expected.rows[row][column], whole: true, stops: [true] }]));
    // One tab stop: Tab leaves the grid, and Shift+Tab comes back to its cursor.
    await h.press(page, 'Tab');
    assert.equal((await h.focused(page)).id, IDC_COMBAT_LEVEL);
    await h.shortcut(page, 'Shift', 'Tab');
    assert.deepEqual(await page.evaluate(() => [document.activeElement.parentNode.getAttribute('aria-rowindex'),
      document.activeElement.getAttribute('aria-colindex')]), [String(last[0] + 2), String(last[1] + 1)]);
    // A click puts the cursor on the cell clicked.
    await page.$eval(list, (element) => { element.scrollTop = 0; element.scrollLeft = 0; });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await h.click(page, `${list} [aria-rowindex="5"] > [aria-colindex="3"]`);
    await h.press(page, 'ArrowDown');
    assert.deepEqual(await page.evaluate(() => [document.activeElement.parentNode.getAttribute('aria-rowindex'),
      document.activeElement.getAttribute('aria-colindex'), document.activeElement.textContent]), ['6', '3', expected.rows[4][2]]);
  },

  // A recalculation rewrites the cells the list shows, and only those whose
  // numbers changed; no row or cell is made or dropped, and scrolling on
  // shows the new numbers.
  async recalculation_rewrites_only_what_is_shown(page) {
    const list = h.controlSelector(MAIN, IDC_PROGRESS_LIST);
    await page.$eval(list, (element) => { element.scrollTop = 600; element.scrollLeft = 900; });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await typeXp(page, 50);
    const cellsBefore = await page.$eval(list, (element) => {
      window.__cells = new Set(element.querySelectorAll('[aria-colindex]'));
      window.__writes = [];
      window.__observer = new MutationObserver((records) => window.__writes.push(...records.map((record) => ({
        type: record.type + (record.attributeName ? ' ' + record.attributeName + ' of ' + record.target.className : ''),
        inShownCell: record.type === 'characterData' && window.__cells.has(record.target.parentNode),
      }))));
      window.__observer.observe(element, { childList: true, characterData: true, subtree: true, attributes: true });
      return window.__cells.size;
    });
    await h.press(page, 'Enter');
    const writes = await page.evaluate(() => {
      window.__observer.disconnect();
      return window.__writes;
    });
    const expected = expectedTable(0, 50).grid;
    const shown = await page.$eval(list, (element) => Array.from(element.querySelectorAll('.zk-grid-body > [role="row"]'), (row) =>
      [Number(row.getAttribute('aria-rowindex')), Array.from(row.children, (cell) => [Number(cell.getAttribute('aria-colindex')), cell.textContent])]));
    const before = expectedTable(0, 0).grid;
    let changed = 0;
    for (const [r, cells] of shown) {
      for (const [c, text] of cells) {
        assert.equal(text, expected.rows[r - 2][c - 1], `row ${r} column ${c} after the recalculation`);
        if (before.rows[r - 2][c - 1] !== text) changed++;
      }
    }
    assert.ok(changed > 0, 'XP 50 changes some numbers shown');
    assert.deepEqual(writes, Array.from({ length: changed }, () => ({ type: 'characterData', inShownCell: true })),
      `the writes, for ${changed} changed cells of ${cellsBefore} shown`);
    await shows(page, 0, 50, 'scrolled over the whole grid after the recalculation');
  },

  // Copying a selection over the grid gives the cells it spans as a table
  // copies, a tab between cells and a line a row: the whole table when all
  // of it is selected, the rows and columns out of view too, and from one
  // cell to another the rectangle between them.
  async grid_copies_as_a_table(page) {
    const expected = expectedTable(0, 0).grid;
    const list = h.controlSelector(MAIN, IDC_PROGRESS_LIST);
    // Selects from the start of `from` to the end of `to` (selectors in the
    // grid; the grid itself for null), copies, and gives what was copied.
    const copied = (from, to) => page.$eval(list + ' [role="grid"]', (grid, start, end) => {
      const range = document.createRange();
      if (start) range.setStart(grid.querySelector(start), 0);
      else range.setStart(grid, 0);
      const last = end ? grid.querySelector(end) : grid;
      range.setEnd(last, last.childNodes.length);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      const event = new ClipboardEvent('copy', { clipboardData: new DataTransfer(), bubbles: true, cancelable: true });
      grid.querySelector('[role="gridcell"]').dispatchEvent(event);
      return event.clipboardData.getData('text/plain');
    }, from, to);
    const lines = (rows) => rows.map((row) => row.join('\t') + '\n').join('');
    const table = [expected.columns.map((column) => column.header), ...expected.rows];
    assert.equal(await copied(null, null), lines(table), 'the whole grid');
    const cell = (row, column) => `[aria-rowindex="${row + 2}"] > [aria-colindex="${column + 1}"]`;
    assert.equal(await copied(cell(1, 2), cell(4, 5)),
      lines(expected.rows.slice(1, 5).map((row) => row.slice(2, 6))), 'from one cell to another');
    assert.equal(await copied(cell(2, 0), `[aria-rowindex="${2 + 2}"]`),
      lines([expected.rows[2]]), 'one row to its end, its columns out of view too');
    // Scrolled down, from the first row shown to the end of the grid.
    await page.$eval(list, (element) => { element.scrollTop = element.scrollHeight / 2; });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    // The first row shown past the cursor's, which stays in the document at the top.
    const first = await page.$eval(list, (element) => Array.from(element.querySelectorAll('.zk-grid-body > [role="row"]'),
      (row) => Number(row.getAttribute('aria-rowindex')) - 2).find((row) => row > 0));
    assert.ok(first > 10, `the first row shown is ${first}`);
    assert.equal(await copied(cell(first, 0), null), lines(expected.rows.slice(first)), 'to the end of the grid');
  },

  // A cell shows its text as it is: markup in it is text, and any UTF-8 is
  // decoded. The grid is filled from a record laid out as the program lays
  // out its own (the generated protocol), in a list of its own.
  async grid_cells_are_literal_text(page) {
    const texts = ['<b>bold</b>', '&amp; &lt;', 'Gr\u00f6\u00dfe \u2713', '<img src=x onerror=alert(1)>', '', '12'];
    const shown = await page.evaluate((P, cellTexts) => {
      const encoder = new TextEncoder();
      const memory = new ArrayBuffer(4096);
      const words = new Int32Array(memory);
      const bytes = new Uint8Array(memory);
      let free = 0;
      const put = (data) => {
        const at = free;
        bytes.set(data, at);
        free = (at + data.length + 3) & ~3;
        return at;
      };
      const record = (layout, values) => {
        const at = put(new Uint8Array(layout.size));
        for (const name of Object.keys(layout.fields)) words[(at + layout.fields[name]) >> 2] = values[name] | 0;
        return at;
      };
      // Two columns, three rows, their texts side by side in one buffer.
      let text = new Uint8Array(0);
      const cells = [];
      for (const cellText of cellTexts) {
        const data = encoder.encode(cellText);
        cells.push({ offset: text.length, length: data.length });
        const joined = new Uint8Array(text.length + data.length);
        joined.set(text);
        joined.set(data, text.length);
        text = joined;
      }
      const textAt = put(text);
      const heading = encoder.encode('<i>Level</i>');
      const headingAt = put(heading);
      const columnsAt = record(P.GridColumn, { format: P.ColumnFormat.LVCFMT_LEFT, align: P.ColumnAlign.Left,
        width: 80, heading: headingAt, headingLength: heading.length });
      record(P.GridColumn, { format: P.ColumnFormat.LVCFMT_CENTER, align: P.ColumnAlign.Center, width: 80,
        heading: headingAt, headingLength: heading.length });
      const cellsAt = free;
      for (const cell of cells) record(P.Cell, cell);
      const white = 255 | (255 << 8) | (255 << 16);
      const gridAt = record(P.Grid, { columns: columnsAt, columnCount: 2, cells: cellsAt, rows: cells.length / 2,
        stride: 2, text: textAt, textLength: text.length, gridLines: 1, background: white, textBackground: white,
        textColour: 0 });
      const list = document.createElement('div');
      list.className = 'zk-list';
      document.body.appendChild(list);
      const grid = window.__zenkel.grid;
      grid.create(list);
      grid.fill(list, words, gridAt);
      const read = (role) => Array.from(list.querySelectorAll(`[role="${role}"]`), (cell) =>
        ({ text: cell.textContent, elements: cell.children.length, nodes: cell.childNodes.length }));
      const result = { heads: read('columnheader'), cells: Array.from(list.querySelectorAll('.zk-grid-body [role="row"] > *'),
        (cell) => ({ text: cell.textContent, elements: cell.children.length, nodes: cell.childNodes.length })),
        aligned: Array.from(list.querySelectorAll('[role="columnheader"]'), (cell) => cell.className) };
      list.remove();
      return result;
    }, h.P, texts);
    const literal = (text) => ({ text, elements: 0, nodes: 1 });
    assert.deepEqual(shown.heads, [literal('<i>Level</i>'), literal('<i>Level</i>')]);
    assert.deepEqual(shown.cells, texts.map(literal));
    assert.deepEqual(shown.aligned, ['', 'zk-center'], 'each column as the program aligned it');
  },

  // Nothing the user does in the first window, the one index.html holds
  // before the program runs, is lost: a "9" typed into its XP field and then
  // Enter (or a click on Recalc) reach the program, which shows the grid at
  // 9 XP. In every one of many navigations, over http and from disk: typed
  // by a script as soon as the field exists, and by the browser's own keys
  // and clicks as soon as the page shows the field, the program's script
  // held back until they are in (so that they surely come first), and not
  // held back at all.
  async first_window_keeps_every_key(page, browser) {
    // The first window's field, and the program's when it has taken the window over.
    const field = h.controlSelector(MAIN, IDC_XP_EDIT);
    // Runs in the page before its scripts: types as soon as the field is
    // in the document, and notes whether the program had started by then.
    function typeAtOnce(selector) {
      const observer = new MutationObserver(() => {
        const input = document.querySelector(selector);
        if (!input) return;
        observer.disconnect();
        input.focus();
        input.select();
        const key = (name) => input.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true }));
        if (key('9')) document.execCommand('insertText', false, '9');
        key('Enter');
        window.__typed = { beforeProgram: document.documentElement.getAttribute('aria-busy') === 'true', value: input.value };
      });
      observer.observe(document, { childList: true, subtree: true });
    }
    const expected = expectedTable(0, 9);
    const server = await h.serve(path.dirname(options.page));
    const ways = [
      { name: 'a script', url: server.url, script: true },
      { name: 'a script, from disk', url: h.fileUrl(options.page), script: true },
      { name: 'keys, the program held back', url: server.url, held: true, then: 'Enter' },
      { name: 'keys and a click, the program held back', url: server.url, held: true, then: 'click' },
      { name: 'keys, from disk', url: h.fileUrl(options.page), then: 'Enter' },
    ];
    try {
      for (let round = 1; round <= 4; round++) {
        for (const way of ways) {
          const context = `navigation ${round}, ${way.name}`;
          const tab = await browser.newPage();
          const problems = [];
          tab.on('pageerror', (error) => problems.push(String(error)));
          tab.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
          await h.watchIdle(tab);
          if (way.script) await tab.evaluateOnNewDocument(typeAtOnce, field);
          /** @type {() => void} */
          let release = () => {};
          if (way.held) {
            // Not from the copies the service worker keeps, which the hold would not see.
            await tab.setBypassServiceWorker(true);
            await tab.setRequestInterception(true);
            const keysIn = new Promise((resolve) => { release = resolve; });
            tab.on('request', (request) => (request.url().endsWith('/zenkel.js')
              ? keysIn.then(() => request.continue()) : request.continue()));
          }
          // The keys go in while the page is still loading.
          const loaded = tab.goto(way.url, { waitUntil: 'load' });
          if (way.script) {
            await loaded;
            assert.deepEqual(await tab.evaluate(() => window.__typed), { beforeProgram: true, value: '9' }, context);
          } else {
            await tab.waitForSelector(field);
            await tab.$eval(field, (input) => { input.focus(); input.select(); });
            await tab.keyboard.type('9');
            if (way.then === 'Enter') await tab.keyboard.press('Enter');
            else await tab.click(h.controlSelector(MAIN, IDC_RECALC));
            if (way.held) {
              assert.ok(await tab.evaluate(() => document.getElementById('zenkel-first') !== null),
                `${context}: the program had started before the keys`);
            }
            release();
            await loaded;
          }
          await tab.waitForSelector(h.dialogSelector(MAIN));
          await h.idle(tab);
          assert.equal(await xpField(tab), '9', `${context}: the XP field`);
          assert.equal(await h.text(tab, MAIN, IDC_LEVEL_LABEL), expected.label, `${context}: level label`);
          // Every cell the grid shows is the program's at 9 XP.
          const cells = await tab.$$eval(`${h.controlSelector(MAIN, IDC_PROGRESS_LIST)} .zk-grid-body [role="row"] > *`,
            (shown) => shown.map((cell) => [Number(cell.parentNode.getAttribute('aria-rowindex')) - 2,
              Number(cell.getAttribute('aria-colindex')) - 1, cell.textContent]));
          assert.ok(cells.length > 100, `${context}: ${cells.length} cells shown`);
          const wrong = cells.filter(([r, c, text]) => expected.grid.rows[r][c] !== text);
          assert.deepEqual(wrong, [], `${context}: cells not the grid at 9 XP (row, column, text)`);
          assert.deepEqual(problems, [], context);
          await tab.close();
        }
      }
    } finally {
      server.close();
    }
  },

  // Exit leaves no dead end: the page says the program has closed, in a
  // labelled region that takes the focus (so a screen reader reads it),
  // with a button that starts the program again.
  async exit_ends_the_program(page, browser) {
    await h.click(page, h.controlSelector(MAIN, IDCANCEL));
    assert.equal(await h.isOpen(page, MAIN), false, 'Exit closes the main window');
    await page.waitForFunction(() => document.activeElement === document.getElementById('zenkel-ended'));
    const ended = await page.evaluate(() => {
      const note = document.getElementById('zenkel-ended');
      const button = note.querySelector('button');
      return { shown: !note.hidden && note.getBoundingClientRect().height > 0, role: note.getAttribute('role'),
        name: note.getAttribute('aria-label'), focused: document.activeElement === note, button: button && button.textContent };
    });
    assert.deepEqual(ended, { shown: true, role: 'region', name: 'Zenkel Calculator has closed.', focused: true,
      button: 'Start Zenkel Calculator again' });
    if (h.ENGINE === 'chromium') {
      const tree = await page.accessibility.snapshot({ interestingOnly: true });
      const found = [];
      const walk = (node) => {
        if (node.focused) found.push(`${node.role} "${node.name}"`);
        (node.children || []).forEach(walk);
      };
      walk(tree);
      assert.deepEqual(found, ['region "Zenkel Calculator has closed."'], 'what a screen reader is on');
    }
    // Tab to the button and press it: the program starts again, and works.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Start Zenkel Calculator again');
    await page.keyboard.press('Enter');
    await page.waitForSelector(h.dialogSelector(MAIN));
    await h.idle(page);
    await typeXp(page, 1500);
    await h.press(page, 'Enter');
    assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), JSON.parse(cli('table', 0, 1500, '--format', 'json')).label,
      'the program started again');
    const again = await h.open(browser, h.fileUrl(options.page));
    await h.press(again, 'Escape');
    assert.equal(await h.isOpen(again, MAIN), false, 'Escape closes the main window');
    assert.deepEqual(again.problems, []);
  },
};

async function center(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  return [box.x + box.width / 2, box.y + box.height / 2];
}

if (require.main === module) {
  h.runScenario('page_tests.js', scenarios, options, async (scenario, browser) => {
    const page = await h.open(browser, h.fileUrl(options.page));
    await scenario(page, browser);
    assert.deepEqual(page.problems, [], 'errors on the page');
  });
}

module.exports = { scenarios };
