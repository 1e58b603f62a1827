// @ts-check
// Where the page's windows go and how big they are drawn. On a screen at
// least as wide as the main window, every window is its template: controls
// at their places in dialog units, scaled as a whole only as far as it takes
// for every control the user can reach by Tab to be a 24-pixel target or to
// stand clear of its neighbours by that much. On a narrower screen each
// window fills the width: its controls keep their order, in the rows the
// dialog rules find in the template, each row sharing the width as the
// template shares it, and fields, buttons and lists are tall enough for a
// finger (the style sheet's rules, with the rows the program marks).
// A screen used by touch (a tablet, a phone held sideways) is laid out so
// too, whatever its width.
import { fitList, isNarrow as narrowScreen } from './zenkel-list-height.js';

const TARGET = 24; // px, the smallest target a pointer is asked to hit
const touch = matchMedia('(pointer: coarse)');

/**
 * What the layout keeps of a window, beside what zenkel-dom.js keeps.
 * @typedef {object} Placement
 * @property {Dialog | null} parent the owner, null for the main window
 * @property {LaidControl[]} controls in template order
 * @property {boolean} auto placed by the page, until the user moves it
 * @property {number} left page pixels
 * @property {number} top
 * @property {number} [scale] the template's, once laid out
 * @property {boolean} [placedNarrow]
 * @property {number} [openedAt] the page coordinate of the viewport's top edge as it opened
 */
/** @typedef {import('./zenkel-dom.js').Dialog} Dialog */
/** @typedef {{ element: HTMLElement, rect: Rect }} LaidControl */
/** @typedef {{ x: number, y: number, width: number, height: number }} Rect */
/**
 * The program's rule for where a window opens over its owner: (owner,
 * width, height, screen) to [left, top], rectangles as [left, top, right, bottom].
 * @typedef {(owner: number[], width: number, height: number, screen: number[]) => number[]} PlaceRule
 */

/** @type {Dialog[]} */
const dialogs = []; // as ZenkelDom keeps them, outermost first
// The program's rule for where a window opens over its owner: (owner,
// width, height, screen) to [left, top], rectangles as [left, top, right, bottom].
/** @type {PlaceRule | null} */
let placeOver = null;
let narrow = false;
let narrowRead = false; // whether `narrow` is the style sheet's decision yet
/** @type {Set<Dialog>} */
const pending = new Set(); // windows to lay out before the next paint

/** @param {number} value */
function px(value) {
  return value + 'px';
}

function viewportWidth() {
  return document.documentElement.clientWidth;
}

function viewportHeight() {
  return window.innerHeight;
}

// Whether getBoundingClientRect() inside an element scaled by CSS zoom
// gives the box unscaled (the drawn box divided by the zoom, as WebKit
// does) rather than as drawn. Found once, on a probe.
/** @type {boolean | null} */
let rectsUnzoomed = null;
function engineUnzoomsRects() {
  if (rectsUnzoomed === null) {
    const probe = document.createElement('div');
    probe.style.setProperty('zoom', '2');
    const inner = document.createElement('div');
    inner.style.width = '10px';
    probe.appendChild(inner);
    document.body.appendChild(probe);
    rectsUnzoomed = inner.getBoundingClientRect().width < 15;
    probe.remove();
  }
  return rectsUnzoomed;
}

// The box `element` is drawn in, in viewport pixels, in every engine.
/**
 * @param {Element} element
 * @returns {DOMRect}
 */
export function drawnBox(element) {
  const box = element.getBoundingClientRect();
  if (!engineUnzoomsRects()) return box;
  let zoom = 1;
  for (let e = /** @type {Element | null} */ (element); e; e = e.parentElement) {
    zoom *= parseFloat(getComputedStyle(e).getPropertyValue('zoom')) || 1;
  }
  return new DOMRect(box.x * zoom, box.y * zoom, box.width * zoom, box.height * zoom);
}

// The controls the user reaches by Tab or pointer; the caption's buttons
// are left out, as they are not in the tab order.
/** @param {Dialog} dialog */
function targets(dialog) {
  return dialog.controls.filter((c) => c.element.matches('button, input, select, .zk-list'));
}

// The smallest scale (in steps of 1/100) at which every target is at least
// TARGET pixels both ways, or an undersized target's circle of that
// diameter touches neither another target nor another such circle.
/** @param {Dialog} dialog */
function targetScale(dialog) {
  const rects = targets(dialog).map((c) => c.rect);
  for (let step = 100; step < 200; step++) {
    const scale = step / 100;
    const boxes = rects.map((r) => ({
      x: r.x * scale, y: r.y * scale, w: r.width * scale, h: r.height * scale,
    }));
    const small = boxes.filter((b) => b.w < TARGET || b.h < TARGET);
    const clear = small.every((b) => {
      const cx = b.x + b.w / 2;
      const cy = b.y + b.h / 2;
      return boxes.every((o) => {
        if (o === b) return true;
        const dx = Math.max(o.x - cx, 0, cx - (o.x + o.w));
        const dy = Math.max(o.y - cy, 0, cy - (o.y + o.h));
        if (dx * dx + dy * dy < (TARGET / 2) * (TARGET / 2)) return false;
        if (small.includes(o)) return Math.hypot(o.x + o.w / 2 - cx, o.y + o.h / 2 - cy) >= TARGET;
        return true;
      });
    });
    if (clear) return scale;
  }
  return 2;
}

/**
 * @param {number} value
 * @param {number} low
 * @param {number} high
 */
function clamp(value, low, high) {
  return Math.max(low, Math.min(value, high));
}

// The page coordinate of the viewport's top edge.
export function viewportTop() {
  return window.scrollY;
}

