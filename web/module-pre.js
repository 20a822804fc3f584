// Runs inside the game's module (emcc --pre-js): what the page reads that only the module's own
// scope can see.
Module.rlHeapBytes = function () {
  // The WebAssembly memory's size: it only grows, so this is also its peak (0 before the code is in).
  return typeof HEAP8 !== "undefined" && HEAP8 ? HEAP8.length : 0;
};

// Where the running scene shows a picture (rl_web_find_picture): {x, y} in design units, or null.
Module.rlFind = function (file, nth) {
  const name = allocateUTF8(file);
  const found = _rl_web_find_picture(name, nth);
  _free(name);
  return found ? { x: _rl_web_found_x(), y: _rl_web_found_y() } : null;
};

// The photo of the look (rl_web_photo) as PNG bytes, or null when there is none to take.
Module.rlPhoto = function () {
  const path = "/look.png";
  const name = allocateUTF8(path);
  const ok = _rl_web_photo(name);
  _free(name);
  if (!ok) return null;
  const bytes = FS.readFile(path);
  FS.unlink(path);
  return bytes;
};
