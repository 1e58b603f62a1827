// @ts-check
// The page's side of the browser backend. It builds dialogs and controls as
// DOM elements when the program asks, and turns what the user does into
// events. DOM handlers only queue events; the program's modal loop takes
// them one at a time, so a handler never runs inside another.
import * as P from 'zenkel-protocol';
import * as ZenkelGrid from './zenkel-grid.js';
import * as ZenkelLayout from './zenkel-layout.js';
import { firstInput } from './zenkel-first-input.js';

const { EventKind, KeyCode, Modifier, ControlClass, DialogFlag, ControlFlag, Style, Notification, SysCommand } = P;

/**
 * A window of the program as the page keeps it; the layout adds its
 * placement (zenkel-layout.js).
 * @typedef {object} Window
 * @property {number} key
 * @property {HTMLElement} frame a <dialog>, or for the main window a <div>
 * @property {HTMLElement} bar the caption bar
 * @property {HTMLElement} title the caption's text
 * @property {HTMLElement} client
 * @property {HTMLElement | null} lastFocus
 * @property {HTMLElement | null} returnFocus where the focus goes back when the window closes
 * @property {Map<number, number[]>} keys the key tables of the dialog (under 0) and of its controls, by key
 * @property {Map<number, number>} looks the key of the button that looks like the default one while each
 *   control (or, under 0, none) has the focus
 * @property {boolean} fields whether it has a control to fill in or choose in
 * @property {boolean} shown
 * @property {Map<string, HTMLElement>} regions its own live regions, by the page's ids
 * @property {HTMLElement | null} adopted the first window's client area, whose controls it takes over
 * @property {Range | null} [selection] the page's selection while the window is open
 * @typedef {Window & import('./zenkel-layout.js').Placement} Dialog
 */
/**
 * What the program is woken for (a webdom::Event, field by field).
 * @typedef {object} PageEvent
 * @property {number} kind EventKind
 * @property {number} dialog the dialog's key
 * @property {number} [id]
 * @property {number} [notification]
 * @property {number} [key]
 * @property {number} [control]
 * @property {number} [modifiers]
 * @property {boolean} [repeat]
 * @property {number} [x]
 * @property {number} [y]
 * @property {number} [command]
 * @property {number} [width]
 * @property {number} [height]
 */
/** @typedef {{ command: number, text: string }} MenuEntry */
/**
 * @typedef {object} Menu the open window menu
 * @property {Dialog} dialog
 * @property {HTMLElement} popup
 * @property {HTMLElement[]} items
 * @property {HTMLElement | null} returnFocus
 */
/**
 * @typedef {object} Move a dialog being moved from the window menu
 * @property {Dialog} dialog
 * @property {HTMLElement} frame
 * @property {number} left where it was
 * @property {number} top
 * @property {boolean} auto
 * @property {number | null} x where the pointer holds it
 * @property {number | null} y
 */
/** @type {Map<number, Control>} */
const controls = new Map(); // by key
/** @type {WeakSet<Element>} */
const shownTexts = new WeakSet(); // the texts the program has set since it made them
/** @type {Dialog[]} */
const dialogs = []; // open dialogs, innermost last
/** @type {PageEvent[]} */
const queue = [];
/** @type {(() => void) | null} */
let wake = null;
let waking = false;
/** @type {Menu | null} */
let menu = null; // the open system menu
/** @type {Move | null} */
let moving = null; // a dialog being moved from the system menu

function resume() {
  waking = false;
  if (wake) {
    const resumeProgram = wake;
    wake = null;
    resumeProgram();
  }
}

/**
 * @param {PageEvent} a
 * @param {PageEvent} b
 */
function sameKey(a, b) {
  return a.kind === EventKind.Key && a.dialog === b.dialog && a.key === b.key && a.control === b.control &&
    a.modifiers === b.modifiers;
}

// The program wakes for a repeat of a held key in a task of its own (a
// timer, so it keeps its order among timers), after the input already
// waiting; a repeat equal to one still queued is dropped, so a key held
// while the program is busy does not pile up work.
/** @param {PageEvent} event */
function post(event) {
  if (event.repeat) {
    const last = queue[queue.length - 1];
    if (last && sameKey(last, event)) return;
    queue.push(event);
    if (!waking) {
      waking = true;
      setTimeout(resume, 0);
    }
    return;
  }
  queue.push(event);
  resume();
}

/** @returns {Promise<PageEvent>} */
export async function next() {
  for (const dialog of dialogs) showWindow(dialog);
  takeOverFirstWindow();
  // What the user did in the first window before the program had it
  // comes first, one event at a time, each once the last is handled.
  const held = firstInput();
  while (queue.length === 0 && held && held.next(giveHeld)) continue;
  while (queue.length === 0) await new Promise((resolve) => { wake = () => resolve(undefined); });
  return /** @type {PageEvent} */ (queue.shift());
}

// Hands an event held in the first window to the page's handlers, as the
// user's: a click to its button, a choice to its list, and a key to the
// control with the focus now (the program may have moved it, as the keys
// before this one asked). A key no handler takes does what the browser
// would have done with it.
/** @param {import('./zenkel-first-input.js').HeldEvent} entry */
function giveHeld(entry) {
  if (entry.type === 'click') {
    if (entry.target.isConnected) entry.target.click();
    return;
  }
  if (entry.type === 'change') {
    entry.target.selectedIndex = entry.index;
    entry.target.dispatchEvent(new Event('change', { bubbles: true }));
    return;
  }
  const target = /** @type {HTMLElement} */ (document.activeElement || document.body);
  const { key, code, shiftKey, ctrlKey, altKey, metaKey, repeat } = entry;
  const event = new KeyboardEvent('keydown', { key, code, shiftKey, ctrlKey, altKey, metaKey, repeat, bubbles: true,
    cancelable: true });
  if (target.dispatchEvent(event)) actAsBrowser(target, entry);
}

// What the browser does with a key in a field, a list or a button.
/**
 * @param {HTMLElement} target
 * @param {import('./zenkel-first-input.js').HeldKey} entry
 */
function actAsBrowser(target, entry) {
  const plainKey = !entry.ctrlKey && !entry.altKey && !entry.metaKey;
  if (target instanceof HTMLInputElement && !target.readOnly) {
    const end = target.value.length;
    const start = target.selectionStart || 0;
    /** @type {Record<string, number>} */
    const carets = { ArrowLeft: Math.max(0, start - 1), ArrowRight: Math.min(end, (target.selectionEnd || 0) + 1),
      Home: 0, End: end };
    const caret = carets[entry.key];
    if (plainKey && entry.key.length === 1) {
      const before = new InputEvent('beforeinput', { inputType: 'insertText', data: entry.key, bubbles: true, cancelable: true });
      if (target.dispatchEvent(before)) document.execCommand('insertText', false, entry.key);
    } else if (entry.key === 'Backspace' || entry.key === 'Delete') {
      document.execCommand(entry.key === 'Backspace' ? 'delete' : 'forwardDelete');
    } else if (caret !== undefined && !entry.ctrlKey && !entry.altKey) {
      target.setSelectionRange(caret, caret);
    }
  } else if (target instanceof HTMLSelectElement && plainKey) {
    const last = target.options.length - 1;
    /** @type {Record<string, number>} */
    const indices = { ArrowDown: Math.min(last, target.selectedIndex + 1), ArrowUp: Math.max(0, target.selectedIndex - 1),
      Home: 0, End: last };
    const index = indices[entry.key];
    if (index !== undefined && index !== target.selectedIndex) {
      target.selectedIndex = index;
      target.dispatchEvent(new Event('change', { bubbles: true }));
    }
  } else if (target instanceof HTMLButtonElement && plainKey && entry.key === ' ') {
    target.click();
  }
}

