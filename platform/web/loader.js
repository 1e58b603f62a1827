// Runs inside zenkel.js before the program starts. The WebAssembly is
// embedded in this script; it is decoded here and compiled from memory, so
// no fetch of a data: URL is made (a host's connect-src would refuse it).
// If the browser or the host's policy keeps WebAssembly from starting, or
// the program stops, the page says so in one line instead of staying empty.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(
    function (result) { receiveInstance(result.instance); },
    function (reason) {
      zenkelStopped('Zenkel Calculator cannot start: this browser, or the security policy of this site, ' +
                    'does not let it run WebAssembly.', reason);
    });
  return {};
};
Module['onAbort'] = function (reason) {
  zenkelStopped('Zenkel Calculator has stopped. Reload the page to start it again.', reason);
};
