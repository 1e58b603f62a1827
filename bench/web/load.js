// The page's start, served with gzip as a host would, each navigation in a
// fresh browser context (nothing cached):
//  1. the longest main-thread task from navigation to 3 s after load on an
//     emulated phone (CPU / 4), from a trace of the browser, against a
//     static copy of the page as the program first shows it (the same DOM
//     and style sheets, no script); goal 1.2 times the floor;
//  2. navigation to the first key answered: as soon as the XP field is
//     painted it is clicked (tapped on the phone), a 9 typed and Enter
//     pressed; the figure is the end of the frame in which the grid first
//     shows other numbers. The floor is the same static copy with a few lines
//     of inline script that write the new numbers on Enter. Goal 1.2 times
//     the floor, on the desktop and on the phone; and no key lost: a
//     navigation whose grid never changes lost the key.
// Usage: node load.js INDEX_HTML [ROUNDS] [NAVIGATIONS]
'use strict';

const path = require('path');
const { h, DESKTOP, PHONE, median, sleep, freshTab, writeStaticCopy, row, printTable, ms, run } = require('./common');

const folder = path.dirname(path.resolve(process.argv[2] || 'build/web/index.html'));
const rounds = Number(process.argv[3] || 5);
const navigations = Number(process.argv[4] || 20);
const C = h.P.Control;
const LIST = h.controlSelector(h.MAIN, C.IDC_PROGRESS_LIST);
const XP = h.controlSelector(h.MAIN, C.IDC_XP_EDIT);
const TASK_RATIO = 1.2;
const KEY_RATIO = 1.2;

// The cells of the grid's first row of levels, as the page shows them.
const readFirstRow = (list) => {
  const first = document.querySelector(list + ' [aria-rowindex="2"]');
  return first ? Array.from(first.children, (cell) => cell.textContent) : null;
};

// The first row for XP 0, as the page opens, and for XP 9, as the grid
// answers the key.
async function firstRows(browser, server, size) {
  const tab = await freshTab(browser, size);
  await h.watchIdle(tab);
  await tab.goto(server.url, { waitUntil: 'load' });
  await tab.waitForSelector(h.dialogSelector(h.MAIN));
  await h.idle(tab);
  const before = await tab.evaluate(readFirstRow, LIST);
  await tab.$eval(XP, (field) => { field.focus(); field.select(); });
  await tab.keyboard.type('9');
  await tab.keyboard.press('Enter');
  await h.idle(tab);
  const after = await tab.evaluate(readFirstRow, LIST);
  await tab.closeAll();
  if (!before || !after || before.join() === after.join()) throw new Error('XP 9 does not change the first row of the grid');
  return { before, after };
}

// The floor's inline script: Enter in a field writes the numbers XP 9 gives
// into the grid's first row.
const answerScript = (list, cells) => `document.addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' || !(event.target instanceof HTMLInputElement)) return;
  const cells = ${JSON.stringify(cells)};
  const first = document.querySelector(${JSON.stringify(list + ' [aria-rowindex="2"]')});
  Array.from(first.children).slice(0, cells.length).forEach((cell, i) => { cell.textContent = cells[i]; });
});`;