// Writes `event`'s fields into the program's record at `address` (a
// webdom::Event), as 32-bit words, with the values of its dialog's fields
// as they are now, so that a handler reading a field finds its value there:
// `allocate(size)` gives room for them in the program's memory, an entry a
// field (its key, a combo box's chosen entry, an edit's text's length in
// bytes, then the UTF-8 text padded to a whole word).
/**
 * @param {{ buffer: ArrayBufferLike }} memory
 * @param {number} address
 * @param {PageEvent} event
 * @param {(size: number) => number} allocate
 */
export function storeEvent(memory, address, event, allocate) {
  const values = [];
  let size = 0;
  for (const [key, control] of controls) {
    const kind = control.kind;
    if (!(kind.getText || kind.getChoice) || !isInDialog(control, event.dialog)) continue;
    const bytes = encoder.encode(kind.getText ? kind.getText(control.element) : '');
    const choice = kind.getChoice ? kind.getChoice(control.element) : 0;
    values.push({ key, choice, bytes });
    size += 12 + ((bytes.length + 3) & ~3);
  }
  // Taken after the allocation, which may grow the memory.
  const at = size ? allocate(size) : 0;
  const words = new Int32Array(memory.buffer);
  const heap = new Uint8Array(memory.buffer);
  let offset = at;
  for (const { key, choice, bytes } of values) {
    words[offset >> 2] = key;
    words[(offset >> 2) + 1] = choice;
    words[(offset >> 2) + 2] = bytes.length;
    heap.set(bytes, offset + 12);
    offset += 12 + ((bytes.length + 3) & ~3);
  }
  /** @type {Record<string, number | boolean | undefined>} */
  const record = { ...event, texts: at, textsLength: size };
  const fields = P.Event.fields;
  for (const name of Object.keys(fields))
    words[(address + fields[/** @type {keyof typeof fields} */ (name)]) >> 2] = Number(record[name]) | 0;
}

const encoder = new TextEncoder();

// Whether `control` is one of dialog `dialogKey`'s.
/**
 * @param {Control} control
 * @param {number} dialogKey
 */
function isInDialog(control, dialogKey) {
  const dialog = dialogByKey(dialogKey);
  return dialog !== null && dialog.frame.contains(control.element);
}

// The `count` entries of the window menu at `address` (webdom::MenuEntry
// records), their texts still where the program keeps them.
/**
 * @param {Int32Array} heap
 * @param {number} address
 * @param {number} count
 */
export function menuEntries(heap, address, count) {
  const entries = [];
  for (let i = 0; i < count; i++) entries.push(ZenkelGrid.load(heap, address + i * P.MenuEntry.size, P.MenuEntry));
  return entries;
}

/**
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {string} className
 * @param {Node} [parent]
 * @returns {HTMLElementTagNameMap[K]}
 */
function make(tag, className, parent) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (parent) parent.appendChild(element);
  return element;
}

/** @param {number} value */
function px(value) {
  return value + 'px';
}

// "&&" is one ampersand; a single one underlines the next letter. The
// text between underlined letters is one text node, shaped as one run
// (as the same text is when the page itself writes it).
/**
 * @param {HTMLElement} element
 * @param {string} text
 */
function withMnemonic(element, text) {
  element.textContent = '';
  let run = '';
  for (let i = 0; i < text.length; i++) {
    if (text[i] === '&' && i + 1 < text.length && text[i + 1] !== '&') {
      if (run) element.appendChild(document.createTextNode(run));
      run = '';
      make('u', '', element).textContent = text[++i];
    } else {
      if (text[i] === '&') i++;
      run += text[i] || '';
    }
  }
  if (run) element.appendChild(document.createTextNode(run));
}

/** @param {string} text */
function plain(text) {
  return text.replace(/&(.)/g, '$1').replace(/&$/, '');
}

function active() {
  return dialogs.length ? dialogs[dialogs.length - 1] : null;
}

/** @param {number} key */
function dialogByKey(key) {
  for (let i = 0; i < dialogs.length; i++) if (dialogs[i].key === key) return dialogs[i];
  return null;
}

// The key of the control `element` is or lies in, within `dialog`.
/**
 * @param {Dialog} dialog
 * @param {EventTarget | null} element
 */
function controlKeyOf(dialog, element) {
  for (let node = element instanceof Node ? element : null; node && node !== dialog.frame; node = node.parentNode) {
    if (node instanceof HTMLElement && node.dataset.key) return Number(node.dataset.key);
  }
  return 0;
}

// Boxes whose sizes are the measure of `text` in the dialog font at
// `pointSize` (see the style sheet): the page's first window is drawn in
// the same boxes, so it and the program agree on the dialog units.
/**
 * @param {Node} parent
 * @param {number} pointSize
 * @param {string} text
 */
export function unitBoxes(parent, pointSize, text) {
  const measure = make('div', 'zk-measure', parent);
  const across = make('span', 'zk-measure-x', measure);
  const unitsX = make('div', 'zk-units-x', measure);
  const down = make('span', 'zk-measure-y', unitsX);
  const unitsY = make('div', 'zk-units-y', unitsX);
  for (const span of [across, down]) {
    span.textContent = text;
    span.style.fontSize = pointSize + 'pt';
  }
  return { measure, unitsX, unitsY };
}

/**
 * A measure of the dialog font the page's first script took from the
 * page's measure boxes: their text, its size in CSS pixels, and the sizes
 * measureFont gives.
 * @typedef {{ text: string, fontSize: number, size: [number, number] }} FontMeasure
 */

/**
 * @param {number} pointSize
 * @param {string} text
 * @returns {[number, number]}
 */
export function measureFont(pointSize, text) {
  // The page's boxes measured the same text at the same size once already.
  const first = /** @type {{ zenkelFirstMeasure?: FontMeasure }} */ (globalThis).zenkelFirstMeasure;
  if (first && first.text === text && Math.abs(first.fontSize - pointSize * 4 / 3) < 0.01) return [...first.size];
  const boxes = unitBoxes(document.body, pointSize, text);
  /** @type {[number, number]} */
  const size = [Math.round(boxes.unitsX.getBoundingClientRect().height),
    Math.ceil(boxes.unitsY.getBoundingClientRect().height)];
  boxes.measure.remove();
  return size;
}

// The main window as index.html holds it (made from the templates at
// build time) is the program's own: the program takes over its elements as
// it makes the main window, with what the user typed into them and the
// focus, and takes what the user did that only the program can answer
// (zenkel-first-input.js) at its first wait for an event. Until then the
// page is busy, and screen readers wait. A first window the program did not
// take goes once the program has drawn its own, pictures included.
let firstWindowTaken = false;
function takeOverFirstWindow() {
  if (firstWindowTaken) return;
  firstWindowTaken = true;
  document.documentElement.removeAttribute('aria-busy');
  const first = document.getElementById('zenkel-first');
  if (first && dialogs.length && dialogs[0].frame === first) {
    first.removeAttribute('id');
    for (const field of first.querySelectorAll('input')) {
      const typed = typedBefore.get(field);
      typedBefore.delete(field);
      if (!typed) continue;
      field.value = typed.value;
      if (field === document.activeElement) field.setSelectionRange(typed.start, typed.end, typed.direction);
    }
    const dialog = dialogs[0];
    const focused = /** @type {HTMLElement | null} */ (document.activeElement);
    if (focused && first.contains(focused)) {
      dialog.lastFocus = focusTarget(focused);
      const control = controlKeyOf(dialog, focused);
      showDefaultButton(dialog, dialog.looks.get(control) ?? dialog.looks.get(0) ?? 0);
    }
  } else if (first) {
    const pictures = dialogs.length ? Array.from(dialogs[0].frame.querySelectorAll(/** @type {'img'} */ ('img[src]'))) : [];
    Promise.all(pictures.map((picture) => picture.decode().catch(() => {}))).then(() => first.remove());
  }
  firstInput()?.takenOver();
}

