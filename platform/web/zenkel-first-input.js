// @ts-check
// What the user does in the first window (the main window index.html holds)
// before the program has it. Typing into a field, and what the browser does
// with the other keys a field takes for editing, happens at once: the field
// keeps it, and the program takes over the field as it is. Every other key
// (those the dialog manager may take: Enter, Escape, Tab, the arrows, Alt
// with a letter...), a click on a button, and a new choice in a list are
// held, and so is all that comes after a held one, so the program gets them
// in the order they came. The program takes them one at a time, each once
// it is done with the one before (zenkel-dom.js, next()); what comes while
// some are still held joins them. The page's first script starts the
// holding; the program's bundle finds it on the page's global object.

/**
 * @typedef {{ type: 'keydown', key: string, code: string, shiftKey: boolean, ctrlKey: boolean, altKey: boolean,
 *   metaKey: boolean, repeat: boolean }} HeldKey
 * @typedef {HeldKey | { type: 'click', target: HTMLElement } |
 *   { type: 'change', target: HTMLSelectElement, index: number }} HeldEvent
 * @typedef {object} FirstInput
 * @property {() => void} takenOver the program has the window: what is held is its, in order
 * @property {(give: (entry: HeldEvent) => void) => HeldEvent | null} next hands the next held event to `give`
 *   (which hands it to the page's handlers, as the user's), or returns null
 * @property {() => void} end nothing more is held, nor given
 */

const EDITING = new Set(['Backspace', 'Delete']);

// Starts holding; called once, by the page's first script.
export function holdFirstInput() {
  /** @type {HeldEvent[]} */
  const held = [];
  let program = false; // the program has the window
  let giving = false; // an event being given to the program now
  let ended = false;

  /** @param {Event} event */
  function holding(event) {
    if (ended || giving) return false;
    if (program) return held.length > 0;
    const first = document.getElementById('zenkel-first');
    const target = /** @type {Node} */ (event.target);
    return Boolean(first && (first.contains(target) || target === document.body));
  }

  /**
   * @param {Event} event
   * @param {HeldEvent} entry
   */
  function hold(event, entry) {
    event.preventDefault();
    event.stopImmediatePropagation();
    held.push(entry);
  }

  window.addEventListener('keydown', (event) => {
    if (!holding(event) || event.isComposing) return;
    const target = /** @type {HTMLElement} */ (event.target);
    const editing = !held.length && !event.ctrlKey && !event.altKey && !event.metaKey &&
      target.tagName === 'INPUT' && (event.key.length === 1 || EDITING.has(event.key));
    if (editing) return;
    hold(event, { type: 'keydown', key: event.key, code: event.code, shiftKey: event.shiftKey, ctrlKey: event.ctrlKey,
      altKey: event.altKey, metaKey: event.metaKey, repeat: event.repeat });
  }, true);
  // A key held goes with its keypress and keyup.
  for (const type of ['keypress', 'keyup']) {
    window.addEventListener(type, (event) => {
      if (holding(event) && held.length) {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    }, true);
  }
  window.addEventListener('click', (event) => {
    const target = /** @type {Element} */ (event.target);
    const button = target.closest && /** @type {HTMLElement | null} */ (target.closest('button'));
    if (button && holding(event)) hold(event, { type: 'click', target: button });
  }, true);
  window.addEventListener('change', (event) => {
    const target = /** @type {HTMLSelectElement} */ (event.target);
    if (target.tagName === 'SELECT' && holding(event)) hold(event, { type: 'change', target, index: target.selectedIndex });
  }, true);

  /** @type {FirstInput} */
  const input = {
    takenOver() {
      program = true;
    },
    next(give) {
      const entry = held.shift();
      if (!entry || ended) return null;
      giving = true;
      try {
        give(entry);
      } finally {
        giving = false;
      }
      return entry;
    },
    end() {
      ended = true;
      held.length = 0;
    },
  };
  /** @type {{ zenkelFirstInput?: FirstInput }} */ (globalThis).zenkelFirstInput = input;
}

// What the page's first script holds, if it runs.
/** @returns {FirstInput | undefined} */
export function firstInput() {
  return /** @type {{ zenkelFirstInput?: FirstInput }} */ (globalThis).zenkelFirstInput;
}
