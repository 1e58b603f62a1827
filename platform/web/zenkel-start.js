// The page's first script. index.html already holds the main window as it
// first opens; the page's scripts and the program are fetched once that
// window is painted, so it shows as soon as the page and its style sheets
// are in. If they cannot load, or the program cannot start or stops, the
// page says so in one line.
'use strict';

function zenkelStopped(message, reason) {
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

(function () {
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

  // The service worker is registered once the program has started: every
  // file the page needs has arrived by then, so the worker finds them in the
  // browser's HTTP cache and keeps those, and never competes with them for
  // the network.
  window.zenkelProgramStarted = () => {
    if (served && 'serviceWorker' in navigator) {
      navigator.serviceWorker.register('service-worker.js')
        .catch((error) => console.warn('Zenkel Calculator will not work offline: ' + error));
    }
  };

  function start() {
    // Served, the WebAssembly is fetched alongside the scripts and compiled
    // as it arrives; opened from disk, where nothing can be fetched, it comes
    // inside a script of its own, which runs before the program.
    if (served) {
      window.zenkelWasmResponse = fetch('zenkel.wasm');
      // Its failure is told once the program asks for it.
      window.zenkelWasmResponse.catch(() => {});
    }
    const scripts = served ? ['zenkel-dom.js', 'zenkel.js'] : ['zenkel-dom.js', 'zenkel-wasm.js', 'zenkel.js'];
    // Inserted scripts run in the order inserted, the page's DOM code first.
    for (const name of scripts) {
      const script = document.createElement('script');
      script.src = name;
      script.async = false;
      script.onerror = () => zenkelStopped('Zenkel Calculator cannot start: a file of the page, ' + name +
                                           ', could not be loaded.', name + ' did not load');
      document.body.appendChild(script);
    }
  }
  // A page opened out of sight paints nothing until shown; it starts at once.
  if (document.visibilityState === 'hidden') start();
  else requestAnimationFrame(() => setTimeout(start, 0));
})();
