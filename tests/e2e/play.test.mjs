// The browser build played end to end in Debian's Chromium on a 390 x 844 touch phone page: from
// the loading screen through the level selection, mode selection and versus intro into the play
// scene with real touch events, dressing one item there; a reload keeps the progress (no second
// first-run seeding); the canvas matches a headless run of the same seed and input at the same
// game times. Prints the code's download size, the first frame's time, the peak WebAssembly heap
// and the pixel differences. Also: the loading bar, the WebGL message, a full and a blocked
// localStorage, the back button, Escape, the mouse, sound starting on the first tap, the page's
// online state and a lost WebGL context.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { PNG } from "pngjs";
import {
  PHONE, STEP, program, launchBrowser, startServer, phonePage, firstFrame, sceneStart, gameTime,
  holdAt, resume, traceLines, designToPage, pictureAt, tapAt, canvasAt, inputsToScript, until,
} from "./support.mjs";

const SEED = 20261224;
// Budgets the page must keep.
const CODE_BUDGET_BYTES = 500 * 1024; // the game's script and wasm and the page's script, as sent (gzip)
const FIRST_FRAME_BUDGET_MS = 1000; // printed against, not asserted (a timing)
const HEAP_BUDGET_BYTES = 128 * 1024 * 1024;
// Mean difference per colour channel (0..255) between the page's canvas and the headless picture
// of the same moment. Measured well under 1 (the two GL stacks round a little differently); a
// layout shifted by a few percent of the screen, or another moment, scores far above it.
const MATCH_LIMIT = 2.5;

let server, browser, work;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  work = mkdtempSync(path.join(os.tmpdir(), "rougeline-e2e-"));
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  if (work) rmSync(work, { recursive: true, force: true });
});

function decode(bytes) {
  return PNG.sync.read(bytes);
}

// Mean absolute difference per RGB channel; `shiftY` moves b down by that many rows first.
function meanDifference(a, b, shiftY = 0) {
  assert.equal(a.width, b.width, "picture widths");
  assert.equal(a.height, b.height, "picture heights");
  let sum = 0;
  for (let y = 0; y < a.height; ++y) {
    const by = Math.min(b.height - 1, Math.max(0, y - shiftY));
    for (let x = 0; x < a.width; ++x) {
      const i = (y * a.width + x) * 4, j = (by * b.width + x) * 4;
      sum += Math.abs(a.data[i] - b.data[j]) + Math.abs(a.data[i + 1] - b.data[j + 1]) + Math.abs(a.data[i + 2] - b.data[j + 2]);
    }
  }
  return sum / (a.width * a.height * 3);
}

const mb = (n) => (n / 1048576).toFixed(1) + " MB";
const kb = (n) => (n / 1024).toFixed(1) + " KB";

