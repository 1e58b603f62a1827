// Interaction to next paint of five things a player does on a phone (390 x
// 844, 3x pixels, touch, the CPU slowed 4 times), measured as the browser
// measures it: the Event Timing API's 'event' entries (durationThreshold
// 16), the longest entry of each interaction, from the input to the next
// paint. The input is real: taps on the touch screen and key presses,
// through puppeteer. Each is judged against 100 ms, with the floor beside
// it: a tap on a label that does nothing, measured before each of them.
// Each round is a fresh page, served with gzip as a host would.
// Usage: node inp.js INDEX_HTML [ROUNDS]
'use strict';

const path = require('path');
const { h, PHONE, median, sleep, freshTab, row, printTable, run } = require('./common');

const folder = path.dirname(path.resolve(process.argv[2] || 'build/web/index.html'));
const rounds = Number(process.argv[3] || 5);
const C = h.P.Control;
const GOAL = 100;
const control = (id) => h.controlSelector(h.MAIN, id);

// Runs in the page before its scripts: the longest entry of each
// interaction, by interaction id.
function observeInteractions() {
  const longest = new Map();
  window.__interactions = longest;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.interactionId) longest.set(entry.interactionId, Math.max(longest.get(entry.interactionId) || 0, entry.duration));
    }
  }).observe({ type: 'event', buffered: true, durationThreshold: 16 });
}

// Waits until the program has handled everything and two frames have been
// painted, then a little more for the entries of those frames to arrive.
async function settle(tab) {
  await h.idle(tab);
  await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await sleep(250);
}

// Brings the control into view and gives the middle of it.
async function middle(tab, selector) {
  return tab.$eval(selector, (element) => {
    element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const box = element.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
}

async function tap(tab, selector) {
  const { x, y } = await middle(tab, selector);
  await tab.touchscreen.tap(x, y);
}

// The latency of the one interaction `act` makes. An interaction that
// the browser counted but whose entries were all under the threshold is
// taken as 16 ms.
async function interaction(tab, act) {
  await settle(tab);
  const before = await tab.evaluate(() => ({ count: performance.interactionCount, ids: [...window.__interactions.keys()] }));
  await act();
  await settle(tab);
  const after = await tab.evaluate((ids) => ({
    count: performance.interactionCount,
    durations: [...window.__interactions].filter(([id]) => !ids.includes(id)).map(([, duration]) => duration),
  }), before.ids);
  if (after.count === before.count) throw new Error('the browser counted no interaction');
  return Math.max(16, ...after.durations);
}

async function round(browser, server, samples) {
  const tab = await freshTab(browser, PHONE);
  await tab.evaluateOnNewDocument(observeInteractions);
  await h.watchIdle(tab);
  await tab.goto(server.url, { waitUntil: 'load' });
  await tab.waitForSelector(h.dialogSelector(h.MAIN));
  await settle(tab);
  const measure = async (what, act, before) => {
    samples.floor.push(await interaction(tab, () => tap(tab, control(C.IDC_LEVEL_LABEL))));
    if (before) await before();
    samples[what].push(await interaction(tab, act));
  };
  const skill = () => h.text(tab, h.MAIN, C.IDC_SKILL_COMBO);

  // Mining, chosen by typing its name into the skill list.
  await tab.focus(control(C.IDC_SKILL_COMBO));
  await tab.keyboard.type('Mining');
  await settle(tab);
  if (!(await skill()).startsWith('Mining')) throw new Error(`typing Mining chose ${await skill()}`);
  await measure('Recalc with Mining', () => tap(tab, control(C.IDC_RECALC)));

  // The focus is put on the skill list after the floor's tap.
  await measure('choosing Combat', () => tab.keyboard.press('Home'), () => tab.focus(control(C.IDC_SKILL_COMBO)));
  if (!(await skill()).startsWith('Combat')) throw new Error(`Home chose ${await skill()}`);
  await measure('Recalc with Combat', () => tap(tab, control(C.IDC_RECALC)));

  // The tap into the field is an interaction of its own, made before the
  // key is timed.
  await measure('a digit into XP', () => tab.keyboard.press('5'), () => tap(tab, control(C.IDC_XP_EDIT)));

  await measure('opening the rating window', () => tap(tab, control(C.IDC_COMBAT_LEVEL)));
  if (!(await h.isOpen(tab, h.COMBAT))) throw new Error('the rating window did not open');
  await tab.keyboard.press('Escape');
  await settle(tab);
  if (tab.problems && tab.problems.length) throw new Error(tab.problems.join('\n'));
  await tab.closeAll();
}

run(async (browser) => {
  const server = await h.serve(folder, {}, 0, { gzip: true });
  const names = ['choosing Combat', 'Recalc with Combat', 'Recalc with Mining', 'a digit into XP', 'opening the rating window'];
  const samples = { floor: [] };
  for (const name of names) samples[name] = [];
  try {
    for (let i = 0; i < rounds; i++) await round(browser, server, samples);
  } finally {
    server.close();
  }
  console.log(`INP on a phone (390 x 844, CPU / 4), ${rounds} fresh pages; each figure in ms, 16 = under the threshold`);
  for (const name of ['floor', ...names]) console.log(`  ${name.padEnd(26)} ${samples[name].join(' ')}`);
  const floor = median(samples.floor);
  const rows = names.map((name) => {
    const figure = median(samples[name]);
    return row(`INP, ${name} (phone, CPU / 4)`, `${figure} ms`, `${floor} ms (tap on a label)`,
      `<= ${GOAL} ms (${(figure / floor).toFixed(1)}x floor)`, figure <= GOAL);
  });
  printTable(rows);
  return rows.every((r) => r.pass);
});
