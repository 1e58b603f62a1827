// The page in headless Chromium, driven by keyboard and mouse as a user
// would. Usage: node page_tests.js --page build/web/index.html
//               [--cli path/to/native/zenkel-cli] SCENARIO
// Every number the page shows is compared with the native command line's.
'use strict';

const assert = require('assert/strict');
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
  await h.shortcut(page, 'Alt', 'Space');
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

  async served_over_http(page, browser) {
    const server = await h.serve(path.dirname(options.page));
    try {
      const served = await h.open(browser, server.url);
      assert.equal(await h.text(served, MAIN, IDC_LEVEL_LABEL), ' Level: 1');
      assert.equal((await h.readGrid(served)).rows.length, 98);
      assert.deepEqual(served.problems, []);
    } finally {
      server.close();
    }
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
    await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
    assert.ok(await h.isOpen(page, COMBAT), 'Combat Level opens the rating window');
    assert.equal(await page.$eval(h.dialogSelector(MAIN), (dialog) => dialog.inert), true, 'main window blocked');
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
    // Recalc after changing Magic.
    await page.click(h.controlSelector(COMBAT, IDC_MAGIC), { clickCount: 3 });
    await h.type(page, '99');
    await h.click(page, `${h.dialogSelector(COMBAT)} [data-id="${IDOK}"]`);
    levels[IDC_MAGIC] = 99;
    const again = cli('combat', ...LEVEL_FIELDS.map((id) => levels[id])).trimEnd().split('\n');
    assert.deepEqual(await Promise.all(RESULT_FIELDS.map((id) => h.text(page, COMBAT, id))), again, 'Recalc');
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
    assert.equal(await page.$eval(h.dialogSelector(MAIN), (dialog) => dialog.inert), true, 'main window blocked');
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
    // A right-click on the background of the window.
    const box = await (await page.$(h.dialogSelector(MAIN) + ' .zk-client')).boundingBox();
    await page.mouse.click(box.x + box.width - 4, box.y + 4 * box.height / 10, { button: 'right' });
    await h.idle(page);
    await page.waitForSelector('.zk-menu');
    await h.click(page, '.zk-menu [role="menuitem"]:last-child');
    assert.ok(await h.isOpen(page, ABOUT), 'About by right-click');
    await h.click(page, `${h.dialogSelector(ABOUT)} [data-id="${IDOK}"]`);
    assert.equal(await h.isOpen(page, ABOUT), false, 'OK closes the About box');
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
        if (['button', 'combobox', 'textbox', 'image', 'table', 'menuitem', 'dialog'].includes(node.role))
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
      'textbox:Current XP', 'table:Progress table', 'image:Zenkel Calculator logo', 'button:Combat Level',
      'button:Recalc', 'button:Exit', 'button:Window menu'])
      assert.ok(names.includes(expected), `main window: no ${expected} in ${names.join(', ')}`);
    // The grid is a table whose column headers carry the headings, with
    // every row of the document in the tree: those near the view with their
    // cells, the others counted by the table's row and column counts.
    const expected = expectedTable(0, 0).grid;
    const gridTree = async () => {
      const table = await page.$(h.controlSelector(MAIN, IDC_PROGRESS_LIST) + ' [role="table"]');
      const tree = await page.accessibility.snapshot({ root: table, interestingOnly: false });
      const rows = [];
      const walk = (node) => {
        if (node.role === 'row') rows.push((node.children || []).map((cell) => `${cell.role}:${cell.name}`));
        else (node.children || []).forEach(walk);
      };
      walk(tree);
      return rows;
    };
    const rows = await gridTree();
    assert.equal(rows.length, expected.rows.length + 1, 'rows in the tree: the header and every row');
    assert.deepEqual(rows[0], expected.columns.map((column) => `columnheader:${column.header}`));
    assert.deepEqual(rows[1], expected.rows[0].map((cell) => `cell:${cell}`));
    const counts = await page.$eval(h.controlSelector(MAIN, IDC_PROGRESS_LIST) + ' [role="table"]', (table) => ({
      rows: Number(table.getAttribute('aria-rowcount')),
      columns: Number(table.getAttribute('aria-colcount')),
      indices: Array.from(table.querySelectorAll('[role="row"]'), (row) => Number(row.getAttribute('aria-rowindex'))),
    }));
    assert.deepEqual(counts, {
      rows: expected.rows.length + 1,
      columns: expected.columns.length,
      indices: Array.from({ length: expected.rows.length + 1 }, (_, i) => i + 1),
    }, 'the table\'s counts and each row\'s index, as a screen reader reads them');
    // Scrolled to its end, the tree holds the last row's cells.
    await page.$eval(h.controlSelector(MAIN, IDC_PROGRESS_LIST), (list) => { list.scrollTop = list.scrollHeight; });
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const scrolled = await gridTree();
    assert.deepEqual(scrolled[scrolled.length - 1], expected.rows[expected.rows.length - 1].map((cell) => `cell:${cell}`));
    await page.$eval(h.controlSelector(MAIN, IDC_PROGRESS_LIST), (list) => { list.scrollTop = 0; });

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
            const cell = hit && hit.closest('[role="cell"], [role="columnheader"]');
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
        assert.deepEqual([seen.level.role, seen.level.column], ['cell', 0], `${where}: the left edge shows the Level column`);
        assert.equal(seen.level.row, seen.rightCell.row, `${where}: the Level cell is that of the row beside it`);
        assert.equal(seen.level.text, String(Number(seen.level.row)), `${where}: row ${seen.level.row} is level ${seen.level.row}`);
      }
      if (viewport) await tab.close();
    }
  },

  // Copying a selection over the grid gives the whole table as a table
  // copies, a tab between cells and a line a row, the rows out of view too.
  async grid_copies_as_a_table(page) {
    const expected = expectedTable(0, 0).grid;
    const copied = await page.$eval(h.controlSelector(MAIN, IDC_PROGRESS_LIST) + ' [role="table"]', (table) => {
      const range = document.createRange();
      range.selectNodeContents(table);
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      const event = new ClipboardEvent('copy', { clipboardData: new DataTransfer(), bubbles: true, cancelable: true });
      table.querySelector('[role="cell"]').dispatchEvent(event);
      return event.clipboardData.getData('text/plain');
    });
    const table = [expected.columns.map((column) => column.header), ...expected.rows];
    assert.equal(copied, table.map((row) => row.join('\t') + '\n').join(''));
  },

  // A cell shows its text as it is: markup in it is text, and any UTF-8 is
  // decoded. The grid is filled from a record laid out as the program lays
  // out its own (the generated protocol), in a list of its own.
  async grid_cells_are_literal_text(page) {
    const texts = ['<b>bold</b>', '&amp; &lt;', 'Gr\u00f6\u00dfe \u2713', '<img src=x onerror=alert(1)>', '', '12'];
    const shown = await page.evaluate((cellTexts) => {
      const P = ZenkelProtocol;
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
      ZenkelGrid.create(list);
      ZenkelGrid.fill(list, words, gridAt);
      const read = (role) => Array.from(list.querySelectorAll(`[role="${role}"]`), (cell) =>
        ({ text: cell.textContent, elements: cell.children.length, nodes: cell.childNodes.length }));
      const result = { heads: read('columnheader'), cells: read('cell'),
        aligned: Array.from(list.querySelectorAll('[role="columnheader"]'), (cell) => cell.className) };
      list.remove();
      return result;
    }, texts);
    const literal = (text) => ({ text, elements: 0, nodes: 1 });
    assert.deepEqual(shown.heads, [literal('<i>Level</i>'), literal('<i>Level</i>')]);
    assert.deepEqual(shown.cells, texts.map(literal));
    assert.deepEqual(shown.aligned, ['', 'zk-center'], 'each column as the program aligned it');
  },

  async exit_ends_the_program(page, browser) {
    await h.click(page, h.controlSelector(MAIN, IDCANCEL));
    assert.equal(await h.isOpen(page, MAIN), false, 'Exit closes the main window');
    assert.equal(await page.$eval('#zenkel-ended', (note) => note.hidden), false);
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