// The longest task on the renderer's main thread that ran the document at
// `url`, from its navigation to 3 s after its load event.
async function longestTask(browser, size, url) {
  const tab = await freshTab(browser, size);
  await tab.tracing.start({ categories: ['-*', 'toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline',
    'blink.user_timing', 'loading', '__metadata'] });
  await tab.goto(url, { waitUntil: 'load' });
  const load = await tab.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
  await sleep(3000);
  const trace = JSON.parse(Buffer.from(await tab.tracing.stop()).toString('utf8'));
  await tab.closeAll();
  const events = trace.traceEvents || trace;
  const start = events.find((e) => e.name === 'navigationStart' && e.args && e.args.data && e.args.data.documentLoaderURL === url);
  if (!start) throw new Error(`no navigation to ${url} in the trace`);
  const end = start.ts + (load + 3000) * 1000;
  let longest = 0;
  for (const e of events) {
    if (e.ph === 'X' && (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask') && e.pid === start.pid &&
        e.tid === start.tid && e.ts >= start.ts && e.ts < end) longest = Math.max(longest, e.dur / 1000);
  }
  return longest;
}

// Runs in each document before its scripts: at every frame, notes when the
// XP field (the program's, or any text field before the program's window
// is there) was first painted, and when the grid's first row was first
// painted with numbers other than `before`.
function watchFirstKey(list, xp, before) {
  const cells = (first) => Array.from(first.children, (cell) => cell.textContent);
  const field = () => document.querySelector(xp) ||
    Array.from(document.querySelectorAll('input')).find((input) => input.type !== 'hidden' && input.getClientRects().length);
  const frame = () => requestAnimationFrame(() => {
    let shown = null;
    if (!window.__fieldShown) {
      const input = field();
      const box = input && input.getBoundingClientRect();
      if (box && box.width && box.height) shown = { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    }
    const first = document.querySelector(list + ' [aria-rowindex="2"]');
    const now = first && cells(first);
    // Past its first fill the grid writes only the columns in view, so the
    // row is compared with as many of the first numbers as it now holds.
    const changed = now && now.length && now.length <= before.length && now.every((text) => text !== '') &&
      now.join('\n') !== before.slice(0, now.length).join('\n');
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      if (shown) window.__fieldShown = Object.assign(shown, { at: performance.now() });
      if (changed) window.__answered = performance.now();
      else frame();
    };
    channel.port2.postMessage(0);
  });
  frame();
}

// One navigation: the time from navigation to the first key answered, or
// null when the key was lost (the grid never changed).
async function firstKey(browser, size, url, before) {
  const tab = await freshTab(browser, size);
  await tab.evaluateOnNewDocument(watchFirstKey, LIST, XP, before);
  const navigation = tab.goto(url, { waitUntil: 'load', timeout: 60000 }).catch((error) => error);
  const where = await (await tab.waitForFunction(() => window.__fieldShown, { polling: 10, timeout: 60000 })).jsonValue();
  if (size.viewport.hasTouch) await tab.touchscreen.tap(where.x, where.y);
  else await tab.mouse.click(where.x, where.y);
  await tab.keyboard.press('9');
  await tab.keyboard.press('Enter');
  let answered = null;
  try {
    answered = await (await tab.waitForFunction(() => window.__answered, { polling: 50, timeout: size.throttling > 1 ? 20000 : 10000 })).jsonValue();
  } catch (error) {
    if (error.name !== 'TimeoutError') throw error;
    // What the field holds then tells where the key went.
    const held = await tab.$eval(XP, (field) => field.value).catch(() => '(no field)');
    console.log(`  ${size.name}: the key was lost; the XP field holds "${held}"`);
  }
  const problem = await navigation;
  await tab.closeAll();
  if (problem instanceof Error) throw problem;
  return { answered, shown: where.at };
}

run(async (browser) => {
  const server = await h.serve(folder, {}, 0, { gzip: true });
  const rows = [];
  try {
    // 1. The longest task, on the phone.
    const still = server.url + await writeStaticCopy(browser, server, folder, PHONE, 'first-screen-390.html');
    const tasks = { page: [], floor: [] };
    for (let i = 0; i < rounds; i++) {
      tasks.floor.push(await longestTask(browser, PHONE, still));
      tasks.page.push(await longestTask(browser, PHONE, server.url));
    }
    console.log(`longest task, phone CPU / 4 (ms): page ${tasks.page.map(Math.round).join(' ')}; ` +
      `static copy ${tasks.floor.map(Math.round).join(' ')}`);
    const taskRatio = median(tasks.page) / median(tasks.floor);
    rows.push(row('longest task, navigation to load + 3 s (phone, CPU / 4)', ms(median(tasks.page)),
      `${ms(median(tasks.floor))} (static copy)`, `${taskRatio.toFixed(2)}x (<= ${TASK_RATIO}x)`, taskRatio <= TASK_RATIO));

    // 2. The first key answered, on the desktop and on the phone.
    for (const size of [DESKTOP, PHONE]) {
      const { before, after } = await firstRows(browser, server, size);
      const keyed = server.url + await writeStaticCopy(browser, server, folder, size, `first-key-${size.viewport.width}.html`,
        answerScript(LIST, after));
      const page = [];
      const floor = [];
      let lost = 0;
      let floorLost = 0;
      for (let i = 0; i < navigations; i++) {
        if (i % Math.max(1, Math.floor(navigations / rounds)) === 0 && floor.length + floorLost < rounds) {
          const still = await firstKey(browser, size, keyed, before);
          if (still.answered === null) floorLost++;
          else floor.push(still.answered);
        }
        const result = await firstKey(browser, size, server.url, before);
        if (result.answered === null) lost++;
        else page.push(result.answered);
      }
      console.log(`first key answered, ${size.name} (ms from navigation): page ${page.map(Math.round).join(' ')}` +
        `${lost ? `, ${lost} lost` : ''}; static copy with inline script ${floor.map(Math.round).join(' ')}` +
        `${floorLost ? `, ${floorLost} lost` : ''}`);
      const where = size === PHONE ? 'phone, CPU / 4' : 'desktop';
      if (!floor.length) throw new Error('the floor never answered the key');
      if (page.length) {
        const ratio = median(page) / median(floor);
        rows.push(row(`navigation to the first key answered (${where})`, ms(median(page)),
          `${ms(median(floor))} (static + inline script)`, `${ratio.toFixed(2)}x (<= ${KEY_RATIO}x)`, ratio <= KEY_RATIO));
      } else {
        rows.push(row(`navigation to the first key answered (${where})`, 'never', `${ms(median(floor))}`, `<= ${KEY_RATIO}x`, false));
      }
      rows.push(row(`keys lost in ${navigations} navigations (${where})`, `${lost} lost`,
        `${floorLost} of ${floor.length + floorLost} (static)`, '0 lost', lost === 0));
    }
  } finally {
    server.close();
  }
  printTable(rows);
  return rows.every((r) => r.pass);
});
