// Writes zenkel-wasm.js: the program's WebAssembly as a base64 string in a
// script, for the page opened from disk, where a page can load a script but
// cannot fetch a file. Usage: node embed_wasm.js zenkel.wasm zenkel-wasm.js
'use strict';

const fs = require('fs');

const [input, output] = process.argv.slice(2);
const base64 = fs.readFileSync(input).toString('base64');
fs.writeFileSync(output, `// The WebAssembly of zenkel.js, for the page opened from disk.\nvar zenkelEmbeddedWasm = '${base64}';\n`);