test("a phone plays from the loading screen into the play scene, dresses an item, keeps its progress and matches headless", async () => {
  // Counts the page's calls to start sound (the browser here may allow sound without a tap, as
  // phones do not: what matters is that the page starts it on the first tap).
  const { page, errors } = await phonePage(browser, {
    init: () => {
      window.audioResumes = 0;
      const resumeAudio = AudioContext.prototype.resume;
      AudioContext.prototype.resume = function () {
        window.audioResumes += 1;
        return resumeAudio.call(this);
      };
    },
  });
  // Sizes as sent are read afterwards, so that asking for them does not slow the start-up.
  const finished = [];
  page.on("requestfinished", (request) => finished.push(request));
  const sizesOf = async (requests) => {
    const sizes = new Map();
    for (const request of requests) {
      const name = new URL(request.url()).pathname.slice(1);
      const s = await request.sizes().catch(() => null);
      if (s) sizes.set(name, (sizes.get(name) || 0) + s.responseBodySize);
    }
    return sizes;
  };

  await page.goto(`${server.url}?seed=${SEED}`);
  const firstFrameMs = await firstFrame(page);
  const shots = [];
  const shot = async (name, at) => shots.push({ name, ...(await canvasAt(page, at)) });

  // Loading screen, then the level selection; Play; the mode selection; Start; the versus intro;
  // the play scene. Taps land at fixed game times (the game is held while the finger taps).
  assert.equal(await sceneStart(page, "Loading_Screen"), 0);
  await shot("loading screen", 3);
  const resumesBeforeTap = await page.evaluate(() => window.audioResumes);
  const level = await sceneStart(page, "LevelScreen");
  // The level selection opens under a full-screen overlay ad: a tap closes it once its countdown
  // has run (the ad takes that tap; the game never sees it), then Play.
  await shot("level selection under its overlay ad", level + 1.5);
  await tapAt(page, level + 3.5, { x: 320, y: 560 });
  // Taps go where the scene shows the button's picture (held at the tap's moment).
  await holdAt(page, level + 4.5);
  await tapAt(page, level + 4.5, await pictureAt(page, "LS_Button_Frame_*"));
  const modes = await sceneStart(page, "Categories_Selection");
  const audio = await page.evaluate(() => ({ state: Module.rlAudio.ctx.state, music: Module.rlAudio.musicGain.gain.value,
    resumes: window.audioResumes, playing: !!Module.rlAudio.music }));
  await shot("mode selection", modes + 4);
  // Start shows once the carousel has stopped (about 9.5 s in).
  await holdAt(page, modes + 11);
  await tapAt(page, modes + 11, await pictureAt(page, "LS_Button_Frame_*"));
  const versus = await sceneStart(page, "Avtar_VS_Screen");
  await shot("versus intro", versus + 2.5);
  const play = await sceneStart(page, "Makeup_Dressup_View");
  assert.ok(Math.abs(play - versus - 5) < 0.1, `the versus intro lasts 5 s (${play - versus})`);
  await shot("play scene", play + 3);
  // The guided first game: the hand points at the first dress-up category (tops); its strip
  // slides in, and the second item on it goes on the model.
  await holdAt(page, play + 4);
  await tapAt(page, play + 4, await pictureAt(page, "MV_D_1.png"));
  await holdAt(page, play + 7.5);
  await tapAt(page, play + 7.5, await pictureAt(page, "MV_Bottom_Box.png", 1));
  await shot("play scene, one item dressed", play + 9);
  const sparkles = (await traceLines(page)).filter((l) => /^sound Sparkle_\d\.mp3 at /.test(l)).map((l) => Number(l.split(" at ")[1]));
  assert.ok(sparkles.some((at) => at > play + 7.5 && at < play + 9), `the item lands on the model with its sparkle: ${sparkles}`);
  const inputs = await page.evaluate(() => window.rougeline.inputs.slice());
  const heapFirstVisit = await page.evaluate(() => (window.rougeline.heapBytes(), window.rougeline.peakHeapBytes));

  // Sound: the audio context starts with the first tap, as browsers require; menu music at 0.17.
  assert.equal(resumesBeforeTap, 0, "no sound start before a tap");
  assert.ok(audio.resumes >= 1, "the first tap starts sound");
  assert.equal(audio.state, "running");
  assert.ok(audio.playing, "the menu music plays");
  assert.ok(Math.abs(audio.music - 0.17) < 1e-3, `menu music volume ${audio.music}`);

  // Saved progress: a reload finds it all and seeds nothing again.
  const saved = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage).filter((k) => k.startsWith("rougeline/")).map((k) => [k, localStorage.getItem(k)])));
  assert.equal(saved["rougeline/First_Time"], "b:1");
  assert.equal(saved["rougeline/Unlock_Seeded"], "b:1");
  const savedCount = Object.keys(saved).length;
  assert.ok(savedCount > 100, `the first run saved its keys (${savedCount})`);
  await page.evaluate(() => {
    // Counts the game's writes after the reload (set before the page's own script runs).
    sessionStorage.setItem("rougeline-count-writes", "1");
  });
  await page.context().addInitScript(() => {
    if (!sessionStorage.getItem("rougeline-count-writes")) return;
    window.storageWrites = [];
    const set = Storage.prototype.setItem;
    Storage.prototype.setItem = function (k, v) {
      if (this === window.localStorage) window.storageWrites.push(k);
      return set.call(this, k, v);
    };
  });
  const packRequestsBefore = server.requests.filter((l) => l.startsWith("GET /pack/")).length;
  const firstVisit = await sizesOf(finished);
  const firstVisitRequests = server.requests.slice();
  await page.reload();
  await firstFrame(page);
  await holdAt(page, 3);
  const after = await page.evaluate(() => ({
    writes: window.storageWrites,
    saved: Object.fromEntries(Object.keys(localStorage).filter((k) => k.startsWith("rougeline/")).map((k) => [k, localStorage.getItem(k)])),
    lines: window.rougeline.lines.slice(),
  }));
  await resume(page);
  assert.ok(Array.isArray(after.writes), "the write counter ran");
  assert.deepEqual(after.writes.filter((k) => /First_Time|Unlock_Seeded|_unlock/.test(k)), [], "no first-run seeding after the reload");
  for (const [k, v] of Object.entries(saved)) assert.equal(after.saved[k], v, `${k} kept over the reload`);
  assert.equal(after.lines.filter((l) => l.includes("KeyValueStore")).length, 0, after.lines.join("\n"));
  // The asset pack's parts came from the page's cache: the server was not asked for them.
  const packAnswers = server.requests.filter((l) => l.startsWith("GET /pack/")).slice(packRequestsBefore);
  assert.deepEqual(packAnswers, [], "asset pack parts asked for again on reload");
  const peakHeap = Math.max(heapFirstVisit, await page.evaluate(() => (window.rougeline.heapBytes(), window.rougeline.peakHeapBytes)));
  assert.deepEqual(errors, [], "no page errors");
  // Done with it: its game would otherwise keep drawing while the next visits are timed.
  await page.context().close();

  // The same seed and input, headless, with pictures at the same game times.
  const script = inputsToScript(inputs);
  assert.equal(script.split("\n").filter(Boolean).length, 4, `four taps reached the game:\n${script}`);
  const scriptFile = path.join(work, "input.txt");
  writeFileSync(scriptFile, script);
  const args = ["--headless", "--seed", String(SEED), "--script", scriptFile, "--size", `${PHONE.width * PHONE.dpr}x${PHONE.height * PHONE.dpr}`,
    "--data", path.join(work, "data"), "--seconds", String(Math.max(...shots.map((s) => s.time)) + 0.1)];
  shots.forEach((s, i) => args.push("--screenshot-at", `${s.time.toFixed(6)}:${path.join(work, `headless-${i}.png`)}`));
  await promisify(execFile)(program, args, { timeout: 120000 });
  const pairs = shots.map((s, i) => ({ ...s, web: decode(s.png), headless: decode(readFileSync(path.join(work, `headless-${i}.png`))) }));
  if (process.env.ROUGELINE_E2E_SHOTS) {
    // Keep the pictures to look at: <dir>/<n>-web.png and <n>-headless.png.
    pairs.forEach((p, i) => {
      writeFileSync(path.join(process.env.ROUGELINE_E2E_SHOTS, `${i}-web.png`), p.png);
      writeFileSync(path.join(process.env.ROUGELINE_E2E_SHOTS, `${i}-headless.png`), readFileSync(path.join(work, `headless-${i}.png`)));
    });
  }
  const diffs = pairs.map((p) => meanDifference(p.web, p.headless));
  // What a wrong layout or a wrong moment scores: the same pictures 2% of the screen lower, and
  // each picture against the next moment's.
  const shift = Math.round(PHONE.height * PHONE.dpr * 0.02);
  const shifted = pairs.map((p) => meanDifference(p.web, p.headless, shift));
  const wrongMoment = pairs.slice(1).map((p, i) => meanDifference(p.web, pairs[i].headless));

  // Two more first visits (fresh browser contexts, nothing cached): the start-up is reported as the
  // best of three. It is printed against its budget, not asserted: tests judge behaviour, and a
  // machine busy with other work would decide a timing (bench/ is where speed is judged).
  const firstFrames = [firstFrameMs];
  for (let i = 0; i < 2; ++i) {
    const visit = await phonePage(browser);
    await visit.page.goto(server.url);
    firstFrames.push(await firstFrame(visit.page));
    await visit.context.close();
  }
  const bestFirstFrame = Math.min(...firstFrames);

  const sizeOf = (re) => [...firstVisit].filter(([name]) => re.test(name)).reduce((n, [, size]) => n + size, 0);
  const codeBytes = sizeOf(/^(rougeline-[0-9a-f]+\.(js|wasm)|page-[0-9a-f]+\.js)$/);
  const packBytes = sizeOf(/^pack\//);
  // Each file of the code and the pack once (the service worker does not fetch them again).
  const fetched = firstVisitRequests.map((l) => l.split(" ")[1].slice(1)).filter((f) => /^(rougeline-|pack\/)/.test(f));
  assert.ok(fetched.length >= 4, fetched.join(", "));
  assert.equal(new Set(fetched).size, fetched.length, `downloaded once each: ${fetched.join(", ")}`);
  console.log(`download of the code (the game's script and wasm and page.js, gzip): ${kb(codeBytes)} (budget ${kb(CODE_BUDGET_BYTES)})`);
  console.log(`asset pack: ${mb(packBytes)} in ${fetched.filter((f) => f.startsWith("pack/")).length} parts, separate; ` +
    `downloads of it on reload: ${packAnswers.length ? packAnswers.join(", ") : "none (kept)"}`);
  const load = os.loadavg()[0].toFixed(1);
  console.log(`first frame: ${bestFirstFrame.toFixed(0)} ms after the page started loading, best of three first visits ` +
    `(${firstFrames.map((t) => t.toFixed(0)).join(", ")} ms): ${bestFirstFrame < FIRST_FRAME_BUDGET_MS ? "within" : "OVER"} ` +
    `the ${FIRST_FRAME_BUDGET_MS} ms budget (machine load ${load} on ${os.cpus().length} cores)`);
  console.log(`peak WebAssembly heap: ${mb(peakHeap)} (budget ${mb(HEAP_BUDGET_BYTES)})`);
  pairs.forEach((p, i) => console.log(`mean pixel difference vs headless at ${p.time.toFixed(2)} s (${p.name}): ${diffs[i].toFixed(3)} ` +
    `(limit ${MATCH_LIMIT}; shifted ${shift} px: ${shifted[i].toFixed(2)}${i > 0 ? `; previous moment's picture: ${wrongMoment[i - 1].toFixed(2)}` : ""})`));

  assert.ok(codeBytes > 0 && codeBytes <= CODE_BUDGET_BYTES, `code download ${codeBytes} bytes`);
  assert.ok(packBytes > 1e6, "the asset pack is its own download");
  assert.ok(firstFrames.every((t) => t > 0), "each visit showed a first frame");
  assert.ok(peakHeap > 0 && peakHeap <= HEAP_BUDGET_BYTES, `peak heap ${peakHeap}`);
  pairs.forEach((p, i) => {
    assert.ok(diffs[i] <= MATCH_LIMIT, `${p.name}: the page differs from headless by ${diffs[i]}`);
    assert.ok(shifted[i] > MATCH_LIMIT, `${p.name}: a shifted layout would pass (${shifted[i]})`);
  });
  wrongMoment.forEach((d, i) => assert.ok(d > MATCH_LIMIT, `${pairs[i + 1].name}: the previous moment would pass (${d})`));
});

test("without WebGL the page says so instead of staying blank", async () => {
  const { context, page } = await phonePage(browser, {
    init: () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    },
  });
  await page.goto(server.url);
  const message = page.locator("#message");
  await message.waitFor({ state: "visible", timeout: 10000 });
  assert.match(await message.innerText(), /needs WebGL/);
  assert.equal(await page.locator("#canvas").isVisible(), false);
  await context.close();
});