/** @param {Dialog} dialog */
function place(dialog) {
  const frame = dialog.frame;
  let left = dialog.left;
  let top = dialog.top;
  if (narrow) {
    // An owned window opens at the top of the screen and then stays, so
    // the page scrolls under a tall one (a phone resizes the viewport as
    // its address bar comes and goes); it comes back if it left the screen.
    // The window fills the width, so it is measured only to tell whether
    // it left the screen: a window just opened is not laid out for it.
    const away = () => {
      const height = frame.offsetHeight;
      return top > viewportTop() + viewportHeight() || top + height < viewportTop();
    };
    if (!dialog.placedNarrow && dialog.auto) top = dialog.parent ? dialog.openedAt ?? 0 : 0;
    else if (dialog.auto && away()) top = dialog.parent ? viewportTop() : 0;
    dialog.placedNarrow = true;
    setPlace(dialog, 0, top);
    return;
  }
  const width = frame.offsetWidth;
  const height = frame.offsetHeight;
  if (dialog.auto) {
    dialog.placedNarrow = false;
    if (dialog.parent) {
      // Over its owner and within the viewport, as the program places it.
      const box = dialog.parent.frame.getBoundingClientRect();
      const [x, y] = [window.scrollX, window.scrollY];
      const owner = [box.left + x, box.top + y, box.right + x, box.bottom + y].map(Math.round);
      [left, top] = /** @type {PlaceRule} */ (placeOver)(owner, width, height, [x, y, x + viewportWidth(), y + viewportHeight()]);
    } else {
      left = (viewportWidth() - width) / 2;
      top = 24;
    }
  }
  // Whatever the viewport did since, the window stays in view.
  setPlace(dialog, clamp(left, 0, Math.max(0, viewportWidth() - width)), top);
}

/**
 * @param {Dialog} dialog
 * @param {number} left
 * @param {number} top
 */
function setPlace(dialog, left, top) {
  dialog.left = Math.round(left);
  dialog.top = Math.round(Math.max(0, top));
  dialog.frame.style.left = px(dialog.left);
  dialog.frame.style.top = px(dialog.top);
}

// On a narrow screen a list takes the height the rest of its window
// leaves of the smallest viewport, the one with the address bar shown, so
// the grid does not change size while the bar comes and goes.
/** @param {Dialog} dialog */
function fitLists(dialog) {
  for (const control of dialog.controls) {
    if (control.element.classList.contains('zk-list')) fitList(dialog.frame, control.element, narrow);
  }
}

// Lays out the windows waiting for it, or after a change of the screen every window.
/** @param {boolean} all */
function layout(all) {
  const waiting = all ? dialogs : dialogs.filter((dialog) => pending.has(dialog));
  pending.clear();
  if (!dialogs.length) return;
  for (const dialog of waiting) {
    if (dialog.scale === undefined) {
      dialog.scale = targetScale(dialog);
      dialog.frame.style.setProperty('--zk-scale', String(dialog.scale));
    }
  }
  // Only a change of the screen changes the style sheet's decision.
  if (all || !narrowRead) narrow = narrowScreen();
  narrowRead = true;
  for (const dialog of waiting) {
    fitLists(dialog);
    place(dialog);
  }
}

/** @param {Dialog} dialog */
function schedule(dialog) {
  if (!pending.size) queueMicrotask(() => layout(false));
  pending.add(dialog);
}

// Lays out at once the windows waiting for it: before a window is shown,
// so that it is shown where it goes, and what the layout reads of the
// page is read before the showing changes it.
export function flush() {
  if (pending.size) layout(false);
}

window.addEventListener('resize', () => layout(true));
touch.addEventListener('change', () => layout(true));

// The program hands over its placement rule before it opens a window.
/** @param {PlaceRule} rule */
export function usePlaceRule(rule) {
  placeOver = rule;
}

// A new window: `dialog` has its frame, caption bar and client area;
// `openedAt` is viewportTop() as the program began to make it.
/**
 * @param {Dialog} dialog
 * @param {Dialog | null} parent
 * @param {number} openedAt
 */
export function opened(dialog, parent, openedAt) {
  dialog.parent = parent;
  dialog.controls = [];
  dialog.auto = true; // placed by the page until the user moves it
  dialog.left = 0;
  dialog.top = 0;
  dialog.openedAt = openedAt;
  dialogs.push(dialog);
  schedule(dialog);
}

// A control at its place in the template, in pixels.
/**
 * @param {Dialog} dialog
 * @param {HTMLElement} element
 * @param {number} x
 * @param {number} y
 * @param {number} width
 * @param {number} height
 */
export function added(dialog, element, x, y, width, height) {
  // A control the program left no height (a drop-down list) has the box's own.
  const rect = { x, y, width, height: height || element.offsetHeight };
  dialog.controls.push({ element, rect });
  // A picture whose size its bytes did not tell takes it when decoded.
  if (element.tagName === 'IMG') element.addEventListener('load', () => schedule(dialog));
  schedule(dialog);
}

/** @param {Dialog} dialog */
export function closed(dialog) {
  dialogs.splice(dialogs.indexOf(dialog), 1);
  pending.delete(dialog);
}

// The user moves a window to page coordinates (left, top).
/**
 * @param {Dialog} dialog
 * @param {number} left
 * @param {number} top
 */
export function moveTo(dialog, left, top) {
  dialog.auto = false;
  dialog.left = left;
  dialog.top = top;
  place(dialog);
}

// Whether windows are laid out for a narrow or touch screen.
export function isNarrow() {
  return narrow;
}

// Where a popup of this size at (x, y) stays inside the viewport.
/**
 * @param {number} x
 * @param {number} y
 * @param {number} width
 * @returns {[number, number]}
 */
export function fitPopup(x, y, width) {
  return [clamp(x, window.scrollX, window.scrollX + Math.max(0, viewportWidth() - width)), y];
}
