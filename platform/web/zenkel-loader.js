// @ts-check
// Starts the program. emscripten builds it as a factory (-sMODULARIZE), which
// this bundle holds: nothing of it is global. The page's calls (the DOM
// script's functions) go to it among its settings, as `page`, where the
// program's own JavaScript (dom.cpp) finds them.
// Served from a host, the WebAssembly comes fetched and compiled as it
// arrived (zenkel-program-fetch.js); opened from disk, where the page cannot
// fetch a file, it comes as bytes inside the bundle, and is compiled from
// memory. Instantiating it and running the program's main are tasks of
// their own, after the one that ran this script, so that the browser can
// paint and take input between them.
// If zenkel.wasm cannot be loaded, or the browser or the host's policy keeps
// WebAssembly from starting, or the program stops, the page says so in one
// line instead of staying empty.
import createZenkel from 'zenkel-program';
import * as dom from './zenkel-dom.js';
import * as grid from './zenkel-grid.js';
import { usePlaceRule } from './zenkel-layout.js';
import { stopped } from './zenkel-stopped.js';
/** @typedef {import('./zenkel-program-fetch.js').ProgramFetch} ProgramFetch */

/** @typedef {typeof dom & { usePlaceRule: typeof usePlaceRule }} PageCalls */

/**
 * A test sees the page's calls before the program starts, and may wrap
 * them: a function `zenkelTestHook` that the test defines before the
 * page's scripts run gets them (and the grid's module) and returns the
 * calls the program is to make (tests/web/harness.js).
 * @typedef {(page: PageCalls, parts: { grid: typeof grid }) => PageCalls} TestHook
 */

// The browser tells screen readers that the page has loaded in the first
// frame it draws after the load event. The program, whose first act is to
// focus the skill list, starts after that: Orca, told of a focus while the
// page still loads, moves to the control silently, and once told of the
// load it presents the page and not the control with the focus. Where the
// program takes longer to compile than the page to load, as it mostly
// does, nothing waits. A hidden page draws no frames, and has no one to
// tell.
const loadTold = new Promise((resolve) => {
  const frame = () => {
    if (document.visibilityState === 'hidden') resolve(undefined);
    else requestAnimationFrame(() => setTimeout(resolve, 0));
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && document.readyState === 'complete') resolve(undefined);
  });
  if (document.readyState === 'complete') frame();
  else window.addEventListener('load', frame, { once: true });
});

/**
 * @param {ProgramFetch | Uint8Array} wasm zenkel.wasm as fetched and compiled, or its bytes
 * @param {() => void} [started] called once the program's WebAssembly is instantiated
 */
export function startProgram(wasm, started) {
  /** @type {PageCalls} */
  let page = { ...dom, usePlaceRule };
  const hook = /** @type {{ zenkelTestHook?: TestHook }} */ (globalThis).zenkelTestHook;
  if (hook) page = hook(page, { grid });

  /** @param {unknown} reason */
  const wontRun = (reason) => stopped('Zenkel Calculator cannot start: this browser, or the security policy of this ' +
                                      'site, does not let it run WebAssembly.', reason);
  // Each step of the start waits for a task of its own.
  const nextTask = () => new Promise((resolve) => { setTimeout(resolve, 0); });
  createZenkel({
    page,
    // The WebAssembly is instantiated below; nothing is looked for by name.
    locateFile: (name) => name,
    instantiateWasm(imports, receiveInstance) {
      // The program's main runs as its instance is received, once the
      // page's load has been told, in a task of its own.
      /** @param {WebAssembly.Instance} instance */
      const run = (instance) => loadTold.then(nextTask).then(() => {
        receiveInstance(instance);
        if (started) started();
      });
      if (wasm instanceof Uint8Array) {
        nextTask().then(() => WebAssembly.instantiate(/** @type {Uint8Array<ArrayBuffer>} */ (wasm), imports))
          .then((result) => run(result.instance), wontRun);
        return {};
      }
      wasm.loaded.then(() => {
        wasm.compiled.then((module) => nextTask().then(() => WebAssembly.instantiate(module, imports)))
          .then(run, wontRun);
      }, (reason) => {
        stopped('Zenkel Calculator cannot start: a file of the page, zenkel.wasm, could not be loaded.', reason);
      });
      return {};
    },
    onAbort(reason) {
      stopped('Zenkel Calculator has stopped. Reload the page to start it again.', reason);
    },
  // What stops the program is told by onAbort.
  }).catch(() => {});
}
