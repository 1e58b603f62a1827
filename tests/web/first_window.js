// The main window as the page draws it before the program runs, made from
// the program's own first window: platform/web/first-window.html (the
// window's elements, put into index.html by the build) and
// platform/web/zenkel-first.css (every style the program set on them,
// through the CSSOM, as rules).
//
// The program places controls in dialog units, whose size in pixels comes
// from the dialog font, so the window is taken once for each pair of units a
// font may give (the program's measure of the font is replaced for that);
// the style sheet picks the pair by the page's own measure of the font (see
// .zk-measure in zenkel.css) and shows nothing for a font outside them. It
// is taken once more on a phone-sized screen, where the window fills the width.
//
// Usage: node first_window.js --page INDEX_HTML [--write]
// Without --write it checks that the files in platform/web are what the
// program draws now, and says how they differ.
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const SOURCE = path.join(__dirname, '..', '..', 'platform', 'web');
const HTML = path.join(SOURCE, 'first-window.html');
const CSS = path.join(SOURCE, 'zenkel-first.css');
const LOGO = 'zenkel-logo.bmp';
// Dialog units the first window is drawn for: horizontal base units (a
// quarter of them is one unit) and font heights (an eighth is one unit).
const BASE_X = [5, 6, 7, 8, 9, 10];
const BASE_Y = [11, 12, 13, 14, 15, 16, 17, 18, 19];
// Rows of the grid drawn: more than any screen shows before the program runs.
const ROWS = 30;
const WIDE = { width: 1024, height: 768 };
const NARROW = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Runs before the page's scripts: replaces the program's measure of the
// dialog font with one giving `units` ([baseX, baseY]), or with no units
// keeps it, and notes what the program measured.
function unitsHook(units) {
  const inner = window.zenkelTestHook;
  window.zenkelTestHook = (given, parts) => {
    const page = inner ? inner(given, parts) : given;
    const measureFont = (pointSize, text) => {
      const size = units ? [52 * units[0], units[1]] : page.measureFont(pointSize, text);
      window.__zenkelMeasured = { pointSize, text, size };
      return size;
    };
    return Object.assign({}, page, { measureFont });
  };
}

// The program's main window as drawn in `viewport` with `units`, as
// markup without style attributes and, for each element that had one, its
// styles; the styles the program's measure boxes take, and the window's width.
async function take(browser, viewport, units) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await h.watchIdle(page);
  await page.evaluateOnNewDocument(unitsHook, units);
  await page.goto(h.fileUrl(options.page), { waitUntil: 'load' });
  await page.waitForSelector(h.dialogSelector(h.MAIN));
  await h.idle(page);
  const shot = await page.evaluate((main, rows, logo) => {
    const styles = [];
    const prefix = (value) => value.replace(/\bzk-(?=\w)/g, 'zkp-');
    // Moves `element`'s style attribute into `styles`, under `selector`.
    const takeStyle = (element, selector) => {
      const declarations = [];
      for (let i = 0; i < element.style.length; i++) {
        const name = element.style[i];
        declarations.push([name, element.style.getPropertyValue(name)]);
      }
      if (declarations.length) styles.push([selector, declarations]);
      element.removeAttribute('style');
    };
    const frame = document.querySelector(`[data-template="${main}"]`);
    const copy = frame.cloneNode(true);
    // What the program set as properties, not attributes, becomes attributes.
    const originals = Array.from(frame.querySelectorAll('*'));
    Array.from(copy.querySelectorAll('*')).forEach((element, i) => {
      const original = originals[i];
      if (element.tagName === 'INPUT') element.setAttribute('value', original.value);
      if (element.tagName === 'SELECT') element.options[original.selectedIndex].setAttribute('selected', '');
      if (element.tagName === 'IMG' && element.hasAttribute('src')) element.setAttribute('src', logo);
    });
    for (const row of Array.from(copy.querySelectorAll('.zk-grid-body > .zk-row')).slice(rows)) row.remove();
    // Ids of their own, so the page's labels never point into this copy,
    // and no roles or names: screen readers never see it.
    copy.id = 'zk-main';
    for (const element of [copy, ...copy.querySelectorAll('*')]) {
      for (const name of ['id', 'for']) {
        if (element.hasAttribute(name)) element.setAttribute(name, prefix(element.getAttribute(name)));
      }
      for (const name of element.getAttributeNames()) {
        if (name === 'role' || name.startsWith('aria-') || name.startsWith('data-')) element.removeAttribute(name);
      }
    }
    // An element without an id is named as a child of its parent: by its
    // class, or where that is not its own (the grid's rows and cells), by
    // its place.
    const selectorOf = (element) => {
      if (element.id) return '#' + element.id;
      const parent = element.parentElement;
      const name = element.classList[0];
      if (name && parent.querySelectorAll(':scope > .' + name).length === 1) return `${selectorOf(parent)} > .${name}`;
      return `${selectorOf(parent)} > :nth-child(${Array.prototype.indexOf.call(parent.children, element) + 1})`;
    };
    for (const element of [copy, ...copy.querySelectorAll('[style]')]) takeStyle(element, selectorOf(element));
    const measured = window.__zenkelMeasured;
    const boxes = window.__zenkel.page.unitBoxes(document.body, measured.pointSize, measured.text);
    boxes.measure.id = 'zenkel-first';
    boxes.measure.setAttribute('aria-hidden', 'true');
    boxes.measure.inert = true;
    for (const span of boxes.measure.querySelectorAll('span')) takeStyle(span, '#zenkel-first .' + span.className);
    const window_ = document.createElement('div');
    window_.className = 'zk-first-window';
    window_.appendChild(copy);
    boxes.unitsY.appendChild(window_);
    // Chromium keeps an empty style attribute on an element whose style was read.
    const html = boxes.measure.outerHTML.replace(/ style=""/g, '');
    boxes.measure.remove();
    return { html, styles, width: frame.offsetWidth, measured: measured.size };
  }, h.MAIN, ROWS, LOGO);
  await page.close();
  return shot;
}

