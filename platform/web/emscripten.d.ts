// What the bundles import that is not a module of this folder: the program
// as emscripten links it, and its WebAssembly, which esbuild brings into the
// bundle for the page opened from disk (see CMakeLists.txt).

// The program (-sMODULARIZE -sEXPORT_ES6): a factory that instantiates the
// program with `settings` and runs its main.
declare module 'zenkel-program' {
  export interface Settings {
    /** The page's calls, which the program's JavaScript (dom.cpp) makes. */
    page: import('./zenkel-loader.js').PageCalls;
    /** Instantiates the WebAssembly with `imports`, and hands the instance over. */
    instantiateWasm(imports: WebAssembly.Imports, receiveInstance: (instance: WebAssembly.Instance) => void): {};
    /** Where a file of the program is, from its name. */
    locateFile(name: string): string;
    /** The program stopped. */
    onAbort(reason: unknown): void;
  }
  export default function createZenkel(settings: Settings): Promise<unknown>;
}

// zenkel.wasm, as bytes.
declare module 'zenkel-wasm' {
  const bytes: Uint8Array;
  export default bytes;
}
