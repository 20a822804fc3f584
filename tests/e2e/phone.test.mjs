// The browser build as phone players get it: on a fast-3G-like line the game starts from a small
// first download and streams the rest, waiting with a badge at a scene change whose pictures are
// not in; a cut line is said and Try again resumes; a reload offline after one visit plays; YES
// in the exit popup ends to a card whose Play again starts over with the saves kept; a phone held
// sideways gets a card and the game waits; the canvas is at most 2 device pixels per CSS pixel;
// a second tab shows a card and Play here takes the game over; the look button gives the photo of
// the look as a PNG (the same picture as --photo-at); bad page settings are said in one line.
// Prints the level selection's time after the navigation on the fast-3G line and the site's size.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { cpSync, mkdtempSync, writeFileSync, readFileSync, readdirSync, statSync, rmSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { promisify } from "node:util";
import { PNG } from "pngjs";
import {
  PHONE, program, repo, site, launchBrowser, startServer, phonePage, firstFrame, sceneStart, gameTime,
  holdAt, resume, traceLines, pictureAt, tapAt, inputsToScript, until, startLine,
} from "./support.mjs";

// A fast-3G-like line: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
const FAST_3G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const CODE_BUDGET_BYTES = 500 * 1024; // the game's script and wasm and the page's script, gzip
const SITE_BUDGET_BYTES = 8 * 1048576; // everything the page can download, as sent
const LEVEL_BUDGET_MS = 20000; // printed against, not asserted (a timing)

let server, browser, work;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  work = mkdtempSync(path.join(os.tmpdir(), "rougeline-phone-"));
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  if (work) rmSync(work, { recursive: true, force: true });
});

const mb = (n) => (n / 1048576).toFixed(2) + " MB";
const kb = (n) => (n / 1024).toFixed(1) + " KB";

async function setLine(context, page, conditions) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", conditions);
  return cdp;
}

// Every file of the site as the server sends it to a browser that takes gzip.
async function siteAsSent() {
  const files = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const full = path.join(dir, name);
      if (statSync(full).isDirectory()) walk(full);
      else files.push(path.relative(site, full));
    }
  };
  walk(site);
  let total = 0;
  for (const f of files) {
    total += await new Promise((resolve, reject) => {
      http.get(`${server.url}${f === "index.html" ? "" : f}`, { headers: { "Accept-Encoding": "gzip" } }, (res) => {
        let n = 0;
        res.on("data", (c) => { n += c.length; });
        res.on("end", () => resolve(n));
      }).on("error", reject);
    });
  }
  return { files, total };
}

const missingPictures = (lines) => lines.filter((l) => /Texture: cannot (find|read)/.test(l));

// From the level selection (under its overlay ad) into the mode selection.
async function toModes(page) {
  const level = await sceneStart(page, "LevelScreen");
  await tapAt(page, level + 3.5, { x: 320, y: 560 });
  await holdAt(page, level + 4.5);
  await tapAt(page, level + 4.5, await pictureAt(page, "LS_Button_Frame_*"));
  return sceneStart(page, "Categories_Selection");
}
// From the mode selection into the versus intro.
async function toVersus(page, modes) {
  await holdAt(page, modes + 11);
  await tapAt(page, modes + 11, await pictureAt(page, "LS_Button_Frame_*"));
  return sceneStart(page, "Avtar_VS_Screen");
}

