// @ts-check
// On a narrow screen a list takes the height the rest of its window leaves
// of the smallest viewport, the one with the address bar shown, so the grid
// does not change size while the bar comes and goes. The layout gives the
// program's lists theirs by this rule, and the page's first script the
// first window's, before it is painted.

const FINGER = 44; // px, the height of a control on a narrow screen
const GAP = 8; // px between controls on a narrow screen
const FOOTER = 24; // px, the page's footer under the windows

/**
 * The height (a CSS value) of `list` in the window `frame`.
 * @param {HTMLElement} frame
 * @param {HTMLElement} list
 */
export function listHeight(frame, list) {
  const others = frame.offsetHeight - list.offsetHeight;
  return `max(${6 * FINGER}px, 100svh - ${others + FOOTER + GAP}px)`;
}

// Narrow when the main window, drawn as its template, would not fit: the
// style sheet decides it (--zk-narrow), for the first window as well.
export function isNarrow() {
  return getComputedStyle(document.documentElement).getPropertyValue('--zk-narrow').trim() === '1';
}
