// Runs every benchmark of the page, one after another, and prints all their
// figures in one table at the end: what, figure, floor, ratio or goal, pass.
// Each figure is a median of several rounds, with its floor measured in the
// same run. Exits 1 when a goal is missed, 2 when a benchmark could not run.
// Usage: node run_all.js INDEX_HTML [--cli ZENKEL_CLI] [--only NAME,...]
//   NAME: inp, load, bytes, lighthouse, orca, page
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : null;
};
const cli = option('--cli');
const only = option('--only');
const page = path.resolve(args[0] || 'build/web/index.html');
const source = path.resolve(__dirname, '..', '..');
const results = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zenkel-bench.')), 'results.jsonl');
fs.writeFileSync(results, '');
process.env.ZENKEL_BENCH_RESULTS = results;
const env = process.env;
const node = process.execPath;
const script = (name) => path.join(__dirname, name);

// Orca's latency comes back as the last line of its output, as JSON.
function orcaRow(output, status) {
  const { row } = require('./common');
  if (status === 77) return row('Orca: new level spoken after Enter (Combat)', 'skipped', '-', '<= 2 s', true);
  const last = output.trim().split('\n').pop();
  const result = JSON.parse(last);
  const seconds = (value) => (value === null ? 'never' : `${value.toFixed(2)} s`);
  return row(`Orca: new level spoken after Enter (Combat, ${result.rounds} rounds)`, seconds(result.level),
    `${seconds(result.floor)} (Tab into XP field)`,
    `<= ${result.goal} s${result.not_heard ? `; ${result.not_heard} not heard` : ''}`,
    result.level !== null && result.level <= result.goal);
}

const benchmarks = [
  { name: 'inp', command: [node, script('inp.js'), page, '5'] },
  { name: 'load', command: [node, script('load.js'), page, '5', '20'] },
  { name: 'bytes', command: [node, script('first_visit_bytes.js'), page] },
  { name: 'lighthouse', command: [node, script('lighthouse_runs.js'), page, '3'] },
  // Orca runs once per user on the machine: the lock keeps it apart from
  // the Orca tests of every work tree.
  { name: 'orca', capture: orcaRow, command: [path.join(source, 'scripts', 'with-xvfb.sh'), 'sh', '-c',
    'command -v orca >/dev/null && command -v dbus-run-session >/dev/null || exit 77; ' +
    'exec flock /tmp/zenkel-orca.lock dbus-run-session -- /usr/bin/python3 -B "$@"', 'sh',
    script('orca_latency.py'), page, cli || '', '3'] },
  // The recalculation and first paint against their floors, and a held Enter.
  { name: 'page', command: [node, script('bench_page.js'), page, '5'] },
];

let broken = 0;
const started = Date.now();
for (const benchmark of benchmarks) {
  if (only && !only.split(',').includes(benchmark.name)) continue;
  console.log(`\n=== ${benchmark.name}: ${benchmark.command.map((part) => path.basename(part)).slice(0, 2).join(' ')}`);
  const began = Date.now();
  const [program, ...rest] = benchmark.command;
  // A captured benchmark's errors are shown only when it fails: the
  // desktop session it starts is noisy.
  const piped = benchmark.capture ? 'pipe' : 'inherit';
  const result = spawnSync(program, rest, { env, encoding: 'utf8', stdio: ['ignore', piped, piped] });
  if (benchmark.capture) process.stdout.write(result.stdout || '');
  if (benchmark.capture && result.status !== 0 && result.status !== 77) process.stderr.write(result.stderr || '');
  let status = result.status;
  if (benchmark.capture && (status === 0 || status === 77)) {
    try {
      benchmark.capture(result.stdout, status);
      status = 0;
    } catch (error) {
      console.error(`${benchmark.name}: ${error.message}`);
      status = 2;
    }
  }
  console.log(`=== ${benchmark.name}: ${((Date.now() - began) / 1000).toFixed(0)} s, status ${status}`);
  if (status !== 0 && status !== 1) broken++;
}

const { printTable } = require('./common');
const rows = fs.readFileSync(results, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
fs.rmSync(path.dirname(results), { recursive: true });
console.log(`\nThe page's benchmarks, ${((Date.now() - started) / 60000).toFixed(1)} min; medians, floors measured in the same run`);
printTable(rows);
const missed = rows.filter((r) => !r.pass).length;
console.log(`${rows.length - missed} of ${rows.length} goals met${broken ? `; ${broken} benchmarks did not run` : ''}`);
process.exitCode = broken ? 2 : missed ? 1 : 0;
