// @ts-check
// zenkel-wasm.js, the page's script and program for the page opened from
// disk, where a page can load a script but cannot fetch a file: the
// WebAssembly is inside it, and compiled from memory.
import wasm from 'zenkel-wasm';
import { startProgram } from './zenkel-loader.js';

startProgram(wasm);
