// @ts-check
// Starts the program. emscripten builds it as a factory (-sMODULARIZE), which
// this bundle holds: nothing of it is global. The page's calls (the DOM
// script's functions) go to it among its settings, as `page`, where the
// program's own JavaScript (dom.cpp) finds them.
// Served from a host, the WebAssembly comes as a response, compiled as it
// arrives; opened from disk, where the page cannot fetch a file, it comes
// as bytes inside the bundle, and is compiled from memory.
// If zenkel.wasm cannot be loaded, or the browser or the host's policy keeps
// WebAssembly from starting, or the program stops, the page says so in one
// line instead of staying empty.
import createZenkel from 'zenkel-program';
import * as dom from './zenkel-dom.js';
import * as grid from './zenkel-grid.js';
import { usePlaceRule } from './zenkel-layout.js';
import { stopped } from './zenkel-stopped.js';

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
 * @param {Promise<Response> | Uint8Array} wasm the response that brings zenkel.wasm, or its bytes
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
  createZenkel({
    page,
    // The WebAssembly is instantiated below; nothing is looked for by name.
    locateFile: (name) => name,
    instantiateWasm(imports, receiveInstance) {
      if (wasm instanceof Uint8Array) {
        WebAssembly.instantiate(/** @type {Uint8Array<ArrayBuffer>} */ (wasm), imports)
          .then((result) => loadTold.then(() => receiveInstance(result.instance)), wontRun);
        return {};
      }
      wasm.then((response) => {
        if (!response.ok) throw new Error('zenkel.wasm: HTTP ' + response.status);
        return response;
      }).then((response) => {
        compile(response, imports).then((result) => loadTold.then(() => {
          receiveInstance(result.instance);
          if (started) started();
        }), wontRun);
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

/**
 * A host that does not serve the file as WebAssembly keeps it from being
 * compiled as it arrives; it is then compiled once it is all in.
 * @param {Response} response
 * @param {WebAssembly.Imports} imports
 */
function compile(response, imports) {
  if (/^application\/wasm\b/.test(response.headers.get('Content-Type') || '')) {
    return WebAssembly.instantiateStreaming(response, imports);
  }
  console.warn('zenkel.wasm is not served as application/wasm; it is compiled once loaded');
  return response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
}
