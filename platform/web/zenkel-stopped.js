// @ts-check
// The page's one line for a program that cannot start or has stopped: the
// window drawn before the program goes, nothing more that the user does in
// it is held for the program, and the line says why.
import { firstInput } from './zenkel-first-input.js';

/**
 * @param {string} message what the page says
 * @param {unknown} reason what went wrong, for the console
 */
export function stopped(message, reason) {
  console.error(String(reason));
  document.documentElement.removeAttribute('aria-busy');
  const first = document.getElementById('zenkel-first');
  if (first) first.remove();
  firstInput()?.end();
  const note = document.getElementById('zenkel-failed');
  if (note && note.hidden) {
    note.textContent = message;
    note.hidden = false;
  }
}
