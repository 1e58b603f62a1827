// Lighthouse's mobile scores of the page, ROUNDS runs (lighthouse.sh each),
// alternating with runs on the floor: a static copy of the page as the
// program first shows it, no script, at Lighthouse's phone size. The goal
// is performance 0.95 or more in every run of the page, and 1.00 in the
// other categories; the floor shows what this machine lets a page score
// in the same minutes (Lighthouse's CPU estimate varies between runs).
// Usage: node lighthouse_runs.js INDEX_HTML [ROUNDS]
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { h, median, writeStaticCopy, row, printTable, run } = require('./common');

const folder = path.dirname(path.resolve(process.argv[2] || 'build/web/index.html'));
const rounds = Number(process.argv[3] || 3);
const PERFORMANCE = 0.95;
// Lighthouse's default phone: 412 x 823 at 1.75 device pixels, 4x CPU.
const LIGHTHOUSE_PHONE = {
  name: 'Lighthouse phone', throttling: 4,
  viewport: { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true },
};

function lighthouse(page) {
  const report = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zenkel-lighthouse.')), 'report.json');
  const output = execFileSync('sh', [path.join(__dirname, 'lighthouse.sh'), folder], {
    encoding: 'utf8', env: { ...process.env, LIGHTHOUSE_PATH: page, LIGHTHOUSE_REPORT: report },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const result = JSON.parse(fs.readFileSync(report, 'utf8'));
  fs.rmSync(path.dirname(report), { recursive: true });
  const scores = Object.fromEntries(Object.entries(result.categories).map(([id, category]) => [id, category.score]));
  const failed = output.split('\n').filter((line) => line.startsWith('not passed:'));
  console.log(`  ${page || 'the page'}: ${Object.entries(scores).map(([id, score]) => `${id} ${score.toFixed(2)}`).join(', ')}; ` +
    `TBT ${result.audits['total-blocking-time'].displayValue}, LCP ${result.audits['largest-contentful-paint'].displayValue}` +
    `${page ? '' : `\n    ${failed.join('\n    ')}`}`);
  return scores;
}

run(async (browser) => {
  const server = await h.serve(folder, {}, 0, { gzip: true });
  let still;
  try {
    still = await writeStaticCopy(browser, server, folder, LIGHTHOUSE_PHONE, 'lighthouse-floor.html');
  } finally {
    server.close();
  }
  const page = [];
  const floor = [];
  for (let i = 0; i < rounds; i++) {
    page.push(lighthouse(''));
    floor.push(lighthouse(still));
  }
  const scores = (runs, id) => runs.map((scoresOf) => scoresOf[id]);
  const list = (values) => values.map((v) => v.toFixed(2)).join(' ');
  const rows = [];
  const performance = scores(page, 'performance');
  rows.push(row(`Lighthouse 12.2.3 mobile, performance (${rounds} runs)`, list(performance),
    `${list(scores(floor, 'performance'))} (static copy)`, `each >= ${PERFORMANCE}`,
    performance.every((score) => score >= PERFORMANCE)));
  for (const id of Object.keys(page[0]).filter((name) => name !== 'performance')) {
    const values = scores(page, id);
    rows.push(row(`Lighthouse 12.2.3 mobile, ${id}`, list(values), `${list(scores(floor, id))} (static copy)`, 'each 1.00',
      values.every((score) => score === 1)));
  }
  console.log(`performance median: page ${median(performance).toFixed(2)}, static copy ${median(scores(floor, 'performance')).toFixed(2)}`);
  printTable(rows);
  return rows.every((r) => r.pass);
});