test("on a fast-3G line the game starts from a small first download and waits with a badge for pictures still on their way", async () => {
  const line = await startLine(server.url);
  const { context, page, errors } = await phonePage(browser, { serviceWorkers: "block" });
  const finished = [];
  page.on("requestfinished", (r) => finished.push(r));
  await setLine(context, page, FAST_3G);
  // The play scene's part trickles in, so that it cannot be in when the versus intro ends: the
  // game waits for it there, with the badge.
  line.slow(/\/pack\/play-/, 20000);
  await page.goto(`${line.url}?seed=7`);
  const firstFrameMs = await firstFrame(page);
  await sceneStart(page, "LevelScreen", 120000);
  const levelMs = await page.evaluate(() => window.rougeline.sceneMs.LevelScreen);
  const early = await page.evaluate(() => ({ ...window.rougeline.parts }));
  const versus = await toVersus(page, await toModes(page));
  await until(page, () => window.rougeline.waits.find((w) => w.scene === "Avtar_VS_Screen" && w.shownMs !== null),
    null, { timeout: 60000, what: "the wait for the play scene's pictures" });
  assert.ok(await page.locator("#downloading").isVisible(), "the badge shows");
  assert.match(await page.locator("#downloading").innerText(), /Downloading… \d+ %/);
  const heldAt = await gameTime(page);
  await new Promise((r) => setTimeout(r, 1500));
  assert.equal(await gameTime(page), heldAt, "the game waits");
  assert.ok(Math.abs(heldAt - (versus + 4.5)) < 0.05, `it waits at the scene change (${heldAt}, intro at ${versus})`);
  assert.deepEqual(await page.evaluate(() => window.rougeline.scenes.filter((l) => l.startsWith("scene Makeup_Dressup_View"))), []);
  line.release();
  const play = await sceneStart(page, "Makeup_Dressup_View", 120000);
  await until(page, (t) => window.rougeline.gameTime() > t + 2, play, { what: "the play scene to run" });
  assert.equal(await page.locator("#downloading").isVisible(), false, "the badge goes");
  const state = await page.evaluate(() => ({ waits: window.rougeline.waits, parts: window.rougeline.parts, lines: window.rougeline.lines.slice() }));
  assert.deepEqual(missingPictures(state.lines), [], "no scene shows a missing picture");
  assert.ok(state.waits.every((w) => w.shownMs === null || w.endedMs !== null), JSON.stringify(state.waits));
  assert.ok(Object.values(state.parts).every((p) => p === "in"), JSON.stringify(state.parts));
  // The game started before the rest of the pack was in.
  assert.notEqual(early.play, "in", `parts at the level selection: ${JSON.stringify(early)}`);

  // Every file of the pack is in exactly one part, where its bytes are.
  const index = JSON.parse(readFileSync(path.join(site, "site.json"), "utf8"));
  const packDir = path.join(repo, "build/release/assets");
  const inParts = index.parts.flatMap((p) => p.files.map(([name]) => name)).sort();
  assert.deepEqual(inParts, readdirSync(packDir).filter((f) => !f.startsWith(".") && f !== "MANIFEST.txt").sort());
  for (const p of index.parts) {
    const blob = readFileSync(path.join(site, p.url));
    assert.equal(blob.length, p.bytes, p.url);
    for (const [name, offset, size] of p.files.filter((_, i) => i % 25 === 0))
      assert.ok(blob.subarray(offset, offset + size).equals(readFileSync(path.join(packDir, name))), `${name} in ${p.url}`);
  }

  const sizes = new Map();
  for (const r of finished) {
    const s = await r.sizes().catch(() => null);
    if (s) sizes.set(new URL(r.url()).pathname.slice(1), s.responseBodySize);
  }
  const codeBytes = [...sizes].filter(([f]) => /^(rougeline-[0-9a-f]+\.(js|wasm)|page-[0-9a-f]+\.js)$/.test(f)).reduce((n, [, s]) => n + s, 0);
  const { files, total } = await siteAsSent();
  console.log(`fast-3G line (1.6 Mbit/s, 150 ms): first frame ${(firstFrameMs / 1000).toFixed(1)} s, level selection ` +
    `${(levelMs / 1000).toFixed(1)} s after the navigation (budget ${LEVEL_BUDGET_MS / 1000} s: ` +
    `${levelMs <= LEVEL_BUDGET_MS ? "within" : "OVER"}; the loading screen itself takes 11 s)`);
  console.log(`code download (gzip): ${kb(codeBytes)} (budget ${kb(CODE_BUDGET_BYTES)}); the whole site as sent: ` +
    `${mb(total)} in ${files.length} files (budget ${mb(SITE_BUDGET_BYTES)})`);
  assert.ok(codeBytes > 0 && codeBytes <= CODE_BUDGET_BYTES, `code ${codeBytes}`);
  assert.ok(total <= SITE_BUDGET_BYTES, `site ${total}`);
  assert.deepEqual(errors, []);
  await context.close();
  await line.stop();
});

test("a line cut during the download is said, and Try again resumes it and starts the game", async () => {
  const line = await startLine(server.url);
  const { context, page, errors } = await phonePage(browser, { serviceWorkers: "block" });
  // Paced by the line itself (a browser's emulated line would have the bytes already).
  line.slow(/./, FAST_3G.downloadThroughput);
  await page.goto(line.url);
  await until(page, () => window.rougeline && window.rougeline.bytesReceived > 200000, null, { what: "part of the download" });
  line.cut();
  const message = page.locator("#message");
  await message.waitFor({ state: "visible", timeout: 30000 });
  assert.match(await message.innerText(), /Could not download the game\. Check the connection\./);
  const cutAt = await page.evaluate(() => ({ frame: window.rougeline.firstFrameMs, got: window.rougeline.bytesReceived }));
  assert.equal(cutAt.frame, null, "no game yet");
  // Still cut: Try again says it again.
  await page.locator("#message-retry").click();
  await until(page, () => window.rougeline.downloadFailures >= 2, null, { what: "the second failure" });
  await message.waitFor({ state: "visible" });
  line.restore();
  line.release();
  await page.locator("#message-retry").click();
  await firstFrame(page);
  await sceneStart(page, "LevelScreen");
  assert.equal(await message.isVisible(), false);
  // Resumed, not started over: what was in stays, the rest of the pack's part comes as a range.
  assert.ok(line.requests.some((l) => /^GET \/pack\/\S+ 206$/.test(l)), `a range request resumed a download:\n${line.requests.join("\n")}`);
  assert.deepEqual(missingPictures(await traceLines(page)), []);
  assert.deepEqual(errors, []);
  await context.close();
  await line.stop();
});

