// @ts-check
// The page's first script, run as index.html is read, between the boxes that
// measure the dialog font and the main window as it first opens (made from
// the templates at build time), before anything is painted:
//  - it measures the dialog font, so the style sheet lays the window out in
//    the program's own dialog units, and gives a list on a narrow screen its
//    height once the window is laid out;
//  - it holds what the user does in that window until the program takes it
//    over (zenkel-first-input.js);
//  - it starts fetching the page's script and program at once, while the
//    rest of the page is read, and runs the script once the window is
//    painted.
// Served, that is zenkel.js, with the WebAssembly fetched beside it and
// compiled as it arrives (zenkel-program-fetch.js); opened from disk, where
// nothing can be fetched, zenkel-wasm.js, which holds the WebAssembly. If
// they cannot load, or the program cannot start or stops, the page says so
// in one line.
import { holdFirstInput } from './zenkel-first-input.js';
import { fitList, isNarrow } from './zenkel-list-height.js';
import { fetchProgram } from './zenkel-program-fetch.js';
import { stopped } from './zenkel-stopped.js';

// The page's script and program, fetched before anything else is done, so
// that they come in while the page is read and laid out.
const served = /^https?:$/.test(location.protocol);
const name = served ? 'zenkel.js' : 'zenkel-wasm.js';
if (served) fetchProgram();
const early = document.createElement('link');
early.rel = 'preload';
early.as = 'script';
early.href = name;
document.head.appendChild(early);

// The base units of the dialog font, from the page's measure boxes, as the
// program takes them from the same boxes (common::DialogUnits::ForFont: the
// alphabet's width over 26, halved and rounded, and the line height), for
// the style sheet to map dialog units with. The program's own first measure
// is of the same text in the same font: it is handed the sizes found here
// (zenkel-dom.js, measureFont) rather than lay the page out again for them.
const measure = document.getElementById('zenkel-measure');
if (measure) {
  const box = (/** @type {string} */ name) => /** @type {HTMLElement} */ (measure.querySelector(name)).getBoundingClientRect();
  const alphabetWidth = Math.round(box('.zk-units-x').height);
  const lineHeight = Math.ceil(box('.zk-units-y').height);
  const across = /** @type {HTMLElement} */ (measure.querySelector('.zk-measure-x'));
  /** @type {{ zenkelFirstMeasure?: import('./zenkel-dom.js').FontMeasure }} */ (globalThis).zenkelFirstMeasure = {
    text: across.textContent || '', fontSize: parseFloat(getComputedStyle(across).fontSize), size: [alphabetWidth, lineHeight],
  };
  measure.remove();
  const root = document.documentElement.style;
  root.setProperty('--zk-base-x', ((Math.floor(alphabetWidth / 26) + 1) >> 1) + 'px');
  root.setProperty('--zk-base-y', lineHeight + 'px');
}

// The first window's lists on a narrow screen, once it is laid out and
// before it is painted, and again as the page's size changes, until the
// program has the window.
const fit = new ResizeObserver(() => {
  const first = document.getElementById('zenkel-first');
  if (!first) {
    fit.disconnect();
    return;
  }
  const narrow = isNarrow();
  for (const list of first.querySelectorAll('.zk-list')) fitList(first, /** @type {HTMLElement} */ (list), narrow);
});
fit.observe(document.documentElement);

holdFirstInput();

// Served from a host, the page can be installed and keeps its files for
// use with no network.
// Opened from disk it needs neither, and a browser reads no manifest and
// runs no service worker from there.
if (served) {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'zenkel.webmanifest';
  document.head.appendChild(manifest);
}

function start() {
  const script = document.createElement('script');
  script.src = name;
  script.onerror = () => stopped('Zenkel Calculator cannot start: a file of the page, ' + name +
                                 ', could not be loaded.', name + ' did not load');
  document.body.appendChild(script);
}
// A page opened out of sight paints nothing until shown; it starts at once.
// Run as the page is read, it waits for the page to be read first.
function begin() {
  if (document.visibilityState === 'hidden') start();
  else requestAnimationFrame(() => setTimeout(start, 0));
}
// The page's caret, for a screen reader, starts at the end of the main
// window's caption, where reading the window would go on from. With no
// caret, Orca reads the whole page aloud once it has loaded, every cell
// of the grid included, and hears nothing else until it is done (half a
// minute on a busy machine), the skill list's focus among what it misses.
function placeCaret() {
  const selection = document.getSelection();
  const caption = document.querySelector('#zenkel-first .zk-title');
  const text = caption && caption.firstChild;
  if (selection && !selection.rangeCount && text instanceof Text) selection.collapse(text, text.length);
}
function ready() {
  placeCaret();
  begin();
}
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', ready, { once: true });
else ready();
