'use strict';
// Runs the native zenkel-cli and the WebAssembly one under node on the same
// argument lists and requires the same standard output, standard error and
// exit status, byte for byte.
// Usage: node compare_cli.js NATIVE_CLI WASM_CLI_JS
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');

const [nativeCli, wasmCli] = process.argv.slice(2);
if (!nativeCli || !wasmCli) {
  console.error('usage: node compare_cli.js NATIVE_CLI WASM_CLI_JS');
  process.exit(2);
}
for (const file of [nativeCli, wasmCli]) {
  if (!fs.existsSync(file)) {
    console.error(`compare_cli: ${file} does not exist; build it first ` +
                  '(cmake --build --preset release, cmake --build --preset wasm)');
    process.exit(1);
  }
}

// XP on both sides of level thresholds, the last level, the cap, negative
// values, the 32-bit edges and the accepted spellings of a number.
const tableXp = ['0', '82', '83', '1154', '101333', '1210421', '13034430', '13034431', '200000000', '-1',
                 '2147483647', '-2147483648'];
const levelXp = [...tableXp, '1', '84', '5346332', '13,034,431', ' 42 ', '+7', '99999999999', '-99999999999',
                 '1,2', '', '12a', '0x10', '1e3', '４２'];
const formats = [[], ['--format', 'csv'], ['--format=json']];

// Seven levels each: the usual ranges, their edges and values no window
// field would hold.
const combatTuples = [
  [1, 1, 1, 10, 1, 1, 1], [99, 99, 99, 99, 99, 99, 99], [0, 0, 0, 0, 0, 0, 0], [1, 2, 3, 4, 5, 6, 7],
  [60, 70, 65, 68, 50, 43, 55], [99, 1, 1, 10, 1, 1, 1], [1, 1, 1, 10, 99, 1, 1], [1, 1, 1, 10, 1, 1, 99],
  [1, 1, 1, 10, 1, 99, 1], [-1, -1, -1, -1, -1, -1, -1], [2147483647, 2147483647, 2147483647, 2147483647,
  2147483647, 2147483647, 2147483647], [-2147483648, 5, 5, 5, 5, 5, -2147483648],
  [1000000, 0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0, 123456789],
];
// A fixed pseudo-random spread over 1..99, the same on every run.
let seed = 12345;
function nextLevel() {
  seed = (Math.imul(seed, 1103515245) + 12345) & 0x7fffffff;
  return 1 + (seed >> 8) % 99;
}
for (let i = 0; i < 60; ++i)
  combatTuples.push(Array.from({length: 7}, nextLevel));

// Mistakes a user makes, and the help and version texts.
const errorCases = [
  [], ['nonsense'], ['-x'], ['--bogus'], ['help'], ['--help'], ['help', 'table'], ['help', 'combat'],
  ['help', 'skills'], ['help', 'level'], ['help', 'help'], ['help', 'nope'], ['help', 'table', 'level'],
  ['--version'], ['--version', 'x'], ['skills', 'extra'], ['skills', '--help'], ['level'], ['level', '1', '2'],
  ['level', '--format', 'csv', '5'], ['table'], ['table', 'mining'], ['table', 'mining', 'x'],
  ['table', 'nothing', '5'], ['table', '-1', '5'], ['table', '+6', '5'], ['table', ' 6', '5'],
  ['table', 'mining', '5', '--format'], ['table', 'mining', '5', '--format', 'xml'], ['table', 'mining', '5',
  '--format='], ['table', 'mining', '5', '--fmt', 'csv'], ['table', '--', 'mining', '-5'],
  ['table', 'mining', '--', '--format', 'csv'], ['table', 'mining', '5', '6'], ['table', 'mining', '5', '--help'],
  ['table', 'mining', '5', '--', '--help'], ['combat', '1', '2', '3', '4', '5', '6'],
  ['combat', '1', '2', '3', '4', '5', '6', '7', '8'], ['combat', '1', '2', '3', 'four', '5', '6', '7'],
  ['combat', '1', '2', '3', '4', '5', '6', '7', '--format', 'csv'], ['table', 'M\u00efning', '5'],
  ['table', 'tab\there', '5'], ['table', 'line\nbreak', '5'], ['level', '\u00a0 5'],
];