/**
 * What the user typed into a field of the first window, which comes back
 * once the program has opened the window as its template says, before the
 * keys that came after it.
 * @type {WeakMap<HTMLInputElement, { value: string, start: number, end: number, direction: 'forward' | 'backward' | 'none' }>}
 */
const typedBefore = new WeakMap();

// The base units of the dialog font the program found, which the style
// sheet maps dialog units with.
/**
 * @param {number} baseX
 * @param {number} baseY
 */
export function useUnits(baseX, baseY) {
  const root = document.documentElement.style;
  root.setProperty('--zk-base-x', px(baseX));
  root.setProperty('--zk-base-y', px(baseY));
}

// The page's live regions, by id: the program's statuses, and the refusal tip.
const LIVE_REGIONS = ['zenkel-status', 'zenkel-tip-status'];

// The live region `id` of the window on top.
/** @param {string} id */
function liveRegion(id) {
  const dialog = active();
  return (dialog && dialog.regions.get(id)) || document.getElementById(id);
}

// `keys` is the key table of the dialog itself, for when no control has the focus.
// An owned window is a <dialog>, shown modally once the program has made
// its controls: the browser then holds the focus in it, keeps the page
// behind from the pointer and from screen readers, and draws the backdrop.
// The main window, under every other, is a plain box with the dialog role.
/**
 * @param {number} key
 * @param {number} parentKey 0 for the main window
 * @param {number} templateId
 * @param {string} caption
 * @param {number} width
 * @param {number} height
 * @param {number} flags DialogFlag
 * @param {number[]} keys
 * @param {number} look the key of the button that looks like the default one while no control has the focus
 */
export function createDialog(key, parentKey, templateId, caption, width, height, flags, keys, look) {
  const parent = dialogByKey(parentKey);
  // The page's selection and where the page is scrolled, read before the
  // window is made, while the page is laid out: read later, each would lay
  // the page out once more. The selection is taken out of the page now, in
  // the task that opens the window (see holdSelection).
  const selection = parent ? pageSelection() : null;
  const openedAt = parent ? ZenkelLayout.viewportTop() : 0;
  if (selection) document.getSelection()?.removeAllRanges();
  // The main window index.html holds, if it is this one, as the program
  // knows it (the same template, and its keys).
  const first = document.getElementById('zenkel-first');
  const adopt = !parent && !dialogs.length && first && first.dataset.template === String(templateId) &&
    first.querySelector(':scope > .zk-caption > #zk-title-' + key) ? first : null;
  /**
   * A part of the window: the first window's, or made.
   * @template {keyof HTMLElementTagNameMap} K
   * @param {string} selector
   * @param {K} tag
   * @param {string} className
   * @param {Node} into
   * @returns {HTMLElementTagNameMap[K]}
   */
  const part = (selector, tag, className, into) =>
    /** @type {HTMLElementTagNameMap[K] | null} */ (adopt && adopt.querySelector(selector)) || make(tag, className, into);
  const frame = adopt || make(parent ? 'dialog' : 'div', 'zk-dialog', document.getElementById('zenkel') || document.body);
  if (!parent) {
    frame.setAttribute('role', 'dialog');
    frame.setAttribute('aria-modal', 'true');
  }
  frame.dataset.template = String(templateId);
  const bar = part(':scope > .zk-caption', 'div', 'zk-caption', frame);
  const title = part('.zk-title', 'span', 'zk-title', bar);
  title.id = 'zk-title-' + key;
  // The first window's caption is kept as it is, with the page's caret in it.
  if (title.textContent !== caption) title.textContent = caption;
  frame.setAttribute('aria-labelledby', title.id);
  // The window menu's button, for desktops that take Alt+Space themselves.
  const menuButton = part('.zk-menu-button', 'button', 'zk-bar-button zk-menu-button', bar);
  menuButton.type = 'button';
  menuButton.tabIndex = -1;
  menuButton.setAttribute('aria-label', 'Window menu');
  menuButton.setAttribute('aria-haspopup', 'menu');
  menuButton.textContent = '\u2630';
  menuButton.addEventListener('click', () => {
    const box = ZenkelLayout.drawnBox(menuButton);
    post({ kind: EventKind.Menu, dialog: key, x: Math.round(box.left + window.scrollX),
      y: Math.round(box.bottom + window.scrollY) });
  });
  if (flags & DialogFlag.CloseButton) {
    const close = part('.zk-bar-button:not(.zk-menu-button)', 'button', 'zk-bar-button', bar);
    close.type = 'button';
    close.tabIndex = -1;
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u2715';
    close.addEventListener('click', () => post({ kind: EventKind.SysCommand, dialog: key, command: SysCommand.SC_CLOSE }));
  }
  // Its size, as its controls' places, is the style sheet's, from the template.
  const client = part(':scope > .zk-client', 'div', 'zk-client', frame);
  // The key tables of the dialog (under 0) and of its controls, by key.
  // The layout gives it its placement.
  /** @type {Dialog} */
  const dialog = {
    key, frame, bar, title, client, lastFocus: null, returnFocus: focusTarget(document.activeElement), keys: new Map([[0, keys]]),
    looks: new Map([[0, look]]), fields: false,
    shown: !parent, regions: new Map(), adopted: adopt ? client : null, parent: null, controls: [], auto: true, left: 0,
    top: 0, selection,
  };
  bar.addEventListener('pointerdown', (event) => dragCaption(dialog, event));
  if (flags & DialogFlag.AppWindow) document.title = caption;

  if (parent) {
    // Behind a modal window the page is inert, its live regions silent:
    // the window holds its own, for what is told while it is on top.
    for (const id of LIVE_REGIONS) {
      const region = make('p', 'zk-live', frame);
      region.setAttribute('role', 'status');
      dialog.regions.set(id, region);
    }
    parent.frame.classList.add('zk-inactive');
    frame.addEventListener('cancel', (event) => cancelled(dialog, event));
    frame.addEventListener('close', () => closedByBrowser(dialog));
  }
  // The layout places the main window near the top of the page, others over their owner.
  ZenkelLayout.opened(dialog, parent, openedAt);
  dialogs.push(dialog);
}

// Shows a window the program has finished making. A modal <dialog> is in
// the top layer before the focus moves into it, so a screen reader goes
// from the window below straight into this one and hears its name (and,
// for a window of text alone, its text).
/**
 * The <dialog> of an owned window.
 * @param {Dialog} dialog
 */
function modal(dialog) {
  return /** @type {HTMLDialogElement} */ (dialog.frame);
}

/** @param {Dialog} dialog */
function showWindow(dialog) {
  if (dialog.shown) return;
  dialog.shown = true;
  ZenkelLayout.flush();
  describe(dialog);
  holdSelection(dialog);
  forgetStatus(dialog);
  modal(dialog).showModal();
}

