// The page around the game: sizes the canvas to the viewport at the device pixel ratio, shows a
// loading bar while the asset pack downloads and a message when WebGL is missing, feeds touches,
// the mouse, Escape/Backspace and the browser's back button to the game, tells it the page's
// online state and visibility, and starts sound on the first tap. Query settings: ?seed=N,
// ?offline, ?banner=H, ?rewarded=pay|fail|never, ?trace. window.rougeline is what tests read.
"use strict";
(function () {
  const DESIGN_W = 640, DESIGN_H = 1136;
  // Up to this width:height the canvas fills the viewport and the game's own display fit handles
  // the shape (phones and portrait tablets); a wider (landscape) window gets a centred canvas
  // of the design's proportions.
  const WIDEST = 3 / 4;

  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("loading-fill");
  const detail = document.getElementById("loading-detail");

  const KEEP = 20000; // trace lines kept (the display fit logs the connection every frame)
  const page = {
    lines: [],          // the game's last KEEP (or a few more) trace lines, in order
    scenes: [],         // every "scene NAME at T" line
    inputs: [],         // the last KEEP "input T ..." lines: what the game received, and when
    firstFrameMs: null, // performance.now() when the first frame was on the canvas
    loadedMs: null,     // when the asset pack had arrived
    runtimeMs: null,    // when the module was ready to start the game
    early: [],          // the first trace lines with the page's clock, to see where start-up goes
    fatal: null,
    peakHeapBytes: 0,
    ready: false,
    heapBytes() {
      const n = Module.rlHeapBytes ? Module.rlHeapBytes() : 0;
      page.peakHeapBytes = Math.max(page.peakHeapBytes, n);
      return n;
    },
    gameTime() { return Module._rl_web_game_time ? Module._rl_web_game_time() : 0; },
    // Holds the game once game time reaches t; resolves when it is held there.
    holdAt(t) {
      Module._rl_web_hold_at(t);
      return new Promise((resolve) => {
        const check = () => (Module._rl_web_is_held() ? requestAnimationFrame(() => resolve(page.gameTime()))
                                                      : requestAnimationFrame(check));
        check();
      });
    },
    resume() { Module._rl_web_resume(); },
    // Where the running scene shows a picture (see rl_web_find_picture): {x, y} in design units, or null.
    find(file, nth = 0) { return page.ready && Module.rlFind ? Module.rlFind(file, nth) : null; },
  };
  window.rougeline = page;

  function showMessage(text) {
    page.fatal = text;
    loading.hidden = true;
    canvas.style.display = "none";
    document.getElementById("message-text").textContent = text;
    document.getElementById("message").hidden = false;
  }

  // --- settings from the query ------------------------------------------------------------
  const query = new URLSearchParams(location.search);
  const trace = query.has("trace"); // the game's trace lines on the console too
  const args = [];
  if (query.has("seed")) args.push("--seed", query.get("seed"));
  if (query.has("offline")) args.push("--offline");
  if (query.has("banner")) args.push("--banner-height", query.get("banner"));
  if (query.has("rewarded")) args.push("--rewarded", query.get("rewarded"));

  // --- WebGL first: without it there is nothing to show -----------------------------------
  const probe = document.createElement("canvas");
  let gl = null;
  try { gl = probe.getContext("webgl") || probe.getContext("experimental-webgl"); } catch (e) { gl = null; }
  if (!gl) {
    showMessage("Rougeline needs WebGL, which this browser has turned off or does not offer. " +
                "Turn on hardware acceleration, or try another browser.");
    return;
  }
  const lose = gl.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();

  // --- the canvas fills the viewport, sharp at the device pixel ratio ----------------------
  function layout() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let w = vw, h = vh;
    if (vw / vh > WIDEST) {
      h = vh;
      w = Math.round(vh * DESIGN_W / DESIGN_H);
    }
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    canvas.style.left = Math.round((vw - w) / 2) + "px";
    canvas.style.top = Math.round((vh - h) / 2) + "px";
    const dpr = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(w * dpr));
    canvas.height = Math.max(1, Math.round(h * dpr));
  }
  layout();
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);

  // --- input ------------------------------------------------------------------------------
  const call = (name, ...a) => { if (page.ready && Module[name]) Module[name](...a); };
  function point(e) {
    const r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }
  let audioStarted = false;
  function startAudio() {
    if (audioStarted || !Module.rlAudio || !Module.rlAudio.ctx) return;
    audioStarted = true;
    if (!Module.rlAudio.paused) Module.rlAudio.ctx.resume().catch(() => { audioStarted = false; });
  }
  const phases = { touchstart: 0, touchmove: 1, touchend: 2, touchcancel: 3 };
  for (const type of Object.keys(phases)) {
    canvas.addEventListener(type, (e) => {
      e.preventDefault(); // no scrolling, zoom or mouse copies of the touch
      for (const t of e.changedTouches) {
        const [x, y] = point(t);
        call("_rl_web_touch", phases[type], t.identifier, x, y);
      }
      if (type === "touchend") startAudio();
    }, { passive: false });
  }
  let mouseDown = false;
  canvas.addEventListener("mousedown", (e) => {
    if (e.button !== 0) return;
    mouseDown = true;
    const [x, y] = point(e);
    call("_rl_web_touch", 0, -1, x, y);
  });
  window.addEventListener("mousemove", (e) => {
    if (!mouseDown) return;
    const [x, y] = point(e);
    call("_rl_web_touch", 1, -1, x, y);
  });
  window.addEventListener("mouseup", (e) => {
    if (e.button !== 0 || !mouseDown) return;
    mouseDown = false;
    const [x, y] = point(e);
    call("_rl_web_touch", 2, -1, x, y);
    startAudio();
  });
  window.addEventListener("blur", () => {
    if (mouseDown) call("_rl_web_touch", 3, -1, 0, 0);
    mouseDown = false;
  });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault());
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  const BACK = 6;
  for (const type of ["keydown", "keyup"]) {
    window.addEventListener(type, (e) => {
      if (e.key !== "Escape" && e.key !== "Backspace") return;
      e.preventDefault();
      if (e.repeat) return;
      call("_rl_web_key", type === "keydown" ? 1 : 0, BACK);
      if (type === "keyup") startAudio();
    });
  }
  // The browser's back button is the phone's back key: the page keeps one history entry of its
  // own, so going back lands on it (and the page stays) instead of leaving.
  history.pushState({ rougeline: true }, "");
  window.addEventListener("popstate", () => {
    history.pushState({ rougeline: true }, "");
    call("_rl_web_back");
  });
  if (!query.has("offline")) {
    window.addEventListener("online", () => call("_rl_web_online", 1));
    window.addEventListener("offline", () => call("_rl_web_online", 0));
  }
  document.addEventListener("visibilitychange", () => call("_rl_web_visible", document.hidden ? 0 : 1));
  // The browser can take the GPU back (a driver reset, too many pages): say so rather than freeze
  // on the last picture. The progress is saved; a reload starts drawing again.
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    showMessage("The browser stopped Rougeline's graphics. Your progress is saved: reload the page to play on.");
  });

  // --- the module -------------------------------------------------------------------------
  function progress(loaded, total) {
    const pct = total > 0 ? Math.min(100, Math.round(loaded * 100 / total)) : 0;
    fill.style.width = pct + "%";
    loading.setAttribute("aria-valuenow", String(pct));
    if (total > 0) detail.textContent = "Loading… " + (loaded / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
  }
  window.Module = {
    canvas,
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    // The asset pack's loader reports "Downloading data... (loaded/total)".
    setStatus(text) {
      const m = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (m) progress(Number(m[1]), Number(m[2]));
    },
    monitorRunDependencies(left) {
      if (left === 0 && page.loadedMs === null) page.loadedMs = performance.now();
    },
    onRuntimeInitialized() {
      page.runtimeMs = performance.now();
      page.ready = true;
      if (!query.has("offline") && !navigator.onLine) call("_rl_web_online", 0);
    },
    rlPageLine(text) {
      if (page.early.length < 8) page.early.push([Math.round(performance.now()), text]);
      const list = text.startsWith("input ") ? page.inputs : page.lines;
      list.push(text);
      if (list.length > KEEP + KEEP / 4) list.splice(0, list.length - KEEP); // trimmed now and then, not per line
      if (text.startsWith("scene ")) page.scenes.push(text);
      if (text.startsWith("first-frame")) {
        page.firstFrameMs = performance.now();
        page.heapBytes();
        loading.hidden = true;
      }
      if (trace) console.log(text);
    },
    rlPageFatal(text) { showMessage(text); },
    onAbort(what) { showMessage("Rougeline stopped with an error (" + what + "). Reload the page to play again."); },
  };
  setInterval(() => page.heapBytes(), 250);

  // Both download at once and run in order: the pack's loader first, as the module expects.
  function load(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src;
      s.async = false;
      s.onload = resolve;
      s.onerror = () => reject(new Error(src));
      document.body.appendChild(s);
    });
  }
  Promise.all([load("rougeline-assets.js"), load("rougeline.js")]).catch((e) => {
    showMessage("Rougeline could not be loaded (" + e.message + "). Check the connection and reload the page.");
  });
})();
