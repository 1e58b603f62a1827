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
function listHeight(frame, list) {
  const others = frame.offsetHeight - list.offsetHeight;
  return `max(${6 * FINGER}px, 100svh - ${others + FOOTER + GAP}px)`;
}

/**
 * Gives `list` of the window `frame` its height on a narrow screen, or
 * leaves it the style sheet's. The height is set on the list itself, not
 * through a custom property: the browser restyles a list whose custom
 * property is first set as if everything in it had changed, a cost the
 * first window's list would pay as it is first painted.
 * @param {HTMLElement} frame
 * @param {HTMLElement} list
 * @param {boolean} narrow
 */
export function fitList(frame, list, narrow) {
  if (narrow) list.style.height = listHeight(frame, list);
  else list.style.removeProperty('height');
}

// Narrow when the main window, drawn as its template, would not fit: the
// style sheet decides it (--zk-narrow), for the first window as well.
export function isNarrow() {
  return getComputedStyle(document.documentElement).getPropertyValue('--zk-narrow').trim() === '1';
}