// The page's selection (its caret, for a screen reader) while a modal
// window is open. Left in the page, which goes inert, it would be shown to a
// screen reader at the start of the new window, its caption, as the window
// opens: Orca follows it there before the window's focus arrives, and then
// hears neither the window's name nor its text. So it is taken out as the
// window is made, in the task that shows it, and put in the window once
// the window's focus has been told (a frame later); when the window
// closes it is put back in the page, and a screen reader, following it,
// finds its place there before the focus returns, and hears where the
// focus went.
/** @returns {Range | null} */
function pageSelection() {
  const selection = document.getSelection();
  return selection && selection.rangeCount ? selection.getRangeAt(0) : null;
}

// `dialog.selection` is the page's selection as the window was made,
// taken out of the page then: asked again now, with the window made, the
// selection would lay the page out before the window is shown.
/** @param {Dialog} dialog */
function holdSelection(dialog) {
  const selection = document.getSelection();
  if (!selection) return;
  requestAnimationFrame(() => setTimeout(() => {
    if (dialogs.includes(dialog) && !selection.rangeCount) selection.collapse(dialog.client, 0);
  }, 0));
}

/**
 * @param {Dialog} dialog the window that closes
 * @param {Dialog | null} below the window then active
 */
function releaseSelection(dialog, below) {
  const selection = document.getSelection();
  if (!selection) return;
  selection.removeAllRanges();
  if (dialog.selection) selection.addRange(dialog.selection);
  else if (below) selection.collapse(below.client, 0);
}

// A window with no field to fill in (a message, the About box) is
// described by its text, which a screen reader reads as the window
// opens; in a window of fields each text is heard with its field.
/** @param {Dialog} dialog */
function describe(dialog) {
  const client = dialog.client;
  if (dialog.fields) return;
  const texts = Array.from(client.querySelectorAll(/** @type {'label'} */ ('label.zk-static')))
    .filter((label) => !label.htmlFor && (label.textContent || '').trim());
  if (texts.length) dialog.frame.setAttribute('aria-describedby', texts.map((label) => label.id).join(' '));
}

// A close request for the window on top (Escape, or the Back gesture on
// Android) is the program's to decide: it gets the Escape key, as from
// the focused control, and the browser does not close the window itself.
/**
 * @param {Dialog} dialog
 * @param {Event} event
 */
function cancelled(dialog, event) {
  event.preventDefault();
  if (moving) {
    endMove(true);
    return;
  }
  if (dialog !== active()) return;
  post({ kind: EventKind.Key, dialog: dialog.key, key: KeyCode.Escape, control: controlKeyOf(dialog, document.activeElement),
    modifiers: 0, repeat: false });
}

// A close request the browser would not let the page refuse closes the
// <dialog> all the same; the window is open until the program closes it,
// so it is shown again, with its focus.
/** @param {Dialog} dialog */
function closedByBrowser(dialog) {
  if (!dialogs.includes(dialog) || modal(dialog).open) return;
  modal(dialog).showModal();
  if (dialog.lastFocus) dialog.lastFocus.focus();
}

/** @param {number} key */
export function destroyDialog(key) {
  const dialog = dialogByKey(key);
  if (!dialog) return;
  closeMenu(false);
  moving = null;
  dialogs.splice(dialogs.indexOf(dialog), 1);
  ZenkelLayout.closed(dialog);
  if (tip && tip.field && dialog.frame.contains(tip.field)) tipGoes(tip.field);
  for (const [key, control] of controls) {
    if (!dialog.frame.contains(control.element)) continue;
    controls.delete(key);
    if (control.kind.release) control.kind.release(control.element);
  }
  // Out of the top layer first, so the window below is no longer inert.
  const below = active();
  releaseSelection(dialog, below);
  if (modal(dialog).open) modal(dialog).close();
  if (below) {
    below.frame.classList.remove('zk-inactive');
    const back = below.frame.contains(dialog.returnFocus) ? dialog.returnFocus : below.lastFocus;
    if (back) focusBack(back);
  }
  dialog.frame.remove();
}

// The focus goes back where it was before a window opened, a frame after
// the window has gone. Told in the same frame as the window's going, the
// return reaches a screen reader whose place (its caret, in the window)
// has just gone with it, and Orca, which may handle the focus before the
// caret the page put back, then moves to the control without a word. In
// the frame between, the focus is on the page itself, where the page's
// caret is: Orca finds its place there, silently, and then hears where
// the focus went. Whatever takes the focus in that frame keeps it, and a
// key pressed in it goes where the focus is going.
/** @type {HTMLElement | null} */
let focusGoingBack = null;
/** @param {HTMLElement} back */
function focusBack(back) {
  const focused = document.activeElement;
  if (focused instanceof HTMLElement && focused !== document.body) focused.blur();
  focusGoingBack = back;
  if (document.visibilityState === 'hidden') settleFocus();
  else requestAnimationFrame(() => setTimeout(settleFocus, 0));
}

function settleFocus() {
  const back = focusGoingBack;
  focusGoingBack = null;
  if (!back) return;
  const now = document.activeElement;
  if (back.isConnected && (!now || now === document.body)) back.focus();
}
window.addEventListener('keydown', settleFocus, true);

// What the page makes and does for each class of control: one object a
// class, from the table below, keyed by the control class the program
// gives (a static, by its flags, is a text or a picture). Every call the
// program makes on a control goes to its kind; nothing is told from tag
// names.
/**
 * @typedef {object} Made what the program said of a control it makes
 * @property {number} dialogKey
 * @property {number} key
 * @property {number} id
 * @property {number} style
 * @property {string} text
 * @property {string} name
 * @property {number} flags ControlFlag
 * @property {HTMLElement | null} adopted the first window's element for it, to take over as it is
 */
/**
 * @typedef {object} ControlKind
 * @property {(made: Made) => HTMLElement} make
 * @property {(element: HTMLElement, text: string) => void} setText
 * @property {(element: HTMLElement) => string} [getText] an edit's text, which events carry
 * @property {(element: HTMLElement) => number} [getChoice] a combo box's chosen entry, which events carry
 * @property {(element: HTMLElement, selectAll: boolean) => void} [focus] when not the element's own focus()
 * @property {(element: HTMLElement) => HTMLElement | null} named the element that takes the control's name
 * @property {boolean} field a control to fill in or choose in: its window is not described by its texts
 * @property {boolean} labelled the text static before it names it
 * @property {boolean} pointer a press of the pointer on it may take the focus
 * @property {(flags: number) => [number, number] | null} [size] its own size, where not the template's
 * @property {(element: HTMLElement) => void} [release] as its window closes
 */
/** @typedef {{ element: HTMLElement, kind: ControlKind }} Control */

/**
 * The first window's element for a control, taken over as it is, or a new one.
 * @template {keyof HTMLElementTagNameMap} K
 * @param {HTMLElement | null} adopted
 * @param {K} tag
 * @param {string} className
 * @returns {HTMLElementTagNameMap[K]}
 */
function take(adopted, tag, className) {
  return adopted && adopted.tagName === tag.toUpperCase() ? /** @type {HTMLElementTagNameMap[K]} */ (adopted) : make(tag, className);
}

/** @type {ControlKind} */
const ButtonKind = {
  make({ dialogKey, id, text, flags, adopted }) {
    const button = take(adopted, 'button', 'zk-button');
    button.type = 'button';
    withMnemonic(button, text);
    if (flags & ControlFlag.Default) button.classList.add('zk-default');
    button.addEventListener('click', () => post({ kind: EventKind.Command, dialog: dialogKey, id, notification: Notification.BN_CLICKED }));
    return button;
  },
  setText: withMnemonic,
  named: (element) => element,
  field: false,
  labelled: false,
  pointer: true,
};

