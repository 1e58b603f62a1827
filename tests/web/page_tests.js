// The page in headless Chromium, driven by keyboard and mouse as a user
// would. Usage: node page_tests.js --page build/web/index.html
//               [--cli path/to/native/zenkel-cli] SCENARIO
// Every number the page shows is compared with the native command line's.
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const path = require('path');
const h = require('./harness');

const { MAIN, ABOUT, COMBAT } = h;
const IDC_XP_EDIT = 1000;
const IDC_PROGRESS_LIST = 1001;
const IDC_RECALC = 1002;
const IDC_SKILL_COMBO = 1003;
const IDC_LEVEL_LABEL = 1004;
const IDC_COMBAT_LEVEL = 1005;
const IDCANCEL = 2;
const IDOK = 1;
const LEVEL_FIELDS = [1005, 1006, 1007, 1011, 1008, 1009, 1010]; // attack ... magic, in the CLI's order
const RESULT_FIELDS = [1012, 1013, 1014];

const options = { page: null, cli: null, scenario: null };
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  if (arg === '--page') options.page = path.resolve(process.argv[++i]);
  else if (arg === '--cli') options.cli = process.argv[++i];
  else options.scenario = arg;
}

function cli(...args) {
  assert.ok(options.cli, 'this scenario needs --cli, the native zenkel-cli');
  return execFileSync(options.cli, args.map(String), { encoding: 'utf8' });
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

  async rating_window(page) {
    await h.click(page, h.controlSelector(MAIN, IDC_COMBAT_LEVEL));
    assert.ok(await h.isOpen(page, COMBAT), 'Combat Level opens the rating window');
    assert.equal(await page.$eval(h.dialogSelector(MAIN), (dialog) => dialog.inert), true, 'main window blocked');
    const mainBefore = await h.readGrid(page);
    const initial = await Promise.all(RESULT_FIELDS.map((id) => h.text(page, COMBAT, id)));
    assert.deepEqual(await h.focused(page), { template: COMBAT, id: LEVEL_FIELDS[0], tag: 'INPUT' });
    // The fields in tab order: Attack, Strength, Defense, Hitpoint, Ranger, Prayer, Magic.
    const levels = { 1005: 40, 1006: 50, 1007: 60, 1011: 45, 1008: 30, 1009: 20, 1010: 10 };
    const tabOrder = [1005, 1006, 1007, 1011, 1008, 1009, 1010];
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
    await page.click(h.controlSelector(COMBAT, 1010), { clickCount: 3 });
    await h.type(page, '99');
    await h.click(page, `${h.dialogSelector(COMBAT)} [data-id="${IDOK}"]`);
    levels[1010] = 99;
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

  async focus_stays_in_the_active_dialog(page) {
    const order = [IDC_SKILL_COMBO, IDC_XP_EDIT, IDC_PROGRESS_LIST, IDC_COMBAT_LEVEL, IDC_RECALC, IDCANCEL];
    const forward = [];
    for (let i = 0; i < order.length * 2; i++) forward.push((await pressTab(page, false)).id);
    assert.deepEqual(forward, [...order.slice(1), ...order, order[0]], 'Tab follows the template, round the end');
    const backward = [];
    for (let i = 0; i < order.length; i++) backward.push((await pressTab(page, true)).id);
    assert.deepEqual(backward, [...order].reverse(), 'Shift+Tab goes back');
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
    const combatStops = [1006, 1007, 1011, 1008, 1009, 1010, 1012, 1013, 1014, IDOK, IDCANCEL, 1005];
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
    // The grid is a table whose column headers carry the headings.
    const headers = await page.evaluate(async (selector) => {
      const table = document.querySelector(selector + ' table');
      return Array.from(table.tHead.rows[0].cells, (cell) => cell.getAttribute('scope') + ':' + cell.textContent);
    }, h.controlSelector(MAIN, IDC_PROGRESS_LIST));
    const table = await page.$(h.controlSelector(MAIN, IDC_PROGRESS_LIST) + ' table');
    const tableTree = await page.accessibility.snapshot({ root: table, interestingOnly: false });
    const columnHeaders = [];
    const walk = (node) => {
      if (node.role === 'columnheader') columnHeaders.push(node.name);
      (node.children || []).forEach(walk);
    };
    walk(tableTree);
    assert.equal(columnHeaders.length, 70);
    assert.deepEqual(columnHeaders, headers.map((header) => header.replace(/^col:/, '')));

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

async function main() {
  const scenario = scenarios[options.scenario];
  if (!options.page || !scenario) {
    console.error(`usage: page_tests.js --page INDEX_HTML [--cli ZENKEL_CLI] ${Object.keys(scenarios).join('|')}`);
    process.exit(2);
  }
  const browser = await h.launch();
  try {
    const page = await h.open(browser, h.fileUrl(options.page));
    await scenario(page, browser);
    assert.deepEqual(page.problems, [], 'errors on the page');
  } finally {
    await browser.close();
  }
  console.log(`${options.scenario}: passed`);
}

if (require.main === module) {
  main().catch((error) => {
    console.error(error.stack || String(error));
    process.exit(1);
  });
}

module.exports = { scenarios };
