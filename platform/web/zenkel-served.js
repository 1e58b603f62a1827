// @ts-check
// zenkel.js, the page's script and program as a host serves them. The
// WebAssembly, zenkel.wasm, is fetched beside this script and compiled as
// it arrives, from the moment the page's first script runs
// (zenkel-program-fetch.js).
// The service worker is registered once the program has started and the
// page has loaded: every file the page needs, and the logo's drawing it
// shows, has arrived by then, so the worker finds them in the browser's HTTP
// cache and keeps those, and never competes with them for the network.
import { startProgram } from './zenkel-loader.js';
import { programFetch } from './zenkel-program-fetch.js';

startProgram(programFetch(), () => {
  if (!('serviceWorker' in navigator)) return;
  const register = () => navigator.serviceWorker.register('service-worker.js')
    .catch((error) => console.warn('Zenkel Calculator will not work offline: ' + error));
  if (document.readyState === 'complete') register();
  else addEventListener('load', register, { once: true });
});