/** @type {ControlKind} */
const EditKind = {
  make({ dialogKey, key, style, text, flags, adopted }) {
    const field = take(adopted, 'input', 'zk-edit');
    field.type = 'text';
    // The focused field keeps its selection too: text the user selected to
    // type over stays selected through the window's initialisation.
    if (field === adopted && (field.value !== field.defaultValue || field === document.activeElement)) {
      const direction = field.selectionDirection || 'none';
      typedBefore.set(field, { value: field.value, start: field.selectionStart || 0, end: field.selectionEnd || 0, direction });
    }
    field.value = text;
    field.maxLength = P.Limit.EditText; // UTF-16 units, as on the desktop
    field.spellcheck = false;
    field.autocomplete = 'off';
    if (!(style & Style.WS_BORDER)) field.classList.add('zk-flat');
    if (style & Style.ES_READONLY) field.readOnly = true;
    // Enter in a field presses the window's default button.
    else field.enterKeyHint = 'go';
    if (flags & ControlFlag.DigitsOnly) {
      field.inputMode = 'numeric';
      // Typed characters other than digits are refused, and the refusal
      // is told by a tip; pasting goes around this.
      field.addEventListener('beforeinput', (event) => {
        if (event.data && /^insert(Text|CompositionText)$/.test(event.inputType) && /[^0-9]/.test(event.data)) {
          event.preventDefault();
          if (event.defaultPrevented) refused(dialogKey, key, field);
        }
      });
      field.addEventListener('input', (event) => {
        if (/** @type {InputEvent} */ (event).inputType.startsWith('insert')) tipGoes(field);
      });
      field.addEventListener('blur', () => tipGoes(field));
    }
    return field;
  },
  setText: (element, text) => { /** @type {HTMLInputElement} */ (element).value = text; },
  getText: (element) => /** @type {HTMLInputElement} */ (element).value,
  focus(element, selectAll) {
    element.focus();
    if (selectAll) /** @type {HTMLInputElement} */ (element).select();
  },
  named: (element) => element,
  field: true,
  labelled: true,
  pointer: true,
};

/** @type {ControlKind} */
const TextKind = {
  make({ style, text, adopted }) {
    const label = take(adopted, 'label', 'zk-static');
    if (style & Style.SS_NOPREFIX) label.textContent = text;
    else withMnemonic(label, text);
    if (style & Style.SS_SUNKEN) label.classList.add('zk-sunken');
    return label;
  },
  setText(element, text) {
    element.textContent = text;
    // A text the program rewrites after the window opens is a status,
    // such as the level a recalculation finds.
    if (shownTexts.has(element)) announce(text);
    shownTexts.add(element);
  },
  // Its name is its text.
  named: () => null,
  field: false,
  labelled: false,
  pointer: false,
};

/** @type {ControlKind} */
const PictureKind = {
  make({ style, name, flags, adopted }) {
    const picture = take(adopted, 'img', 'zk-picture');
    picture.alt = name;
    const size = PictureKind.size?.(flags);
    if (size && size[0]) [picture.width, picture.height] = size;
    if (style & Style.SS_SUNKEN) picture.classList.add('zk-sunken');
    return picture;
  },
  setText() {},
  // Named by its alternative text.
  named: () => null,
  // An icon is drawn at the system's size; a bitmap's comes with it (setImage).
  size: (flags) => (flags & ControlFlag.Icon ? [P.Metric.SM_CXICON, P.Metric.SM_CYICON] : [0, 0]),
  release(element) {
    const picture = /** @type {HTMLImageElement} */ (element);
    if (picture.src.startsWith('blob:')) URL.revokeObjectURL(picture.src);
  },
  field: false,
  labelled: false,
  pointer: false,
};

/** @type {ControlKind} */
const ComboBoxKind = {
  make({ dialogKey, id, adopted }) {
    const select = take(adopted, 'select', 'zk-combo');
    select.addEventListener('change', () => post({ kind: EventKind.Command, dialog: dialogKey, id, notification: Notification.CBN_SELCHANGE }));
    return select;
  },
  setText() {},
  getChoice: (element) => /** @type {HTMLSelectElement} */ (element).selectedIndex,
  named: (element) => element,
  field: true,
  labelled: true,
  pointer: true,
};

/** @type {ControlKind} */
const ListViewKind = {
  make({ key, style, adopted }) {
    const list = take(adopted, 'div', 'zk-list');
    if (style & Style.WS_BORDER) list.classList.add('zk-sunken');
    ZenkelGrid.create(list).id = 'zk-table-' + key;
    return list;
  },
  setText() {},
  focus: (element) => ZenkelGrid.focus(element),
  // The grid inside takes the list's name.
  named: (element) => /** @type {HTMLElement | null} */ (element.firstElementChild),
  field: true,
  labelled: false,
  pointer: true,
};

/** @type {Record<number, ControlKind>} */
const CONTROL_KINDS = {
  [ControlClass.Button]: ButtonKind,
  [ControlClass.Edit]: EditKind,
  [ControlClass.Static]: TextKind,
  [ControlClass.ComboBox]: ComboBoxKind,
  [ControlClass.ListView]: ListViewKind,
};

/**
 * @param {number} controlClass
 * @param {number} flags
 */
function kindOf(controlClass, flags) {
  if (controlClass === ControlClass.Static && flags & (ControlFlag.Icon | ControlFlag.Bitmap)) return PictureKind;
  const kind = CONTROL_KINDS[controlClass];
  if (!kind) throw new Error('no such control class: ' + controlClass);
  return kind;
}

/**
 * @param {number} dialogKey
 * @param {number} key
 * @param {number} controlClass ControlClass
 * @param {number} id
 * @param {number} style
 * @param {string} text
 * @param {number} x
 * @param {number} y
 * @param {number} width
 * @param {number} height
 * @param {string} name
 * @param {number} flags ControlFlag
 * @param {number[]} keys
 * @param {number} look the key of the button that looks like the default one while this control has the focus
 */
export function createControl(dialogKey, key, controlClass, id, style, text, x, y, width, height, name, flags, keys, look) {
  const dialog = /** @type {Dialog} */ (dialogByKey(dialogKey));
  dialog.keys.set(key, keys);
  dialog.looks.set(key, look);
  const kind = kindOf(controlClass, flags);
  // Controls follow their dialog's key in template order.
  const index = key - dialogKey - 1;
  // The first window's control, taken over as it is.
  const adopted = dialog.adopted && /** @type {HTMLElement | null} */ (dialog.adopted.querySelector(`:scope > [data-item="${index}"]`));
  const element = kind.make({ dialogKey, key, id, style, text, name, flags, adopted });
  element.dataset.key = String(key);
  element.dataset.flags = String(flags);
  if (id > 0) element.dataset.id = String(id);
  element.id = 'zk-' + key;
  element.dataset.item = String(index);
  const target = name ? kind.named(element) : null;
  if (target) target.setAttribute('aria-label', name);
  // A text static names the edit or list that follows it.
  const previous = controls.get(key - 1);
  if (kind.labelled && !name && index > 0 && previous && previous.kind === TextKind)
    /** @type {HTMLLabelElement} */ (previous.element).htmlFor = element.id;
  if (kind.field) dialog.fields = true;
  // On a narrow screen the controls flow in the rows the dialog rules find in the template.
  element.classList.toggle('zk-in-row', (flags & ControlFlag.SharesRow) !== 0);
  if (element !== adopted) {
    if (flags & ControlFlag.StartsRow) make('span', 'zk-row-break', dialog.client).setAttribute('aria-hidden', 'true');
    dialog.client.appendChild(element);
  }
  controls.set(key, { element, kind });
  ZenkelLayout.added(dialog, element, x, y, width, height);
}