test("a download that stalls is said too, and Try again starts it again", async () => {
  const line = await startLine(server.url);
  const { context, page, errors } = await phonePage(browser, { serviceWorkers: "block" });
  // The loading screen's part starts and then nothing more comes.
  line.slow(/\/pack\/boot-/, 0);
  await page.goto(line.url);
  const message = page.locator("#message");
  await message.waitFor({ state: "visible", timeout: 30000 });
  assert.match(await message.innerText(), /Could not download the game\. Check the connection\./);
  assert.ok((await traceLines(page)).some((l) => /^log page: download of pack\/boot-\S+ failed \(nothing received for \d+ s\)$/.test(l)));
  line.release();
  await page.locator("#message-retry").click();
  await sceneStart(page, "LevelScreen");
  assert.deepEqual(errors, []);
  await context.close();
  await line.stop();
});

test("after one visit the game starts offline", async () => {
  const { context, page, errors } = await phonePage(browser);
  await page.goto(server.url);
  await firstFrame(page);
  await until(page, () => window.rougeline.partsInMs !== null, null, { what: "every part" });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await until(page, () => !!navigator.serviceWorker.controller, null, { what: "the service worker" });
  await context.setOffline(true);
  const before = server.requests.length;
  await page.reload();
  await firstFrame(page);
  await sceneStart(page, "LevelScreen");
  // Nothing the page asks for reaches the server (the browser's own check for a newer worker
  // script may slip past the emulated offline state, and is no part of the start).
  assert.deepEqual(server.requests.slice(before).filter((l) => !l.startsWith("GET /sw.js ")), [], "nothing reached the server");
  assert.deepEqual(missingPictures(await traceLines(page)), []);
  assert.deepEqual(errors, []);
  await context.close();
});

test("a new build replaces the kept one on the next online visit, keeping the parts it shares", async () => {
  // Two builds of the same site that differ in the page's script only, laid out by site.py in
  // one folder as a deployment would.
  const folder = path.join(work, "site"), webA = path.join(work, "web-a"), webB = path.join(work, "web-b");
  for (const [dir, extra] of [[webA, ""], [webB, "\n// the next build\n"]]) {
    cpSync(path.join(repo, "web"), dir, { recursive: true });
    writeFileSync(path.join(dir, "page.js"), readFileSync(path.join(repo, "web/page.js"), "utf8") + extra);
  }
  const layOut = (web) => promisify(execFile)("python3", [path.join(repo, "web/site.py"), "--code", path.join(site, "../code"),
    "--assets", path.join(repo, "build/release/assets"), "--icons", path.join(repo, "build/release/assets-web-icons"),
    "--web", web, "--out", folder]);
  await layOut(webA);
  const own = await startServer(folder);
  try {
    const { context, page, errors } = await phonePage(browser);
    await page.goto(own.url);
    await firstFrame(page);
    await until(page, () => window.rougeline.partsInMs !== null, null, { what: "every part" });
    await until(page, () => !!navigator.serviceWorker.controller, null, { what: "the service worker" });
    const first = await page.evaluate(() => window.rougeline.site.version);
    await layOut(webB);
    const next = JSON.parse(readFileSync(path.join(folder, "site.json"), "utf8")).version;
    assert.notEqual(next, first);
    const before = own.requests.length;
    await page.reload();
    await firstFrame(page);
    assert.equal(await page.evaluate(() => window.rougeline.site.version), next, "the new build runs");
    assert.deepEqual(own.requests.slice(before).filter((l) => l.includes("/pack/")), [], "the parts it shares are kept");
    // Once its worker has the new page, an offline reload starts the new build too.
    await until(page, (v) => caches.open("rougeline-page").then((c) => c.match("site.json")).then((r) => r && r.json()).then((j) => j && j.version === v),
      next, { what: "the new build kept" });
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    assert.equal(await page.evaluate(() => window.rougeline.site.version), next);
    await sceneStart(page, "Loading_Screen");
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    own.stop();
  }
});