function declarationsOf(styles) {
  const map = new Map();
  for (const [selector, declarations] of styles) {
    for (const [name, value] of declarations) map.set(selector + '\u0000' + name, value);
  }
  return map;
}

function rule(indent, selector, declarations) {
  return `${indent}${selector} { ${declarations.map(([name, value]) => `${name}: ${value};`).join(' ')} }\n`;
}

// Rules from a map of "selector\0property" to value, one rule per selector.
function rules(indent, map) {
  const bySelector = new Map();
  for (const [key, value] of map) {
    const [selector, name] = key.split('\u0000');
    if (!bySelector.has(selector)) bySelector.set(selector, []);
    bySelector.get(selector).push([name, value]);
  }
  let text = '';
  for (const [selector, declarations] of bySelector) text += rule(indent, selector, declarations);
  return text;
}

async function make(browser) {
  const shots = new Map();
  for (const x of BASE_X) {
    for (const y of BASE_Y) shots.set(`${x},${y}`, await take(browser, WIDE, [x, y]));
  }
  const narrow = await take(browser, NARROW, null);
  const measured = narrow.measured;
  const own = shots.get(`${(measured[0] / 26 + 1) >> 1},${measured[1]}`);
  assert.ok(own, `this browser's dialog font gives units outside those drawn (${measured})`);
  for (const [units, shot] of shots) assert.equal(shot.html, own.html, `the window's elements differ with units ${units}`);
  assert.equal(narrow.html, own.html, "the window's elements differ on a narrow screen");

  // A style the same for every pair of units is written once; the window's
  // place is the page's rule (centred, 24 pixels down) for its width.
  const maps = new Map([...shots].map(([units, shot]) => [units, declarationsOf(shot.styles)]));
  const common = new Map();
  for (const [key, value] of maps.get(`${BASE_X[0]},${BASE_Y[0]}`)) {
    if ([...maps.values()].every((map) => map.get(key) === value) && !key.endsWith('\u0000left')) common.set(key, value);
  }
  const narrowMap = declarationsOf(narrow.styles);
  const ownMap = declarationsOf(own.styles);
  const narrowOnly = new Map();
  for (const [key, value] of narrowMap) if (ownMap.get(key) !== value) narrowOnly.set(key, value);
  for (const key of ownMap.keys()) assert.ok(narrowMap.has(key), `a style only on a wide screen: ${key}`);

  let css = '/* The main window before the program runs: made by tests/web/first_window.js\n' +
    '   from the program\'s own first window; not to be edited by hand. */\n';
  css += rules('', common);
  for (const x of BASE_X) {
    // The program's horizontal base unit is (round(w) / 26 + 1) / 2, w the alphabet's width.
    css += `@container zk-units-x (height >= ${26 * (2 * x - 1) - 0.5}px) and (height < ${26 * (2 * x + 1) - 0.5}px) {\n`;
    for (const y of BASE_Y) {
      const shot = shots.get(`${x},${y}`);
      const own_ = new Map();
      for (const [key, value] of maps.get(`${x},${y}`)) if (!common.has(key)) own_.set(key, value);
      own_.set('#zkp-main\u0000left', `max(0px, round(nearest, (100% - ${shot.width}px) / 2, 1px))`);
      css += `  @container zk-units-y (height > ${y - 1}px) and (height <= ${y}px) {\n`;
      css += rule('    ', '.zk-first-window', [['display', 'block']]);
      css += `    @container zk-units-y (width < ${shot.width}px) { .zk-first-window { --zk-narrow: 1; } }\n`;
      css += rules('    ', own_);
      css += '  }\n';
    }
    css += '}\n';
  }
  css += '@container style(--zk-narrow: 1) {\n' + rules('  ', narrowOnly) + '}\n';
  return { html: own.html + '\n', css };
}

function parse(argv) {
  const parsed = { page: 'build/web/index.html', write: false };
  for (let i = 2; i < argv.length; i++) {
    if (argv[i] === '--page') parsed.page = argv[++i];
    else if (argv[i] === '--write') parsed.write = true;
    else throw new Error('unknown argument ' + argv[i]);
  }
  return parsed;
}

const options = parse(process.argv);

async function main() {
  const browser = await h.launch();
  try {
    const made = await make(browser);
    if (options.write) {
      fs.writeFileSync(HTML, made.html);
      fs.writeFileSync(CSS, made.css);
      console.log(`wrote ${HTML} (${made.html.length} B) and ${CSS} (${made.css.length} B)`);
      return;
    }
    const stale = [[HTML, made.html], [CSS, made.css]].filter(([file, text]) =>
      !fs.existsSync(file) || fs.readFileSync(file, 'utf8') !== text);
    for (const [file, text] of stale) {
      const old = fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n') : [];
      const now = text.split('\n');
      const line = now.findIndex((l, i) => l !== old[i]);
      console.error(`${file} is not what the program draws now; from line ${line + 1}:\n` +
        `  kept:  ${(old[line] || '').slice(0, 300)}\n  drawn: ${(now[line] || '').slice(0, 300)}`);
    }
    if (stale.length) {
      console.error('Run: node tests/web/first_window.js --page build/web/index.html --write (after a build of the page)');
      process.exitCode = 1;
    } else {
      console.log('the first window is what the program draws');
    }
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
