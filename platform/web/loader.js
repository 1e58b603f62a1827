// Runs inside zenkel.js before the program starts. Served from a host, the
// page's first script has already begun to fetch zenkel.wasm
// (zenkelWasmResponse), which is compiled as it arrives. Opened from disk,
// where the page cannot fetch a file, zenkel-wasm.js has run before this
// script and holds the same WebAssembly as base64 (zenkelEmbeddedWasm); it
// is decoded here and compiled from memory.
// If zenkel.wasm cannot be loaded, or the browser or the host's policy keeps
// WebAssembly from starting, or the program stops, the page says so in one
// line instead of staying empty.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  function fromResponse(response) {
    // A host that does not serve the file as WebAssembly keeps it from being
    // compiled as it arrives; it is then compiled once it is all in.
    if (/^application\/wasm\b/.test(response.headers.get('Content-Type') || '')) {
      return WebAssembly.instantiateStreaming(response, imports);
    }
    console.warn('zenkel.wasm is not served as application/wasm; it is compiled once loaded');
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
  }
  function wontRun(reason) {
    zenkelStopped('Zenkel Calculator cannot start: this browser, or the security policy of this site, ' +
                  'does not let it run WebAssembly.', reason);
  }
  if (typeof zenkelEmbeddedWasm === 'string') {
    const text = atob(zenkelEmbeddedWasm);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    WebAssembly.instantiate(bytes, imports).then(function (result) { receiveInstance(result.instance); }, wontRun);
  } else {
    (self.zenkelWasmResponse || fetch('zenkel.wasm')).then(function (response) {
      if (!response.ok) throw new Error('zenkel.wasm: HTTP ' + response.status);
      return response;
    }).then(function (response) {
      fromResponse(response).then(function (result) {
        receiveInstance(result.instance);
        if (self.zenkelProgramStarted) self.zenkelProgramStarted();
      }, wontRun);
    }, function (reason) {
      zenkelStopped('Zenkel Calculator cannot start: a file of the page, zenkel.wasm, could not be loaded.', reason);
    });
  }
  return {};
};
Module['onAbort'] = function (reason) {
  zenkelStopped('Zenkel Calculator has stopped. Reload the page to start it again.', reason);
};