test("YES in the exit popup ends to a card; Play again starts over from the loading screen with the saves kept", async () => {
  const { context, page, errors } = await phonePage(browser);
  await page.goto(`${server.url}?offline`);
  const level = await sceneStart(page, "LevelScreen");
  // The level selection opens under an overlay ad: a tap closes it once its countdown has run
  // (and starts sound); then back opens the exit popup.
  await tapAt(page, level + 3.5, { x: 320, y: 560 });
  await until(page, (t) => window.rougeline.gameTime() > t, level + 4, { what: "time to pass" });
  await page.keyboard.press("Escape");
  await pictureAt(page, "BT_YES.png");
  // Where YES is once the popup has opened (it grows from nothing).
  const t = await gameTime(page);
  await holdAt(page, t + 1.5);
  await tapAt(page, t + 1.5, await pictureAt(page, "BT_YES.png"));
  const card = page.locator("#card");
  await card.waitFor({ state: "visible", timeout: 10000 });
  assert.match(await card.innerText(), /Thanks for playing/);
  assert.equal(await page.locator("#canvas").isVisible(), false, "no frozen game behind it");
  const sound = await page.evaluate(() => ({ state: Module.rlAudio.ctx.state, music: !!Module.rlAudio.music }));
  assert.deepEqual(sound, { state: "suspended", music: false }, "sound stopped");
  const saved = await page.evaluate(() => localStorage.getItem("rougeline/First_Time"));
  assert.equal(saved, "b:1");
  await page.locator("#card-button").click();
  await sceneStart(page, "Loading_Screen");
  await sceneStart(page, "LevelScreen");
  const after = await page.evaluate(() => ({ first: localStorage.getItem("rougeline/First_Time"), card: window.rougeline.card }));
  assert.deepEqual(after, { first: "b:1", card: null });
  assert.deepEqual(errors, []);
  await context.close();
});

test("held sideways a phone shows a turn card and the game waits; a desktop window keeps its centred canvas", async () => {
  const phone = await phonePage(browser, { viewport: { width: 844, height: 390 } });
  await phone.page.goto(server.url);
  await firstFrame(phone.page);
  const card = phone.page.locator("#card");
  await card.waitFor({ state: "visible", timeout: 10000 });
  assert.match(await card.innerText(), /Turn your phone/);
  const t0 = await gameTime(phone.page);
  await new Promise((r) => setTimeout(r, 1000));
  assert.equal(await gameTime(phone.page), t0, "the game waits under the card");
  await phone.page.setViewportSize({ width: 390, height: 844 });
  await until(phone.page, (t) => window.rougeline.gameTime() > t + 0.5, t0, { what: "the game to go on" });
  assert.equal(await card.isVisible(), false);
  await phone.context.close();

  const desktop = await phonePage(browser, { touch: false, viewport: { width: 844, height: 390 } });
  await desktop.page.goto(server.url);
  await firstFrame(desktop.page);
  const t1 = await gameTime(desktop.page);
  await until(desktop.page, (t) => window.rougeline.gameTime() > t + 0.5, t1, { what: "the game to go on" });
  const box = await desktop.page.locator("#canvas").boundingBox();
  assert.equal(await desktop.page.locator("#card").isVisible(), false);
  assert.ok(Math.abs(box.x + box.width / 2 - 422) <= 1 && box.height === 390, JSON.stringify(box));
  await desktop.context.close();
});

test("the canvas has at most 2 device pixels per CSS pixel unless ?dpr= says otherwise; bad settings are said", async () => {
  const cases = [
    { query: "", dpr: 3, scale: 2, said: [] },
    { query: "", dpr: 1, scale: 1, said: [] },
    { query: "?dpr=3", dpr: 3, scale: 3, said: [] },
    { query: "?dpr=1", dpr: 3, scale: 1, said: [] },
    { query: "?dpr=lots", dpr: 3, scale: 2, said: ["log page: dpr 'lots' is not a pixel ratio from 0.5 to 4; the screen's, at most 2, is used"] },
    { query: "?banner=99999&rewarded=maybe&seed=-1", dpr: 2, scale: 2,
      said: ["log page: seed '-1' is not a number from 0 to 4294967295; a fresh one is drawn",
        "log page: banner '99999' is not a height from 0 to 1136; the usual one is used",
        "log page: rewarded 'maybe' is not pay, fail or never; pay is used"] },
    { query: "?banner=80&rewarded=never&colour=red", dpr: 2, scale: 2, said: ["log page: unknown setting 'colour' ignored"] },
  ];
  for (const c of cases) {
    const { context, page } = await phonePage(browser, { dpr: c.dpr });
    await page.goto(server.url + c.query);
    await firstFrame(page);
    const got = await page.evaluate(() => ({ w: document.getElementById("canvas").width, h: document.getElementById("canvas").height,
      said: window.rougeline.lines.filter((l) => l.startsWith("log page:")) }));
    assert.deepEqual({ w: got.w, h: got.h }, { w: Math.round(PHONE.width * c.scale), h: Math.round(PHONE.height * c.scale) }, `${c.query} at ${c.dpr}`);
    assert.deepEqual(got.said.filter((l) => !/service worker|offline play/.test(l)).sort(), [...c.said].sort(), c.query);
    await context.close();
  }
});