/**
 * `scaled`: the files of finer drawings of the image, fetched by the browser
 * for a screen of more device pixels per pixel (a srcset); the image keeps
 * its size. Set before the source, so that the image is chosen once.
 * @param {number} key
 * @param {string} type
 * @param {Uint8Array<ArrayBuffer>} bytes
 * @param {string} scaled
 */
export function setImage(key, type, bytes, scaled) {
  const control = controls.get(key);
  if (!control || control.kind !== PictureKind) return;
  const element = /** @type {HTMLImageElement} */ (control.element);
  // Its size is the style sheet's, read from the picture at build time.
  if (scaled) element.srcset = scaled;
  element.src = URL.createObjectURL(new Blob([bytes], { type }));
}

/**
 * The same, for an image that is a file of the page.
 * @param {number} key
 * @param {string} file
 * @param {string} scaled
 */
export function setImageFile(key, file, scaled) {
  const control = controls.get(key);
  if (!control || control.kind !== PictureKind) return;
  const element = /** @type {HTMLImageElement} */ (control.element);
  // The first window's picture already shows it: it is left as it is.
  if (scaled && element.getAttribute('srcset') !== scaled) element.srcset = scaled;
  if (element.getAttribute('src') !== file) element.src = file;
}

/** @param {Uint8Array<ArrayBuffer>} bytes */
export function setFavicon(bytes) {
  let link = /** @type {HTMLLinkElement | null} */ (document.querySelector('link[rel="icon"]'));
  if (!link) {
    link = make('link', '', document.head);
    link.rel = 'icon';
  }
  link.type = 'image/x-icon';
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'image/x-icon' }));
}

/**
 * @param {number} key
 * @param {string} text
 */
export function setText(key, text) {
  const control = controls.get(key);
  if (control) {
    control.kind.setText(control.element, text);
    return;
  }
  const dialog = dialogByKey(key);
  if (dialog) {
    dialog.title.textContent = text;
    if (dialog === dialogs[0]) document.title = text;
  }
}

// A status is told to screen readers through the page's polite live
// region, and the focus stays where it is. It is told a while after the
// grid's rewrite: a rewrite sends a screen reader an event for each cell
// shown that changed, and it drops news that arrives while it still works
// through them. With the cells in view and their margins, Orca on a busy
// machine was done within a second; told half a second after, the level
// went unheard in 2 of 6 rounds.
const ANNOUNCE_AFTER_MS = 1000;
let announcing = 0;
let statusTold = 0; // counts the statuses begun, so a forgotten one is not told late
/** @param {string} text */
function announce(text) {
  const status = liveRegion('zenkel-status');
  if (!status) return;
  clearTimeout(announcing);
  // Emptied first, so that the same level found twice is told twice.
  status.textContent = '';
  const told = ++statusTold;
  ZenkelGrid.afterWrites(() => {
    if (told !== statusTold) return;
    clearTimeout(announcing);
    announcing = setTimeout(() => {
      status.textContent = text.trim();
    }, ANNOUNCE_AFTER_MS);
  });
}

// A status is news of its moment. A window opening makes the page, its
// live region among it, inert; left holding the status, the region would
// come back into a screen reader's view as the window closes, and the old
// status would be told again as if it were new. The program's own label
// still shows it.
/** @param {Dialog} dialog the window opening */
function forgetStatus(dialog) {
  statusTold += 1;
  clearTimeout(announcing);
  const below = dialogs[dialogs.indexOf(dialog) - 1];
  const status = (below && below.regions.get('zenkel-status')) || document.getElementById('zenkel-status');
  if (status) status.textContent = '';
}

// The tip that tells a refused character, in the words of the dialog
// manager's rule (common::RefusalTitle and the rest, by way of the
// protocol). The page measures the field and its caret and asks the
// program where the tip goes; the program answers with showRefusalTip.
// The tip is made at the first refusal, in the top layer (a manual
// popover), so no window clips it; a screen reader hears it through a
// polite live region of its own that the page holds from the start.
const Refusal = P.Refusal;
// The tip is told a moment after the region is emptied, so that the same
// words told again are a change a screen reader hears.
const TELL_AFTER_MS = 100;
/**
 * @typedef {object} Tip
 * @property {HTMLElement} popover
 * @property {HTMLElement | null} field
 * @property {HTMLElement | null} region where it was told
 * @property {number} hide timer
 * @property {number} tell timer
 */
/** @type {Tip | null} */
let tip = null;
/** @type {HTMLElement | null} */
let awaited = null; // the field whose refusal the program has yet to place

// Where the caret is, in the field's own pixels from its left edge: the
// text before it, measured in the field's font, less the scrolled part.
/** @param {HTMLInputElement} field */
function caretX(field) {
  const style = getComputedStyle(field);
  const caret = field.selectionDirection === 'backward' ? field.selectionStart : field.selectionEnd;
  const mirror = make('span', 'zk-caret-mirror', document.body);
  mirror.style.font = style.font;
  mirror.style.letterSpacing = style.letterSpacing;
  mirror.textContent = field.value.slice(0, caret ?? 0);
  const width = mirror.getBoundingClientRect().width;
  mirror.remove();
  return Math.round(field.clientLeft + parseFloat(style.paddingLeft) + width - field.scrollLeft);
}

/**
 * @param {number} dialogKey
 * @param {number} key
 * @param {HTMLInputElement} field
 */
function refused(dialogKey, key, field) {
  awaited = field;
  post({ kind: EventKind.Refusal, dialog: dialogKey, control: key, x: caretX(field), width: field.offsetWidth,
    height: field.offsetHeight });
}

// Shown for the whole time again at each refusal; a field that has taken
// a character or lost the focus since its refusal gets no tip.
/**
 * @param {number} key
 * @param {number} x
 * @param {number} y
 */
export function showRefusalTip(key, x, y) {
  const field = controls.get(key)?.element;
  if (!field || field !== awaited || field !== document.activeElement) return;
  awaited = null;
  if (!tip) {
    const popover = make('div', 'zk-tip', document.body);
    popover.popover = 'manual';
    // Heard through the live region, not read again in the page.
    popover.setAttribute('aria-hidden', 'true');
    make('strong', 'zk-tip-title', popover).textContent = Refusal.Title;
    make('span', 'zk-tip-text', popover).textContent = Refusal.Text;
    tip = { popover, field: null, region: null, hide: 0, tell: 0 };
  }
  tip.field = field;
  // The field's own pixels to the page's: a window may be drawn scaled.
  const box = ZenkelLayout.drawnBox(field);
  const scale = field.offsetWidth ? box.width / field.offsetWidth : 1;
  tip.popover.style.left = px(box.left + window.scrollX + x * scale);
  tip.popover.style.top = px(box.top + window.scrollY + y * scale);
  if (!tip.popover.matches(':popover-open')) tip.popover.showPopover();
  clearTimeout(tip.hide);
  tip.hide = setTimeout(() => tipGoes(field), Refusal.TipMilliseconds);
  if (tip.region) tip.region.textContent = '';
  const region = liveRegion('zenkel-tip-status');
  tip.region = region;
  if (!region) return;
  region.textContent = '';
  clearTimeout(tip.tell);
  tip.tell = setTimeout(() => {
    // A new node each time: the words told again are new text in the region.
    make('span', '', region).textContent = Refusal.Spoken;
  }, TELL_AFTER_MS);
}

// The tip of `field` goes, and what it told goes from the live region with it.
/** @param {HTMLElement} field */
function tipGoes(field) {
  if (awaited === field) awaited = null;
  if (!tip || tip.field !== field) return;
  tip.field = null;
  clearTimeout(tip.hide);
  clearTimeout(tip.tell);
  if (tip.popover.matches(':popover-open')) tip.popover.hidePopover();
  if (tip.region) tip.region.textContent = '';
  tip.region = null;
}