test("a loading bar fills while the asset pack downloads; the page does not zoom, scroll or open a menu", async () => {
  const { context, page } = await phonePage(browser);
  // A slower line than localhost (8 MB/s), so the download takes a couple of seconds.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 20, downloadThroughput: 8 * 1048576, uploadThroughput: -1 });
  await page.goto(server.url);
  const seen = new Set();
  let shownBeforeFirstFrame = false;
  for (;;) {
    const state = await page.evaluate(() => ({ shown: !document.getElementById("loading").hidden,
      value: Number(document.getElementById("loading").getAttribute("aria-valuenow")),
      first: !!(window.rougeline && window.rougeline.firstFrameMs) }));
    if (state.first) break;
    if (state.shown) {
      shownBeforeFirstFrame = true;
      seen.add(state.value);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.ok(shownBeforeFirstFrame, "the bar shows until the first frame");
  assert.ok([...seen].some((v) => v > 0 && v < 100), `the bar moves: ${[...seen].sort((a, b) => a - b).join(", ")}`);
  assert.equal(await page.locator("#loading").isVisible(), false, "and goes with the first frame");

  // The page stays put under the finger: a double tap does not zoom, a swipe does not scroll, and
  // a long press brings no context menu.
  const p = designToPage({ x: 320, y: 560 });
  await page.touchscreen.tap(p.x, p.y);
  await page.touchscreen.tap(p.x, p.y);
  const cdpTouch = (type, y) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x: p.x, y }] });
  await cdpTouch("touchStart", p.y);
  for (let y = p.y; y > p.y - 300; y -= 30) await cdpTouch("touchMove", y);
  await cdpTouch("touchEnd", 0);
  const still = await page.evaluate(() => {
    const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    document.getElementById("canvas").dispatchEvent(menu);
    return { scale: window.visualViewport.scale, scrollY: window.scrollY, menu: menu.defaultPrevented,
      touchAction: getComputedStyle(document.getElementById("canvas")).touchAction };
  });
  assert.deepEqual(still, { scale: 1, scrollY: 0, menu: true, touchAction: "none" });
  await context.close();
});

