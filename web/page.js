// The page around the game. It downloads the code and the asset pack's first part (what the
// loading screen shows) with a bar, starts the game, and streams the other parts in the order
// the scenes need them; should the game reach a scene whose pictures are not in yet, it waits
// there with a "downloading" badge. Downloads are kept (Cache API, shared with the service
// worker) and a cut or stalled line is said with a Try again that resumes where it stopped.
// It sizes the canvas to the viewport (at most 2 device pixels per CSS pixel unless ?dpr= says
// otherwise), feeds touches, the mouse, Escape/Backspace and the browser's back button to the
// game, tells it the page's online state and visibility, starts sound on the first tap, covers
// the page with a card when a phone is held sideways, when the game has ended ("Thanks for
// playing") and when another tab has the game, and offers the photo of the look in the play scene.
// Query settings: ?seed=N, ?offline, ?banner=H, ?rewarded=pay|fail|never, ?dpr=R, ?trace.
// window.rougeline is what tests read.
"use strict";
(function () {
  const DESIGN_W = 640, DESIGN_H = 1136;
  // Up to this width:height the canvas fills the viewport and the game's own display fit handles
  // the shape (phones and portrait tablets); a wider (landscape) window gets a centred canvas
  // of the design's proportions.
  const WIDEST = 3 / 4;
  const MAX_DPR = 2; // more pixels than this cost a phone's GPU without showing
  const STALL_MS = 10000; // a download that receives nothing for this long has stalled
  const FILES_CACHE = "rougeline-files"; // hashed files, shared with the service worker (sw.js)
  const ASSETS = "/assets";
  const PLAY_SCENE = "Makeup_Dressup_View";
  // Where the game must wait for a part: in scene `scene`, from `after` seconds into it, the
  // next scene is built (its pictures read), so `parts` must be in by then. Timed scenes wait as
  // late as they can (the loading screen's bar is full at 10 s, the versus intro goes at 5 s);
  // scenes left by a tap wait as they open.
  const WAITS = [
    { scene: "Loading_Screen", after: 10, parts: ["level"] },
    { scene: "LevelScreen", after: 0, parts: ["menus"] },
    { scene: "Categories_Selection", after: 0, parts: ["menus"] },
    { scene: "Avtar_VS_Screen", after: 4.5, parts: ["play"] },
    { scene: PLAY_SCENE, after: 0, parts: ["play"] },
  ];

  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");
  const loading = $("loading");
  const fill = $("loading-fill");
  const detail = $("loading-detail");

  const KEEP = 20000; // trace lines kept (the display fit logs the connection every frame)
  const page = {
    lines: [],          // the game's last KEEP (or a few more) trace lines, in order
    scenes: [],         // every "scene NAME at T" line
    sceneMs: {},        // scene name -> performance.now() when it first became the running one
    inputs: [],         // the last KEEP "input T ..." lines: what the game received, and when
    firstFrameMs: null, // performance.now() when the first frame was on the canvas
    loadedMs: null,     // when the first download (code and first part) had arrived
    runtimeMs: null,    // when the module was ready to start the game
    early: [],          // the first trace lines with the page's clock, to see where start-up goes
    fatal: null,
    peakHeapBytes: 0,
    ready: false,
    site: null,         // site.json: the build's code and parts
    parts: {},          // part name -> "waiting" | "downloading" | "in"
    partsInMs: null,    // when every part was in
    downloadFailures: 0, // times the line was said to be cut
    bytesReceived: 0,   // over the network, by this page's downloads
    waits: [],          // each wait for a part: { scene, parts, from (game time), shownMs, endedMs }
    card: null,         // the card covering the page: "turn", "thanks", "other-tab", "elsewhere" or null
    photos: 0,          // looks saved
    heapBytes() {
      const n = page.ready && Module.rlHeapBytes ? Module.rlHeapBytes() : 0;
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

  // A line of the page's own, kept with the game's (and on the console).
  function pageLog(text) {
    const line = "log page: " + text;
    page.lines.push(line);
    console.warn(line);
  }

  function showMessage(text) {
    page.fatal = text;
    loading.hidden = true;
    canvas.style.display = "none";
    $("message-text").textContent = text;
    $("message-retry").hidden = true;
    $("message").hidden = false;
  }

  // --- settings from the query, checked as the native options are -------------------------
  const query = new URLSearchParams(location.search);
  const trace = query.has("trace"); // the game's trace lines on the console too
  const args = [];
  let dprSetting = null;
  const KNOWN = new Set(["seed", "offline", "banner", "rewarded", "dpr", "trace"]);
  const bad = (name, value, wanted, instead) => pageLog(`${name} '${value}' is not ${wanted}; ${instead}`);
  for (const key of new Set(query.keys())) if (!KNOWN.has(key)) pageLog(`unknown setting '${key}' ignored`);
  if (query.has("seed")) {
    const v = query.get("seed");
    if (/^\d{1,10}$/.test(v) && Number(v) <= 4294967295) args.push("--seed", String(Number(v)));
    else bad("seed", v, "a number from 0 to 4294967295", "a fresh one is drawn");
  }
  if (query.has("offline")) args.push("--offline");
  if (query.has("banner")) {
    const v = query.get("banner");
    if (/^\d{1,4}$/.test(v) && Number(v) <= 1136) args.push("--banner-height", String(Number(v)));
    else bad("banner", v, "a height from 0 to 1136", "the usual one is used");
  }
  if (query.has("rewarded")) {
    const v = query.get("rewarded");
    if (["pay", "fail", "never"].includes(v)) args.push("--rewarded", v);
    else bad("rewarded", v, "pay, fail or never", "pay is used");
  }
  if (query.has("dpr")) {
    const v = query.get("dpr");
    if (/^\d+(\.\d+)?$/.test(v) && Number(v) >= 0.5 && Number(v) <= 4) dprSetting = Number(v);
    else bad("dpr", v, "a pixel ratio from 0.5 to 4", `the screen's, at most ${MAX_DPR}, is used`);
  }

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

  // --- the game pauses while something covers it ------------------------------------------
  const call = (name, ...a) => { if (page.ready && Module[name]) return Module[name](...a); return undefined; };
  const covers = new Set(); // "hidden" (the tab), "turn" (held sideways), "elsewhere" (another tab)
  let shownToGame = true;
  let gameUp = false; // the game's platform is open (its first frame is out)
  function cover(reason, on) {
    if (on) covers.add(reason); else covers.delete(reason);
    const visible = covers.size === 0;
    if (visible !== shownToGame && gameUp) {
      shownToGame = visible;
      call("_rl_web_visible", visible ? 1 : 0);
    }
  }
  function showCard(name, title, text, button, onButton) {
    page.card = name;
    $("card-title").textContent = title;
    $("card-text").textContent = text;
    const b = $("card-button");
    b.hidden = !button;
    b.textContent = button || "";
    b.onclick = onButton || null;
    $("card").hidden = false;
  }
  function hideCard(name) {
    if (page.card !== name) return;
    page.card = null;
    $("card").hidden = true;
  }

  // --- the canvas fills the viewport, sharp up to MAX_DPR ---------------------------------
  const touchDevice = navigator.maxTouchPoints > 0 || window.matchMedia("(pointer: coarse)").matches;
  function pixelRatio() {
    return dprSetting !== null ? dprSetting : Math.min(window.devicePixelRatio || 1, MAX_DPR);
  }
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
    const dpr = pixelRatio();
    canvas.width = Math.max(1, Math.round(w * dpr));
    canvas.height = Math.max(1, Math.round(h * dpr));
    // A phone held sideways gets a card asking to turn it (a desktop window keeps the centred
    // portrait canvas); the game waits under it.
    const sideways = touchDevice && vw > vh;
    if (sideways && !page.card) {
      showCard("turn", "Turn your phone", "Rougeline plays upright: turn your phone to portrait to play on.");
    } else if (!sideways) {
      hideCard("turn");
    }
    cover("turn", sideways);
  }
  layout();
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);

  // --- input ------------------------------------------------------------------------------
  function point(e) {
    const r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  }
  let audioStarted = false;
  function startAudio() {
    if (audioStarted || !Module.rlAudio || !Module.rlAudio.ctx || page.card === "thanks") return;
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
  document.addEventListener("visibilitychange", () => cover("hidden", document.hidden));
  if (document.hidden) covers.add("hidden");
  // The browser can take the GPU back (a driver reset, too many pages): say so rather than freeze
  // on the last picture. The progress is saved; a reload starts drawing again.
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();
    showMessage("The browser stopped Rougeline's graphics. Your progress is saved: reload the page to play on.");
  });

  // --- downloads: kept, resumed, and a cut line said ----------------------------------------
  const filesCache = (typeof caches !== "undefined") ? caches.open(FILES_CACHE).catch(() => null) : Promise.resolve(null);
  let retry = null; // resolves when the player taps Try again
  function lineCut(what, why) {
    if (!retry) {
      page.downloadFailures += 1;
      pageLog(`download of ${what} failed (${why})`);
      let go;
      retry = new Promise((resolve) => { go = resolve; });
      $("message-text").textContent = "Could not download the game. Check the connection.";
      // Over a running game it is a panel at the foot of the page, not a wall.
      $("message").classList.toggle("over-game", page.firstFrameMs !== null);
      const b = $("message-retry");
      b.hidden = false;
      b.onclick = () => {
        $("message").hidden = true;
        retry = null;
        go();
      };
      $("message").hidden = false;
    }
    return retry;
  }
  const progressOf = new Map(); // url -> [received, total] for the first download's bar
  const partProgress = new Map(); // part url -> bytes received, for the downloading badge
  function barProgress() {
    if (page.firstFrameMs !== null) return;
    let got = 0, total = 0;
    for (const [r, t] of progressOf.values()) { got += r; total += t; }
    const pct = total > 0 ? Math.min(100, Math.round(got * 100 / total)) : 0;
    fill.style.width = pct + "%";
    loading.setAttribute("aria-valuenow", String(pct));
    if (total > 0) detail.textContent = "Loading… " + (got / 1048576).toFixed(1) + " / " + (total / 1048576).toFixed(1) + " MB";
  }
  // One file, whole: from the cache when kept, else from the network, resuming a cut download
  // with a range request, kept once complete. `bar`: counted in the loading bar.
  async function download(url, bytes, { bar = false, keep = true, onProgress = null } = {}) {
    const cache = keep ? await filesCache : null;
    if (cache) {
      const kept = await cache.match(url).catch(() => null);
      if (kept) {
        const data = new Uint8Array(await kept.arrayBuffer());
        if (!bytes || data.length === bytes) {
          if (bar) { progressOf.set(url, [data.length, data.length]); barProgress(); }
          return data;
        }
      }
    }
    const chunks = [];
    let received = 0;
    if (bar) { progressOf.set(url, [0, bytes || 1]); barProgress(); }
    for (;;) {
      const controller = new AbortController();
      let stalled = false;
      let timer = setTimeout(() => { stalled = true; controller.abort(); }, STALL_MS);
      const alive = () => { clearTimeout(timer); timer = setTimeout(() => { stalled = true; controller.abort(); }, STALL_MS); };
      try {
        const headers = received > 0 ? { Range: `bytes=${received}-` } : {};
        const response = await fetch(url, { headers, signal: controller.signal, cache: keep ? "default" : "no-cache" });
        const resumedAt = response.status === 206 ? Number((/^bytes (\d+)-/.exec(response.headers.get("Content-Range") || "") || [])[1]) : 0;
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        // The server sent it all again, or another part of it than asked: start over.
        if (response.status === 200 || resumedAt !== received) { chunks.length = 0; received = 0; }
        if (response.status === 206 && resumedAt !== 0 && received === 0) throw new Error("an unasked-for range");
        const reader = response.body.getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          alive();
          chunks.push(value);
          received += value.length;
          page.bytesReceived += value.length;
          if (bar) { progressOf.set(url, [received, bytes || received]); barProgress(); }
          if (onProgress) onProgress(received);
        }
        clearTimeout(timer);
        if (bytes && received !== bytes) throw new Error(`${received} of ${bytes} bytes`);
        break;
      } catch (e) {
        clearTimeout(timer);
        await lineCut(url, stalled ? `nothing received for ${STALL_MS / 1000} s` : e.message || String(e));
      }
    }
    const data = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) { data.set(c, at); at += c.length; }
    if (cache) await cache.put(url, new Response(data, { headers: { "Content-Type": "application/octet-stream" } })).catch(() => {});
    return data;
  }

  // --- the asset pack's parts in the game's file system -------------------------------------
  const partFiles = new Map();  // file name -> part name, for the parts not in yet
  const arrivals = new Map();   // part name -> { promise, resolve }
  let fsReady = false;
  const arrived = []; // parts in before the file system was
  function writePart(part, data) {
    const FS = Module.FS;
    FS.mkdirTree(ASSETS);
    for (const [name, offset, size] of part.files) FS.writeFile(`${ASSETS}/${name}`, data.subarray(offset, offset + size), { canOwn: true });
  }
  function partIn(part, data) {
    if (fsReady) writePart(part, data); else arrived.push([part, data]);
    for (const [name] of part.files) partFiles.delete(name);
    page.parts[part.name] = "in";
    arrivals.get(part.name).resolve();
    if (page.site.parts.every((p) => page.parts[p.name] === "in")) page.partsInMs = performance.now();
    checkWait();
  }
  const whenPart = (name) => (arrivals.get(name) ? arrivals.get(name).promise : Promise.resolve());

  // --- the game waits at a scene change for pictures not in yet ----------------------------
  let wait = null; // { scene, parts, from, shownMs, endedMs }
  function sceneStarted(name, at) {
    const rule = WAITS.find((w) => w.scene === name);
    if (!rule || !page.site) return;
    const missing = rule.parts.filter((p) => page.parts[p] && page.parts[p] !== "in");
    if (!missing.length) return;
    wait = { scene: name, parts: missing, from: at + rule.after, shownMs: null, endedMs: null };
    page.waits.push(wait);
    call("_rl_web_wait_at", wait.from);
  }
  function checkWait() {
    if (!wait) return;
    if (wait.parts.every((p) => page.parts[p] === "in")) {
      call("_rl_web_wait_at", -1);
      if (wait.shownMs !== null) wait.endedMs = performance.now();
      wait = null;
      $("downloading").hidden = true;
      return;
    }
    if (wait.shownMs === null && call("_rl_web_is_waiting")) {
      wait.shownMs = performance.now();
      $("downloading").hidden = false;
    }
  }
  setInterval(() => {
    checkWait();
    if (wait && wait.shownMs !== null) {
      let got = 0, total = 0;
      for (const name of wait.parts) {
        const p = page.site.parts.find((x) => x.name === name);
        total += p.bytes;
        got += page.parts[name] === "in" ? p.bytes : partProgress.get(p.url) || 0;
      }
      $("downloading-text").textContent = `Downloading… ${Math.floor(got * 100 / Math.max(1, total))} %`;
    }
  }, 100);

  // --- one game per browser ---------------------------------------------------------------
  // The game runs only in the tab that holds the lock; another tab shows a card whose Play here
  // asks the holder to stop (its loop ends before it lets go, so no save comes from two games).
  const channel = typeof BroadcastChannel !== "undefined" ? new BroadcastChannel("rougeline") : null;
  const TAKE_OVER = "rougeline-take-over";
  let letGo = null;
  function holdTheGame() {
    if (!navigator.locks) {
      pageLog("this browser cannot tell its tabs apart: another tab may run the game too");
      return Promise.resolve();
    }
    const take = () => new Promise((resolve) => {
      navigator.locks.request("rougeline-game", () => {
        resolve();
        return new Promise((release) => { letGo = release; });
      });
    });
    const takeOver = () => {
      channel.postMessage({ type: "take-over" });
      showCard("other-tab", "Rougeline is open in another tab", "Starting the game here…");
      return take().then(() => hideCard("other-tab"));
    };
    if (sessionStorage.getItem(TAKE_OVER)) {
      sessionStorage.removeItem(TAKE_OVER);
      return takeOver();
    }
    return new Promise((resolve) => {
      navigator.locks.request("rougeline-game", { ifAvailable: true }, (lock) => {
        if (lock) {
          resolve();
          return new Promise((release) => { letGo = release; });
        }
        showCard("other-tab", "Rougeline is open in another tab", "Play it there, or here: the other tab then stops.",
          "Play here", () => takeOver().then(resolve));
        return undefined;
      });
    });
  }
  if (channel) {
    channel.onmessage = (e) => {
      if (!e.data || e.data.type !== "take-over" || !letGo) return;
      // Stop for good, then let go: the other tab's game starts from what this one saved.
      call("_rl_web_stop");
      if (Module.rlAudio && Module.rlAudio.ctx) Module.rlAudio.ctx.suspend().catch(() => {});
      cover("elsewhere", true);
      $("look").hidden = true;
      showCard("elsewhere", "Rougeline is playing in another tab", "This tab has stopped; your progress is kept.",
        "Play here", () => { sessionStorage.setItem(TAKE_OVER, "1"); location.reload(); });
      const release = letGo;
      letGo = null;
      release();
    };
  }

  // --- the end of the game: a card, not a frozen page -------------------------------------
  function gameEnded() {
    if (Module.rlAudio && Module.rlAudio.ctx) Module.rlAudio.ctx.suspend().catch(() => {});
    canvas.style.visibility = "hidden";
    $("look").hidden = true;
    showCard("thanks", "Thanks for playing", "Your progress is saved.", "Play again", () => {
      // From the loading screen again, with the saves kept (and the pack from the cache).
      location.reload();
    });
  }

  // --- the photo of the look ----------------------------------------------------------------
  async function saveLook() {
    const bytes = Module.rlPhoto ? Module.rlPhoto() : null;
    if (!bytes) {
      pageLog("no photo of the look could be made");
      return;
    }
    page.photos += 1;
    const file = new File([bytes], "rougeline-look.png", { type: "image/png" });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      try {
        await navigator.share({ files: [file], title: "My Rougeline look" });
        return;
      } catch (e) {
        if (e && e.name === "AbortError") return; // the player closed the share sheet
      }
    }
    const a = document.createElement("a");
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  $("look").addEventListener("click", (e) => {
    e.preventDefault();
    saveLook();
  });

  // --- the module -------------------------------------------------------------------------
  let startGame;
  const gameMayStart = new Promise((resolve) => { startGame = resolve; });
  window.Module = {
    canvas,
    arguments: args,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    preRun: [() => {
      // The game starts with the first part in and this tab holding the game.
      Module.addRunDependency("rougeline-first-part");
      gameMayStart.then(() => {
        fsReady = true;
        for (const [part, data] of arrived.splice(0)) writePart(part, data);
        Module.removeRunDependency("rougeline-first-part");
      });
    }],
    // The code is downloaded by the page (kept, resumable), not by the module itself.
    instantiateWasm(imports, receive) {
      wasmBytes.then((bytes) => WebAssembly.instantiate(bytes, imports)).then(
        (r) => receive(r.instance, r.module),
        (e) => showMessage("Rougeline could not start its code (" + e.message + "). Reload the page to try again."));
      return {};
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
      if (text.startsWith("scene ")) {
        page.scenes.push(text);
        const m = /^scene (\S+) at (\S+)/.exec(text);
        if (m) {
          if (!(m[1] in page.sceneMs)) page.sceneMs[m[1]] = performance.now();
          $("look").hidden = m[1] !== PLAY_SCENE;
          sceneStarted(m[1], Number(m[2]));
        }
      }
      if (text.startsWith("first-frame")) {
        // What covers the page from the start (a phone held sideways) holds the game from here.
        gameUp = true;
        if (covers.size) { shownToGame = false; call("_rl_web_visible", 0); }
        page.firstFrameMs = performance.now();
        page.heapBytes();
        loading.hidden = true;
      }
      if (text === "stopped") gameEnded();
      if (trace) console.log(text);
    },
    rlPageFatal(text) { showMessage(text); },
    // A picture or sound of a part still on its way (the music waits for it).
    rlAssetPending(file) { return partFiles.has(file); },
    rlWhenAsset(path) {
      const name = path.startsWith(ASSETS + "/") ? path.slice(ASSETS.length + 1) : path;
      return partFiles.has(name) ? whenPart(partFiles.get(name)) : null;
    },
    onAbort(what) { showMessage("Rougeline stopped with an error (" + what + "). Reload the page to play again."); },
  };
  setInterval(() => page.heapBytes(), 250);

  let wasmBytes;
  async function start() {
    // What the build is made of: never from the HTTP cache (a new build shows at once), from the
    // service worker's copy when offline.
    let site;
    for (;;) {
      try {
        const response = await fetch("site.json", { cache: "no-cache" });
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        site = await response.json();
        break;
      } catch (e) {
        await lineCut("site.json", e.message || String(e));
      }
    }
    page.site = site;
    for (const part of site.parts) {
      page.parts[part.name] = "waiting";
      let resolve;
      arrivals.set(part.name, { promise: new Promise((r) => { resolve = r; }), resolve });
      for (const [name] of part.files) partFiles.set(name, part.name);
    }
    const [first, ...rest] = site.parts;
    // The first download: the code and the first part, at once.
    wasmBytes = download(site.code.wasm, site.code.wasmBytes, { bar: true });
    const script = download(site.code.js, site.code.jsBytes, { bar: true });
    page.parts[first.name] = "downloading";
    const firstPart = download(first.url, first.bytes, { bar: true }).then((data) => partIn(first, data));
    const tab = holdTheGame();
    Promise.all([firstPart, tab]).then(() => startGame());
    // The module's script runs from the downloaded bytes.
    const code = await script;
    const s = document.createElement("script");
    s.src = URL.createObjectURL(new Blob([code], { type: "text/javascript" }));
    s.onerror = () => showMessage("Rougeline's code could not be run. Reload the page to try again.");
    document.body.appendChild(s);
    await Promise.all([wasmBytes, firstPart]);
    page.loadedMs = performance.now();
    // The rest, one after another in the order the scenes need them.
    for (const part of rest) {
      page.parts[part.name] = "downloading";
      partIn(part, await download(part.url, part.bytes, { onProgress: (n) => partProgress.set(part.url, n) }));
    }
  }
  start();

  // The service worker keeps the game for offline play; a page without one plays on regardless.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch((e) => pageLog(`offline play is not available (${e.message})`));
  }
})();