// How many entries the program has added to each list.
/** @type {WeakMap<HTMLSelectElement, number>} */
const comboCounts = new WeakMap();

/**
 * @param {number} key
 * @param {string} text
 */
export function comboAdd(key, text) {
  const select = comboBox(key);
  // The entries of a list taken over from the first window are there already.
  const count = comboCounts.get(select) || 0;
  comboCounts.set(select, count + 1);
  const kept = select.options[count];
  if (kept && kept.textContent === text) return;
  while (select.options.length > count) select.remove(count);
  const option = document.createElement('option');
  option.textContent = text;
  option.value = String(select.options.length);
  select.appendChild(option);
}

/**
 * @param {number} key
 * @param {number} index
 */
export function comboSelect(key, index) {
  comboBox(key).selectedIndex = index;
}

// The <select> of combo box `key`, which the program knows to be one.
/** @param {number} key */
function comboBox(key) {
  return /** @type {HTMLSelectElement} */ (controls.get(key)?.element);
}

// The grid of list `key`, read from the program's memory (`memory`, the
// WebAssembly.Memory) now and as its cells come into view.
/**
 * @param {number} key
 * @param {{ buffer: ArrayBufferLike }} memory
 * @param {number} address
 */
export function fillList(key, memory, address) {
  ZenkelGrid.fill(/** @type {HTMLElement} */ (controls.get(key)?.element), memory, address);
}

/**
 * @param {number} key
 * @param {number | boolean} selectAll
 */
export function focus(key, selectAll) {
  const control = controls.get(key);
  if (!control) return;
  const element = control.element;
  // The focus the user gave the first window stays there.
  const first = !firstWindowTaken && document.getElementById('zenkel-first');
  if (first && first.contains(document.activeElement) && document.activeElement !== first) return;
  // The control the program focuses in a window not yet shown is the one
  // the browser focuses as it shows the window, so the focus goes straight
  // there (the browser would otherwise give it first to the first control
  // that takes focus, the caption's menu button).
  element.autofocus = true;
  for (const dialog of dialogs) showWindow(dialog);
  element.autofocus = false;
  if (control.kind.focus) control.kind.focus(element, Boolean(selectAll));
  else element.focus();
}

// What to focus again for the focus now at `element`: a grid's cells come
// and go as it scrolls, so for a cell it is the grid, which gives the
// focus on to its cursor cell.
/**
 * @param {Element | null} element
 * @returns {HTMLElement | null}
 */
function focusTarget(element) {
  const grid = element && element.closest('.zk-grid');
  const target = grid || element;
  return target instanceof HTMLElement ? target : null;
}

/**
 * @param {Dialog} dialog
 * @param {PointerEvent} event
 */
function dragCaption(dialog, event) {
  if (event.button !== 0 || event.target instanceof HTMLButtonElement || dialog !== active()) return;
  // On a narrow screen a window fills the width: a finger on its caption
  // scrolls the page, it does not move the window.
  if (event.pointerType !== 'mouse' && ZenkelLayout.isNarrow()) return;
  event.preventDefault();
  const frame = dialog.frame;
  const startX = event.clientX - frame.offsetLeft;
  const startY = event.clientY - frame.offsetTop;
  const bar = dialog.bar;
  bar.setPointerCapture(event.pointerId);
  const move = (/** @type {PointerEvent} */ e) => ZenkelLayout.moveTo(dialog, e.clientX - startX, e.clientY - startY);
  const stop = () => {
    bar.removeEventListener('pointermove', move);
    bar.removeEventListener('pointerup', stop);
    bar.removeEventListener('pointercancel', stop);
  };
  bar.addEventListener('pointermove', move);
  bar.addEventListener('pointerup', stop);
  bar.addEventListener('pointercancel', stop);
}

// The window menu: a popup that keeps the keyboard until an entry is
// chosen or it is dismissed; the choice goes to the program as a system command.
// `entries` are the menu's entries, { command, text }; a separator has no text.
// It is an auto popover inside its window (outside a modal window it
// would be inert), so the browser's close requests (Android's Back)
// dismiss it too; Escape and a click outside are handled below.
/**
 * @param {number} dialogKey
 * @param {MenuEntry[]} entries
 * @param {number} x
 * @param {number} y
 */
export function openMenu(dialogKey, entries, x, y) {
  const dialog = dialogByKey(dialogKey);
  if (!dialog || menu) return;
  const popup = make('div', 'zk-menu', dialog.frame);
  popup.popover = 'auto';
  popup.setAttribute('role', 'menu');
  popup.setAttribute('aria-label', 'Window menu');
  const items = [];
  for (let i = 0; i < entries.length; i++) {
    const text = entries[i].text;
    if (!text) {
      make('div', 'zk-separator', popup).setAttribute('role', 'separator');
      continue;
    }
    const item = make('div', 'zk-menu-item', popup);
    item.setAttribute('role', 'menuitem');
    item.tabIndex = -1;
    withMnemonic(item, text);
    item.setAttribute('aria-label', plain(text));
    const mnemonic = /&([^&])/.exec(text);
    item.dataset.mnemonic = mnemonic ? mnemonic[1].toLowerCase() : '';
    item.dataset.command = String(entries[i].command);
    item.addEventListener('click', () => choose(item));
    item.addEventListener('pointerenter', () => item.focus());
    items.push(item);
  }
  if (x < 0) {
    const box = ZenkelLayout.drawnBox(dialog.bar);
    x = box.left + window.scrollX;
    y = box.bottom + window.scrollY;
  }
  menu = { dialog, popup, items, returnFocus: /** @type {HTMLElement | null} */ (document.activeElement) };
  // Dismissed by the browser: the page's state goes with it.
  popup.addEventListener('toggle', (event) => {
    if (event.newState === 'closed' && menu && menu.popup === popup) closeMenu(true);
  });
  // Shown before it is measured: a hidden popover has no size.
  popup.showPopover();
  [x, y] = ZenkelLayout.fitPopup(x, y, popup.offsetWidth);
  popup.style.left = px(x);
  popup.style.top = px(y);
  if (items.length) items[0].focus();
}

// The focus goes back before the menu goes, so that it never falls to
// the page in between.
/** @param {boolean} restoreFocus */
function closeMenu(restoreFocus) {
  if (!menu) return;
  const closing = menu;
  menu = null;
  if (restoreFocus && closing.returnFocus && closing.returnFocus.isConnected) closing.returnFocus.focus();
  closing.popup.remove();
}

/** @param {HTMLElement} item */
function choose(item) {
  if (!menu) return;
  const dialogKey = menu.dialog.key;
  closeMenu(true);
  post({ kind: EventKind.SysCommand, dialog: dialogKey, command: Number(item.dataset.command) });
}

/** @param {KeyboardEvent} event */
function menuKey(event) {
  if (!menu) return;
  const items = menu.items;
  const current = items.indexOf(/** @type {HTMLElement} */ (document.activeElement));
  event.preventDefault();
  event.stopPropagation();
  switch (event.key) {
    case 'ArrowDown':
      items[(current + 1) % items.length].focus();
      break;
    case 'ArrowUp':
      items[(current + items.length - 1) % items.length].focus();
      break;
    case 'Home':
      items[0].focus();
      break;
    case 'End':
      items[items.length - 1].focus();
      break;
    case 'Enter':
    case ' ':
      if (current >= 0) choose(items[current]);
      break;
    case 'Escape':
    case 'Alt':
    case 'Tab':
      closeMenu(true);
      break;
    default: {
      const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
      const match = items.filter((item) => letter && item.dataset.mnemonic === letter);
      if (match.length) choose(match[0]);
    }
  }
}

