// @ts-check
// The page's one line for a program that cannot start or has stopped: the
// window drawn before the program goes, and the line says why.

/**
 * @param {string} message what the page says
 * @param {unknown} reason what went wrong, for the console
 */
export function stopped(message, reason) {
  console.error(String(reason));
  document.documentElement.removeAttribute('aria-busy');
  const first = document.getElementById('zenkel-first');
  if (first) first.remove();
  const note = document.getElementById('zenkel-failed');
  if (note && note.hidden) {
    note.textContent = message;
    note.hidden = false;
  }
}