const cases = [...errorCases];
cases.push(['skills']);
for (const xp of levelXp)
  cases.push(['level', xp]);
for (const tuple of combatTuples)
  cases.push(['combat', ...tuple.map(String)]);

// Every skill, named by its index, by its whole label and by its first word
// in capitals, as the native tool lists them.
const skillLines = childProcess.execFileSync(nativeCli, ['skills'], {encoding: 'utf8'}).trimEnd().split('\n');
if (skillLines.length === 0 || skillLines.some((line) => line.split('\t').length !== 2)) {
  console.error("compare_cli: the native zenkel-cli's skill list is not lines of INDEX<tab>LABEL");
  process.exit(1);
}
cases.push(['table', String(skillLines.length), '5']);  // the first index past the list
for (const line of skillLines) {
  const [index, label] = line.split('\t');
  for (const xp of tableXp) {
    for (const format of formats)
      cases.push(['table', index, xp, ...format]);
  }
  cases.push(['table', index, '5346332', '--format', 'text']);
  cases.push(['table', label, '1210421', '--format', 'csv']);
  cases.push(['table', label.split(' ')[0].toUpperCase(), '101333', '--format=json']);
}

// Left out as well: argument bytes that are not UTF-8. Node decodes the
// command line as UTF-8 before the program sees it, so the WebAssembly tool
// echoes such a byte in an error as U+FFFD where the native one echoes it.

// Standard output to a full disk too, with output that fits stdio's buffer
// and output beyond it. (A pipe closed early is left out: the native tool
// dies of SIGPIPE, which node ignores, so there the write fails instead.)
const fullDiskCases = [['skills'], ['table', 'combat', '0'], ['table', 'magic', '0', '--format', 'csv']];

function run(command, args, stdoutFile) {
  return new Promise((resolve) => {
    const stdout = stdoutFile ? fs.openSync(stdoutFile, 'w') : 'pipe';
    const child = childProcess.spawn(command, args, {stdio: ['ignore', stdout, 'pipe']});
    if (stdoutFile)
      fs.closeSync(stdout);
    const out = [];
    const err = [];
    if (!stdoutFile)
      child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.on('close', (status, signal) =>
      resolve({status: signal ? `signal ${signal}` : status, out: Buffer.concat(out), err: Buffer.concat(err)}));
  });
}

// The first differing byte, with a little of each side around it.
function describe(name, native, wasm) {
  let at = 0;
  while (at < native.length && at < wasm.length && native[at] === wasm[at])
    ++at;
  const around = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 40), at + 40).toString('latin1'));
  return `  ${name} differs at byte ${at} (native ${native.length} bytes, wasm ${wasm.length} bytes)\n` +
         `    native: ${around(native)}\n    wasm:   ${around(wasm)}`;
}

async function compare({args, stdoutFile}) {
  const [native, wasm] = await Promise.all(
      [run(nativeCli, args, stdoutFile), run(process.execPath, [wasmCli, ...args], stdoutFile)]);
  const differences = [];
  if (native.status !== wasm.status)
    differences.push(`  exit status: native ${native.status}, wasm ${wasm.status}`);
  if (!native.out.equals(wasm.out))
    differences.push(describe('stdout', native.out, wasm.out));
  if (!native.err.equals(wasm.err))
    differences.push(describe('stderr', native.err, wasm.err));
  const line = `zenkel-cli ${JSON.stringify(args)}${stdoutFile ? ` > ${stdoutFile}` : ''}`;
  return differences.length ? `${line}\n${differences.join('\n')}` : null;
}

async function main() {
  const runs = [...cases.map((args) => ({args})), ...fullDiskCases.map((args) => ({args, stdoutFile: '/dev/full'}))];
  const failures = [];
  let next = 0;
  async function worker() {
    while (next < runs.length) {
      const failure = await compare(runs[next++]);
      if (failure)
        failures.push(failure);
    }
  }
  const workers = Math.max(1, os.cpus().length);
  await Promise.all(Array.from({length: workers}, worker));
  for (const failure of failures.slice(0, 20))
    console.log(failure);
  console.log(`${runs.length - failures.length} of ${runs.length} runs gave the same ` +
              'stdout, stderr and exit status natively and under node');
  process.exit(failures.length ? 1 : 0);
}

main();
