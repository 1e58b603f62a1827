// @ts-check
// The page's first script. index.html already holds the main window as it
// first opens; the page's script and program are fetched once that window
// is painted, so it shows as soon as the page and its style sheets are in.
// Served, that is zenkel.js, with the WebAssembly fetched beside it and
// compiled as it arrives; opened from disk, where nothing can be fetched,
// zenkel-wasm.js, which holds the WebAssembly. If they cannot load, or the
// program cannot start or stops, the page says so in one line.
import { stopped } from './zenkel-stopped.js';

// Served from a host, the page can be installed and keeps its files for
// use with no network.
// Opened from disk it needs neither, and a browser reads no manifest and
// runs no service worker from there.
const served = /^https?:$/.test(location.protocol);
if (served) {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'zenkel.webmanifest';
  document.head.appendChild(manifest);
}

function start() {
  if (served) {
    // Fetched as zenkel.js will fetch it (same origin, no credentials
    // beyond it), so that its fetch takes this response.
    const wasm = document.createElement('link');
    wasm.rel = 'preload';
    wasm.as = 'fetch';
    wasm.crossOrigin = 'anonymous';
    wasm.href = 'zenkel.wasm';
    document.head.appendChild(wasm);
  }
  const name = served ? 'zenkel.js' : 'zenkel-wasm.js';
  const script = document.createElement('script');
  script.src = name;
  script.onerror = () => stopped('Zenkel Calculator cannot start: a file of the page, ' + name +
                                 ', could not be loaded.', name + ' did not load');
  document.body.appendChild(script);
}
// A page opened out of sight paints nothing until shown; it starts at once.
if (document.visibilityState === 'hidden') start();
else requestAnimationFrame(() => setTimeout(start, 0));