// Move from the window menu: the arrow keys or the pointer move the
// dialog until Enter or a click; Escape puts it back.
/** @param {number} dialogKey */
export function startMove(dialogKey) {
  const dialog = dialogByKey(dialogKey);
  if (!dialog) return;
  const frame = dialog.frame;
  moving = { dialog, frame, left: frame.offsetLeft, top: frame.offsetTop, auto: dialog.auto, x: null, y: null };
}

/** @param {KeyboardEvent} event */
function moveKey(event) {
  if (!moving) return;
  const frame = moving.frame;
  /** @type {Record<string, [number, number]>} */
  const steps = { ArrowLeft: [-8, 0], ArrowRight: [8, 0], ArrowUp: [0, -8], ArrowDown: [0, 8] };
  const step = steps[event.key];
  event.preventDefault();
  event.stopPropagation();
  if (step) {
    ZenkelLayout.moveTo(moving.dialog, frame.offsetLeft + step[0], frame.offsetTop + step[1]);
  } else if (event.key === 'Escape') {
    endMove(true);
  } else if (event.key === 'Enter') {
    endMove(false);
  }
}

// The move ends where the window is, or with it put back.
/** @param {boolean} putBack */
function endMove(putBack) {
  if (!moving) return;
  if (putBack) {
    ZenkelLayout.moveTo(moving.dialog, moving.left, moving.top);
    moving.dialog.auto = moving.auto;
  }
  moving = null;
}

document.addEventListener('pointermove', (event) => {
  if (!moving) return;
  if (moving.x === null || moving.y === null) {
    moving.x = event.clientX - moving.frame.offsetLeft;
    moving.y = event.clientY - moving.frame.offsetTop;
  }
  ZenkelLayout.moveTo(moving.dialog, event.clientX - moving.x, event.clientY - moving.y);
});

// The element an event of the document is for.
/** @param {Event} event */
function elementOf(event) {
  return event.target instanceof Element ? event.target : null;
}

// event.key as the dialog manager tells keys apart; any other is KeyCode.Other.
const keyCodes = new Map([['Enter', KeyCode.Enter], ['Escape', KeyCode.Escape], ['Tab', KeyCode.Tab],
  ['F1', KeyCode.F1], ['F4', KeyCode.F4], ['F10', KeyCode.F10], [' ', KeyCode.Space], ['ContextMenu', KeyCode.Menu],
  ['ArrowUp', KeyCode.Up], ['ArrowDown', KeyCode.Down], ['ArrowLeft', KeyCode.Left], ['ArrowRight', KeyCode.Right]]);

// A key table as the program hands it over with a dialog or control
// (ZenkelProtocol.KeyTable): one word a key code, bit m set when that key
// with the modifier bits m is the dialog manager's.
/**
 * @param {Int32Array} heap
 * @param {number} address
 */
export function keyTable(heap, address) {
  const first = (address + P.KeyTable.fields.taken) >> 2;
  return Array.from(new Uint32Array(heap.buffer).subarray(first, first + Object.keys(KeyCode).length));
}

// The dialog manager's keys. The page must decide at once whether the
// browser does anything of its own with a key, while the program sleeps
// in its modal loop; so it looks the key up in the table the program gave
// for the focused control (or the dialog), which says what the program's
// key rule takes. Those keys go to the program; all others to the browser.
document.addEventListener('keydown', (event) => {
  if (menu) return menuKey(event);
  if (moving) return moveKey(event);
  const dialog = active();
  if (!dialog || event.isComposing) return;
  // A key that came to the page itself belongs to the control the focus
  // has just gone back to (focusBack).
  const target = controlKeyOf(dialog, event.target === document.body ? document.activeElement : event.target);
  const key = keyCodes.get(event.key) || KeyCode.Other;
  const modifiers = (event.shiftKey ? Modifier.Shift : 0) | (event.ctrlKey ? Modifier.Control : 0) |
    (event.altKey ? Modifier.Alt : 0) | (event.metaKey ? Modifier.Meta : 0);
  const taken = dialog.keys.get(target) || dialog.keys.get(0) || [];
  if (!((taken[key] >>> modifiers) & 1)) return;
  event.preventDefault();
  post({ kind: EventKind.Key, dialog: dialog.key, key, control: target, modifiers, repeat: event.repeat });
}, true);

// A right-click opens what the program said when it made the control
// (ControlFlag); on the dialog's background or caption, the window menu.
document.addEventListener('contextmenu', (event) => {
  const dialog = active();
  if (menu || !dialog || !dialog.frame.contains(elementOf(event))) {
    event.preventDefault();
    return;
  }
  const control = controls.get(controlKeyOf(dialog, event.target));
  const flags = control ? Number(control.element.dataset.flags) : ControlFlag.WindowMenu;
  if (flags & ControlFlag.OwnMenu) return;
  event.preventDefault();
  if (flags & ControlFlag.WindowMenu)
    post({ kind: EventKind.Menu, dialog: dialog.key, x: Math.round(event.pageX), y: Math.round(event.pageY) });
});

// The focus stays inside the active dialog: clicks elsewhere, or on the
// dialog's background, leave it where it is. (Behind a modal window the
// page is inert, and such clicks land on the <dialog> itself.)
document.addEventListener('mousedown', (event) => {
  if (menu && !menu.popup.contains(elementOf(event))) {
    closeMenu(true);
    event.preventDefault();
    return;
  }
  if (moving) {
    moving = null;
    event.preventDefault();
    return;
  }
  const dialog = active();
  if (!dialog || menu) return;
  const control = controls.get(controlKeyOf(dialog, event.target));
  if (!control || !control.kind.pointer) event.preventDefault();
}, true);

// The browser holds the focus inside a modal window; the main window, and
// the caption buttons of any, are held here.
document.addEventListener('focusin', (event) => {
  const dialog = active();
  const target = elementOf(event);
  if (!dialog || (menu && menu.popup.contains(target))) return;
  if (!target || !dialog.frame.contains(target) || target.classList.contains('zk-bar-button')) {
    if (dialog.lastFocus) dialog.lastFocus.focus();
    return;
  }
  dialog.lastFocus = focusTarget(target);
  // Which button then looks like the default one, as the program worked
  // it out for each control when it made it.
  const control = controlKeyOf(dialog, target);
  showDefaultButton(dialog, dialog.looks.get(control) ?? dialog.looks.get(0) ?? 0);
});

// Gives the default button's look to the button `buttonKey` alone (0: to none).
/**
 * @param {Dialog} dialog
 * @param {number} buttonKey
 */
function showDefaultButton(dialog, buttonKey) {
  for (const [key, control] of controls) {
    if (control.kind === ButtonKind && dialog.frame.contains(control.element))
      control.element.classList.toggle('zk-default', key === buttonKey);
  }
}

// The program has closed: the page says so in a region that takes the
// focus, so a screen reader reads it, with a button that starts the
// program again (an installed page has no reload button of its own).
/** @param {number} [code] */
export function programEnded(code) {
  takeOverFirstWindow();
  const note = document.getElementById('zenkel-ended');
  if (!note) return;
  note.hidden = false;
  const again = note.querySelector('button');
  if (again) again.addEventListener('click', () => location.reload(), { once: true });
  // Focused once the region is drawn, so that a screen reader meets it with
  // its name (its text, shown in the same frame).
  requestAnimationFrame(() => note.focus());
}
