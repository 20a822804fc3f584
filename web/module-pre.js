// Runs inside the game's module (emcc --pre-js): what the page reads that only the module's own
// scope can see.
Module.rlHeapBytes = function () {
  return HEAP8.length; // the WebAssembly memory's size: it only grows, so this is also its peak
};
