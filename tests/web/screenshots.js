// Pictures of the page's three windows for the README and docs/, on a
// desktop, a phone, a tablet and a phone held sideways.
// Usage: node screenshots.js INDEX_HTML OUTPUT_DIR
'use strict';

const path = require('path');
const h = require('./harness');

async function shoot(page, file, selectors) {
  let box = null;
  for (const selector of selectors) {
    const b = await (await page.$(selector)).boundingBox();
    box = box ? {
      x: Math.min(box.x, b.x), y: Math.min(box.y, b.y),
      right: Math.max(box.right, b.x + b.width), bottom: Math.max(box.bottom, b.y + b.height),
    } : { x: b.x, y: b.y, right: b.x + b.width, bottom: b.y + b.height };
  }
  const margin = 12;
  await page.screenshot({
    path: file,
    clip: { x: box.x - margin, y: box.y - margin, width: box.right - box.x + 2 * margin, height: box.bottom - box.y + 2 * margin },
  });
}

// Mining at 1500 XP, as a player would have it.
async function mining(page) {
  const skills = h.controlSelector(h.MAIN, h.P.Control.IDC_SKILL_COMBO);
  await page.select(skills, await page.$$eval(`${skills} option`,
                                              (options) => options.find((o) => o.textContent === 'Mining').value));
  await page.$eval(h.controlSelector(h.MAIN, h.P.Control.IDC_XP_EDIT), (edit) => { edit.value = '1500'; });
  await h.click(page, h.controlSelector(h.MAIN, h.P.Control.IDC_RECALC));
  await page.focus(h.controlSelector(h.MAIN, h.P.Control.IDC_SKILL_COMBO));
  await h.idle(page);
}

async function ratings(page) {
  await h.click(page, h.controlSelector(h.MAIN, h.P.Control.IDC_COMBAT_LEVEL));
  const levels = [40, 50, 60, 45, 30, 20, 10];
  for (let i = 0; i < levels.length; i++) {
    await h.type(page, String(levels[i]));
    await h.press(page, 'Tab');
  }
  await h.click(page, `${h.dialogSelector(h.COMBAT)} [data-id="${h.P.Control.IDOK}"]`);
}

async function main() {
  const [indexHtml, output] = process.argv.slice(2);
  const browser = await h.launch();
  try {
    const page = await h.open(browser, h.fileUrl(indexHtml));
    await mining(page);
    await shoot(page, path.join(output, 'web-main-window.png'), [h.dialogSelector(h.MAIN)]);
    await page.screenshot({ path: path.join(output, 'web-page.png') });

    await ratings(page);
    await shoot(page, path.join(output, 'web-combat-window.png'), [h.dialogSelector(h.COMBAT)]);
    await h.press(page, 'Escape');

    await h.shortcut(page, 'Alt', ' ');
    await shoot(page, path.join(output, 'web-system-menu.png'), [h.dialogSelector(h.MAIN) + ' .zk-caption', '.zk-menu']);
    await h.press(page, 'a');
    await shoot(page, path.join(output, 'web-about-box.png'), [h.dialogSelector(h.ABOUT)]);

    // The same on a phone, 390 x 844 pixels, the whole screen each time.
    const phone = await h.open(browser, h.fileUrl(indexHtml),
                               { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await mining(phone);
    await phone.screenshot({ path: path.join(output, 'web-phone-main-window.png') });
    await ratings(phone);
    await phone.screenshot({ path: path.join(output, 'web-phone-combat-window.png') });
    await h.press(phone, 'Escape');
    await h.shortcut(phone, 'Alt', ' ');
    await h.press(phone, 'a');
    await phone.waitForFunction((s) => document.querySelector(s).complete, {}, `${h.dialogSelector(h.ABOUT)} img`);
    await phone.screenshot({ path: path.join(output, 'web-phone-about-box.png') });

    // What is left once the program has closed.
    await h.press(phone, 'Escape');
    await h.click(phone, h.controlSelector(h.MAIN, h.P.Control.IDCANCEL));
    await phone.screenshot({ path: path.join(output, 'web-phone-closed.png') });

    // Touch screens wider than a phone: a tablet, and a phone held sideways.
    for (const [name, screen] of [['web-tablet-main-window.png', { width: 768, height: 1024 }],
      ['web-landscape-main-window.png', { width: 844, height: 390 }]]) {
      const tab = await h.open(browser, h.fileUrl(indexHtml), { ...screen, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      await mining(tab);
      await tab.screenshot({ path: path.join(output, name) });
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
