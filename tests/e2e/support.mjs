// What the browser tests share: the static server, Debian's Chromium through playwright-core, a
// phone-sized touch page, the game's trace on the page, and design-to-page coordinates.
import { spawn, execFileSync } from "node:child_process";
import http from "node:http";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "../..");
export const site = process.env.ROUGELINE_SITE || path.join(repo, "build/web/site");
export const program = process.env.ROUGELINE_PROGRAM || path.join(repo, "build/release/game/main/rougeline");

export const PHONE = { width: 390, height: 844, dpr: 2 };
export const DESIGN = { width: 640, height: 1136 };
export const STEP = 1 / 60;

// Chromium from PATH (or $CHROMIUM): the browser is Debian's, never a download.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      const found = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (found) return found;
    } catch {
      // not this name
    }
  }
  throw new Error("Chromium is not on PATH (tools/deps.sh web installs Debian's chromium), or set CHROMIUM");
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // No background traffic: the machine's network is closed.
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--disable-quic", "--disable-gpu",
      // As a phone's browser: sound only after the player touches the page.
      "--autoplay-policy=user-gesture-required"],
  });
}

// The static server of ./run --web on a free port; `requests` collects its "GET /path 200 N" lines.
export async function startServer(folder = site) {
  if (!existsSync(path.join(folder, "index.html"))) throw new Error(`no page in ${folder}: build the web preset first`);
  const child = spawn("python3", [path.join(repo, "web/serve.py"), folder, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const requests = [];
  const url = await new Promise((resolve, reject) => {
    let buffer = "";
    const timer = setTimeout(() => reject(new Error("the server did not start")), 10000);
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (chunk) => {
      buffer += chunk;
      let nl;
      while ((nl = buffer.indexOf("\n")) >= 0) {
        const line = buffer.slice(0, nl);
        buffer = buffer.slice(nl + 1);
        const m = /Serving the game at (\S+)/.exec(line);
        if (m) {
          clearTimeout(timer);
          resolve(m[1]);
        } else {
          requests.push(line);
        }
      }
    });
    child.on("exit", (code) => reject(new Error(`the server exited (${code})`)));
  });
  return { url, requests, stop: () => child.kill() };
}

// A phone-sized page (or another `viewport`, `dpr`); serviceWorkers: "block" keeps the page's
// service worker out (its own fetches would not go through the page's emulated line).
export async function phonePage(browser, { touch = true, init = null, viewport = null, dpr = PHONE.dpr, serviceWorkers = "allow" } = {}) {
  const context = await browser.newContext({
    viewport: viewport || { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: dpr,
    hasTouch: touch,
    isMobile: touch,
    serviceWorkers,
  });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => { errors.push(e.message); if (process.env.ROUGELINE_E2E_STACKS) console.log(e.stack); });
  return { context, page, errors };
}

// Polls the page until fn(rougeline) is truthy (not null/undefined/false); returns its value.
export async function until(page, fn, arg, { timeout = 60000, what = "the page" } = {}) {
  const handle = await page.waitForFunction(fn, arg, { timeout, polling: 50 }).catch((e) => {
    throw new Error(`waiting for ${what}: ${e.message}`);
  });
  return handle.jsonValue();
}

export async function firstFrame(page) {
  return until(page, () => window.rougeline && window.rougeline.firstFrameMs, null, { what: "the first frame" });
}

// The game time at which scene `name` became the running one.
export async function sceneStart(page, name, timeout = 90000) {
  const line = await until(page, (n) => window.rougeline && window.rougeline.scenes.find((l) => l.startsWith(`scene ${n} at`)),
    name, { timeout, what: `scene ${name}` });
  return Number(line.split(" at ")[1]);
}

export const gameTime = (page) => page.evaluate(() => window.rougeline.gameTime());
export const holdAt = (page, t) => page.evaluate((x) => window.rougeline.holdAt(x), t);
export const resume = (page) => page.evaluate(() => window.rougeline.resume());
export const traceLines = (page) => page.evaluate(() => window.rougeline.lines.slice());

// A design point (origin bottom-left) to CSS pixels on the phone page (the canvas fills it).
export function designToPage({ x, y }) {
  return { x: (x / DESIGN.width) * PHONE.width, y: (1 - y / DESIGN.height) * PHONE.height };
}

// Where the running scene shows a picture ("NAME*" for a prefix; the nth on screen, from 0), in
// design units: waits until it is there.
export async function pictureAt(page, file, nth = 0) {
  return until(page, ([f, n]) => window.rougeline.find(f, n), [file, nth], { what: `picture ${file} #${nth}` });
}

// A real tap (touch events) at game time t: the game is held at t, the finger lands and lifts,
// and the game goes on, so the tap reaches it at t as a replayed one would.
export async function tapAt(page, t, point) {
  await holdAt(page, t);
  const p = designToPage(point);
  await page.touchscreen.tap(p.x, p.y);
  await resume(page);
}

// The canvas held at game time t, as PNG bytes (device pixels), with the game time it shows.
export async function canvasAt(page, t) {
  const time = await holdAt(page, t);
  // The canvas alone: the page's own buttons and badges over it are left out of the picture.
  const png = await page.locator("#canvas").screenshot({ scale: "device", style: "#look, #downloading { visibility: hidden !important; }" });
  await resume(page);
  return { png, time };
}

// The game's received input as a replay script: each tap is a touch that begins and, one frame
// later, ends at the same point. Anything else is not expected from these tests.
export function inputsToScript(inputs) {
  const began = new Map();
  const lines = [];
  for (const line of inputs) {
    const [, t, kind, id, x, y] = line.split(" ");
    if (kind === "began") began.set(id, { t: Number(t), x, y });
    else if (kind === "ended") {
      const b = began.get(id);
      if (!b || Math.abs(Number(t) - b.t - STEP) > 1e-4 || b.x !== x || b.y !== y)
        throw new Error(`touch ${id} is not a tap: ${line}`);
      lines.push(`at ${b.t.toFixed(6)} tap ${x} ${y}`);
      began.delete(id);
    } else {
      throw new Error(`unexpected input for a replay: ${line}`);
    }
  }
  return lines.join("\n") + "\n";
}

// A line between the page and the server that the test controls: cut() drops every download
// under way and refuses new ones until restore(); slow(re, bytesPerSecond) lets the files whose
// path matches trickle at that rate (0: not at all) until release(). `requests` lists
// "METHOD /path STATUS".
export async function startLine(upstream) {
  const target = new URL(upstream);
  const open = new Set();
  const requests = [];
  let isCut = false;
  let slowed = null; // { re, rate }
  const trickles = new Set();
  const proxy = http.createServer((req, res) => {
    if (isCut) {
      req.socket.destroy();
      return;
    }
    const up = http.request({ host: target.hostname, port: target.port, path: req.url, method: req.method, headers: req.headers }, (answer) => {
      requests.push(`${req.method} ${req.url} ${answer.statusCode}`);
      res.writeHead(answer.statusCode, answer.headers);
      if (!slowed || !slowed.re.test(req.url)) {
        answer.pipe(res);
        return;
      }
      res.flushHeaders();
      // Paced: a tenth of the rate every 100 ms (rate 0: nothing, a stalled line), the rest at
      // once when released.
      const pending = [];
      let ended = false;
      const trickle = { flush: null };
      const pump = () => {
        let budget = slowed ? Math.round(slowed.rate / 10) : Infinity;
        while (pending.length && budget > 0) {
          const chunk = pending[0];
          if (chunk.length <= budget) {
            res.write(pending.shift());
            budget -= chunk.length;
          } else {
            res.write(chunk.subarray(0, budget));
            pending[0] = chunk.subarray(budget);
            budget = 0;
          }
        }
        if (ended && !pending.length) {
          clearInterval(timer);
          trickles.delete(trickle);
          res.end();
        }
      };
      const timer = setInterval(pump, 100);
      trickle.flush = pump;
      trickles.add(trickle);
      answer.on("data", (c) => pending.push(c));
      answer.on("end", () => { ended = true; });
      res.on("close", () => { clearInterval(timer); trickles.delete(trickle); });
    });
    up.on("error", () => res.destroy());
    req.pipe(up);
  });
  proxy.on("connection", (socket) => {
    open.add(socket);
    socket.on("close", () => open.delete(socket));
  });
  await new Promise((resolve) => proxy.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    requests,
    cut() {
      isCut = true;
      for (const s of open) s.destroy();
    },
    restore() { isCut = false; },
    slow(re, rate) { slowed = { re, rate }; },
    release() {
      slowed = null;
      for (const t of trickles) t.flush();
    },
    stop: () => new Promise((resolve) => { for (const s of open) s.destroy(); proxy.close(resolve); }),
  };
}