test("a second tab says the game is open in another; Play here takes it over and the first stops", async () => {
  const context = await browser.newContext({ viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const first = await context.newPage();
  await first.goto(server.url);
  await firstFrame(first);
  const second = await context.newPage();
  await second.goto(server.url);
  const card = second.locator("#card");
  await card.waitFor({ state: "visible", timeout: 20000 });
  assert.match(await card.innerText(), /Rougeline is open in another tab/);
  await new Promise((r) => setTimeout(r, 1000));
  assert.deepEqual(await second.evaluate(() => window.rougeline.scenes), [], "no second game runs");
  await second.locator("#card-button").click();
  await firstFrame(second);
  await sceneStart(second, "Loading_Screen");
  const stopped = first.locator("#card");
  await stopped.waitFor({ state: "visible", timeout: 10000 });
  assert.match(await stopped.innerText(), /playing in another tab/);
  const t = await gameTime(first);
  await new Promise((r) => setTimeout(r, 1000));
  assert.equal(await gameTime(first), t, "the first tab's game has stopped");
  await until(second, () => window.rougeline.gameTime() > 1, null, { what: "the second tab's game" });
  assert.equal(await second.locator("#card").isVisible(), false);
  await context.close();
});

test("in the play scene the look button gives the photo of the look as a PNG, the same as --photo-at", async () => {
  const { context, page, errors } = await phonePage(browser);
  await page.goto(`${server.url}?seed=11`);
  assert.equal(await page.locator("#look").isVisible(), false);
  const modes = await toModes(page);
  assert.equal(await page.locator("#look").isVisible(), false, "only in the play scene");
  await toVersus(page, modes);
  const play = await sceneStart(page, "Makeup_Dressup_View");
  const at = await holdAt(page, play + 3);
  await page.locator("#look").waitFor({ state: "visible" });
  const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#look").click()]);
  const file = path.join(work, "look-web.png");
  await download.saveAs(file);
  const inputs = await page.evaluate(() => window.rougeline.inputs.slice());
  await resume(page);
  assert.equal(download.suggestedFilename(), "rougeline-look.png");
  const web = PNG.sync.read(readFileSync(file));
  assert.ok(web.width > 100 && web.height > 300, `${web.width} x ${web.height}`);
  assert.equal(web.data[3], 0, "a transparent background");
  let opaque = 0;
  for (let i = 3; i < web.data.length; i += 4) if (web.data[i] === 255) ++opaque;
  assert.ok(opaque > web.width * web.height * 0.1, "the model shows");

  // The same seed and taps headless, with --photo-at at the same moment.
  const script = path.join(work, "look.txt");
  writeFileSync(script, inputsToScript(inputs));
  const headlessFile = path.join(work, "look-headless.png");
  await promisify(execFile)(program, ["--headless", "--seed", "11", "--script", script, "--data", path.join(work, "look-data"),
    "--size", `${PHONE.width * 2}x${PHONE.height * 2}`, "--seconds", String(at + 0.5), "--photo-at", `${at.toFixed(6)}:${headlessFile}`],
  { timeout: 120000 });
  const headless = PNG.sync.read(readFileSync(headlessFile));
  assert.deepEqual([web.width, web.height], [headless.width, headless.height], "the same picture's size");
  let sum = 0;
  for (let i = 0; i < web.data.length; ++i) sum += Math.abs(web.data[i] - headless.data[i]);
  const mean = sum / web.data.length;
  console.log(`look photo ${web.width} x ${web.height}: mean channel difference against --photo-at ${mean.toFixed(3)}`);
  assert.ok(mean < 2.5, `the page's photo differs from --photo-at by ${mean}`);
  assert.deepEqual(errors, []);
  await context.close();
});
