// @ts-check
// zenkel.wasm as a host serves it, fetched and compiled as soon as the
// page's first script runs, while the rest of the page is read and drawn:
// the compiling happens off the page's thread, so by the time the page's
// script runs the program only has to be instantiated. The page's first
// script starts it; the program's bundle finds it on the page's global
// object.
//
// A host that does not serve the file as WebAssembly keeps it from being
// compiled as it arrives; it is then compiled once it is all in.

/**
 * What becomes of zenkel.wasm: `loaded` fails when the file cannot be
 * fetched, `compiled` also when the browser or the host's policy keeps
 * WebAssembly from running.
 * @typedef {{ loaded: Promise<Response>, compiled: Promise<WebAssembly.Module> }} ProgramFetch
 */

/** @returns {ProgramFetch} */
export function fetchProgram() {
  // Same origin, no credentials beyond it.
  const loaded = fetch('zenkel.wasm').then((response) => {
    if (!response.ok) throw new Error('zenkel.wasm: HTTP ' + response.status);
    return response;
  });
  const compiled = loaded.then((response) => {
    if (/^application\/wasm\b/.test(response.headers.get('Content-Type') || '')) return WebAssembly.compileStreaming(response);
    console.warn('zenkel.wasm is not served as application/wasm; it is compiled once loaded');
    return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  });
  // Whoever takes the program over hears of a failure; until then it is
  // not reported as unhandled.
  loaded.catch(() => {});
  compiled.catch(() => {});
  const fetched = { loaded, compiled };
  /** @type {{ zenkelProgramFetch?: ProgramFetch }} */ (globalThis).zenkelProgramFetch = fetched;
  return fetched;
}

// The program as the page's first script fetched it: zenkel.js runs only
// as that script starts it.
/** @returns {ProgramFetch} */
export function programFetch() {
  return /** @type {ProgramFetch} */ (/** @type {{ zenkelProgramFetch?: ProgramFetch }} */ (globalThis).zenkelProgramFetch);
}