// Both run at once: each plays to the level selection.
test("a full or blocked localStorage gives one log line and the game plays on in memory", async () => {
  const cases = [
    { name: "full", line: "saving to the browser's storage failed",
      init: () => { Storage.prototype.setItem = function () { throw new DOMException("the quota has been exceeded", "QuotaExceededError"); }; } },
    { name: "blocked", line: "storage is unavailable",
      init: () => { Object.defineProperty(window, "localStorage", { get() { throw new DOMException("access denied", "SecurityError"); } }); } },
  ];
  await Promise.all(cases.map(async (c) => {
    const { context, page, errors } = await phonePage(browser, { init: c.init });
    await page.goto(server.url);
    await sceneStart(page, "LevelScreen");
    const store = (await traceLines(page)).filter((l) => l.includes("KeyValueStore"));
    assert.equal(store.length, 1, `${c.name}: ${store.join("\n")}`);
    assert.ok(store[0].includes(c.line), `${c.name}: ${store[0]}`);
    assert.deepEqual(errors, [], c.name);
    await context.close();
  }));
});

test("back button, Escape, the mouse and the page's online state reach the game; a lost context is said", async () => {
  const { context, page } = await phonePage(browser, { touch: false });
  await page.goto(server.url);
  await firstFrame(page);
  const url = page.url();

  // The mouse is a touch too (here on the loading screen's empty middle), and it starts sound.
  await holdAt(page, 1);
  const p = designToPage({ x: 320, y: 560 });
  await page.mouse.click(p.x, p.y);
  await resume(page);
  await until(page, () => window.rougeline.inputs.some((l) => l.includes(" ended ")), null, { what: "the mouse's touch" });
  const touch = (await page.evaluate(() => window.rougeline.inputs.slice())).map((l) => l.split(" "));
  assert.deepEqual(touch.map((w) => w[2]), ["began", "ended"]);
  // Mouse events carry whole CSS pixels: about 1.3 design units here.
  assert.ok(Math.abs(Number(touch[0][4]) - 320) < 2 && Math.abs(Number(touch[0][5]) - 560) < 2, touch[0].join(" "));
  assert.ok(Math.abs(Number(touch[1][1]) - Number(touch[0][1]) - STEP) < 1e-4, "the release comes one frame later");
  assert.equal(await page.evaluate(() => Module.rlAudio.ctx.state), "running");

  // On the level selection the overlay hears the back key: the browser's back, then Escape.
  const level = await sceneStart(page, "LevelScreen");
  // It opens under a full-screen overlay ad, which the first back closes once its countdown has
  // run (as on a phone).
  await until(page, (t) => window.rougeline.gameTime() > t, level + 3.5, { what: "the ad's countdown" });
  const backs = () => page.evaluate(() => window.rougeline.lines.filter((l) => l === "log Key with keycode 6 released").length);
  await page.goBack();
  assert.equal(page.url(), url, "back stays on the page");
  const t0 = await gameTime(page);
  await until(page, (t) => window.rougeline.gameTime() > t + 0.2, t0, { what: "time to pass" });
  assert.equal(await backs(), 0, "the ad took the first back");
  await page.keyboard.press("Escape");
  await until(page, () => window.rougeline.lines.some((l) => l === "log Key with keycode 6 released"), null, { what: "Escape" });
  // The overlay hears one key per 2 s.
  const t1 = await gameTime(page);
  await until(page, (t) => window.rougeline.gameTime() > t + 2.2, t1, { what: "the overlay's key wait" });
  await page.goBack();
  await until(page, () => window.rougeline.lines.filter((l) => l === "log Key with keycode 6 released").length >= 2, null, { what: "back" });
  assert.equal(page.url(), url, "back stays on the page");
  assert.deepEqual((await page.evaluate(() => window.rougeline.inputs.slice())).filter((l) => l.includes(" key-")).map((l) => l.split(" ").slice(2).join(" ")),
    ["key-pressed 6", "key-released 6", "key-pressed 6", "key-released 6"], "Escape and back each press and release the back key");

  // Offline: the simulated connectivity follows the page.
  await context.setOffline(true);
  await until(page, () => window.rougeline.lines.some((l) => l === "log is connected: 0"), null, { what: "offline" });
  await context.setOffline(false);
  const back = await gameTime(page);
  await until(page, (t) => window.rougeline.gameTime() > t + 0.5, back, { what: "time to pass" });
  const last = (await traceLines(page)).filter((l) => l.startsWith("log is connected")).pop();
  assert.equal(last, "log is connected: 1");

  // The browser takes the graphics back: the page says so instead of freezing.
  await page.evaluate(() => document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context").loseContext());
  await page.locator("#message").waitFor({ state: "visible", timeout: 10000 });
  assert.match(await page.locator("#message").innerText(), /reload the page/);
  await context.close();
});
