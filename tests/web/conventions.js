// The page as the web's own tools and hosts judge it: a strict security
// policy, hostile pastes, phone screens, axe-core, installation and offline
// use. Usage: node conventions.js --page build/web/index.html
//                                 [--cli path/to/native/zenkel-cli] SCENARIO
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const h = require('./harness');

const { MAIN, ABOUT, COMBAT } = h;
const IDC_XP_EDIT = 1000;
const IDC_RECALC = 1002;
const IDC_LEVEL_LABEL = 1004;
const IDC_COMBAT_LEVEL = 1005;
const IDC_ATTACK = 1005;
const IDOK = 1;
const EDIT_LIMIT = 32767; // what a desktop edit control holds
const STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self' data: blob:";

const options = { page: null, cli: null, scenario: null };
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  if (arg === '--page') options.page = path.resolve(process.argv[++i]);
  else if (arg === '--cli') options.cli = process.argv[++i];
  else options.scenario = arg;
}
const folder = () => path.dirname(options.page);

function cli(...args) {
  assert.ok(options.cli, 'this scenario needs --cli, the native zenkel-cli');
  return execFileSync(options.cli, args.map(String), { encoding: 'utf8' });
}

function levelLabel(skill, xp) {
  return JSON.parse(cli('table', skill, xp, '--format', 'json')).label;
}

// Collects what the page's security policy refused: the page's own
// securitypolicyviolation events and the browser's reports of them.
async function watchPolicy(page) {
  const refused = [];
  await page.evaluateOnNewDocument(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`refused by ${event.effectiveDirective}: ${event.blockedURI.slice(0, 60)}`);
    });
  });
  const session = await page.target().createCDPSession();
  session.on('Audits.issueAdded', ({ issue }) => {
    if (issue.code === 'ContentSecurityPolicyIssue') refused.push(JSON.stringify(issue.details).slice(0, 300));
  });
  await session.send('Audits.enable');
  return refused;
}

// A page that records console errors and uncaught exceptions, not yet opened.
async function blankPage(browser) {
  const page = await browser.newPage();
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

const scenarios = {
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
      assert.equal(await h.text(page, COMBAT, 1012), cli('combat', 1, 1, 1, 1, 1, 1, 1).split('\n')[0]);
      await h.press(page, 'Escape');
      await h.shortcut(page, 'Alt', 'Space');
      await h.press(page, 'a');
      await page.waitForFunction((s) => document.querySelector(s).complete, {}, `${h.dialogSelector(ABOUT)} img`);
      const looks = await page.evaluate(() => Array.from(document.querySelectorAll('.zk-dialog, .zk-dialog img'),
        (e) => [getComputedStyle(e).position, e.tagName === 'IMG' ? e.naturalWidth > 0 : true]));
      assert.deepEqual(looks, [['absolute', true], ['absolute', true], ['absolute', true], ['absolute', true]],
        'windows placed by the style sheet, pictures decoded');
      await h.press(page, 'Escape');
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
      assert.equal(await h.text(page, COMBAT, 1012),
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

  // Served by a host, the page can be installed and, once visited, opens
  // and works with no network; a new version replaces the files kept.
  async installable_and_offline(browser) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zenkel-page-'));
    fs.cpSync(folder(), copy, { recursive: true, filter: (f) => !/CMakeFiles|tests|bench/.test(path.relative(folder(), f)) });
    let server = await h.serve(copy);
    try {
      const page = await h.open(browser, server.url);
      const session = await page.target().createCDPSession();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 15000 })
        .catch(() => assert.fail('no service worker controls the page'));
      assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      const manifest = await session.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      const data = JSON.parse(manifest.data);
      assert.equal(data.display, 'standalone');
      assert.ok(data.name && data.short_name && data.start_url && data.theme_color && data.background_color);
      const icons = await page.evaluate((list) => Promise.all(list.map(async (icon) => {
        const image = new Image();
        image.src = icon.src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight} ${icon.purpose}`;
      })), data.icons);
      for (const want of ['192x192 any', '512x512 any', '192x192 maskable', '512x512 maskable'])
        assert.ok(icons.includes(want), `no icon ${want} in ${icons.join(', ')}`);
      const kept = await page.evaluate(() => caches.keys());
      assert.equal(kept.length, 1);
      assert.match(kept[0], /^zenkel-1\.0\.0\.1-/, 'the files are kept under the program version');

      // No network: the page still opens and recalculates.
      server.close();
      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await page.waitForSelector(h.dialogSelector(MAIN));
      await h.idle(page);
      await page.$eval(h.controlSelector(MAIN, IDC_XP_EDIT), (edit) => { edit.value = '1500'; });
      await h.click(page, h.controlSelector(MAIN, IDC_RECALC));
      assert.equal(await h.text(page, MAIN, IDC_LEVEL_LABEL), levelLabel(0, 1500));
      assert.equal((await h.readGrid(page)).rows.length, 88);
      await page.setOfflineMode(false);

      // A new version of the page: its worker replaces the kept files.
      const worker = path.join(copy, 'service-worker.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const CACHE = '[^']*'/, "const CACHE = 'zenkel-9.9'"));
      server = await h.serve(copy, {}, new URL(server.url).port);
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(async () => (await caches.keys()).join() === 'zenkel-9.9', { polling: 100 });
      assert.deepEqual(page.problems.filter((p) => !/ERR_INTERNET_DISCONNECTED|Failed to load/.test(p)), []);
    } finally {
      server.close();
      fs.rmSync(copy, { recursive: true, force: true });
    }
  },

  async about_box_releases_its_image(browser) {
    const page = await h.open(browser, h.fileUrl(options.page));
    const urls = [];
    for (let i = 0; i < 2; i++) {
      await h.shortcut(page, 'Alt', 'Space');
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

async function main() {
  const scenario = scenarios[options.scenario];
  if (!options.page || !scenario) {
    console.error(`usage: conventions.js --page INDEX_HTML [--cli ZENKEL_CLI] ${Object.keys(scenarios).join('|')}`);
    process.exit(2);
  }
  const browser = await h.launch();
  try {
    await scenario(browser);
  } finally {
    await browser.close();
  }
  console.log(`${options.scenario}: passed`);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
