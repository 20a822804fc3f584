// The service worker: the game plays offline after one complete visit. Files whose names carry
// a content hash (the page's script and style, the icons; the page itself puts the code and the
// asset pack's parts there) are kept in one cache and answered from it; they never change, so a
// new build only adds names. The
// page itself, site.json and the web manifest are asked of the network first (a new build shows
// on the next online visit) and answered from the cache when it cannot be reached.
// site.py fills in the build's version and the page's files it keeps at once (the code and the
// asset pack's parts are put in the same cache by the page as they arrive).
"use strict";
const VERSION = "__VERSION__";
const SHELL = ["__SHELL__"];
const FILES = "rougeline-files"; // hashed files, shared with the page (it keeps the parts there)
const PAGE = "rougeline-page"; // the latest page, site.json and manifest
const HASHED = /-[0-9a-f]{12}\.[a-z]+$/;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const files = await caches.open(FILES);
    const page = await caches.open(PAGE);
    for (const url of SHELL) {
      const cache = HASHED.test(url) ? files : page;
      if (HASHED.test(url) && (await cache.match(url))) continue;
      // no-cache: the copy kept is the server's current one, not the HTTP cache's.
      const response = await fetch(new Request(url, { cache: "no-cache" }));
      if (!response.ok) throw new Error(`${url}: ${response.status}`);
      await cache.put(url, response);
    }
    await self.skipWaiting();
  })());
});

// The hashed files this build does not name are let go (an older build's code and parts).
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();
    const page = await caches.open(PAGE);
    const site = await page.match("site.json");
    if (!site) return;
    const wanted = new Set();
    const index = await site.json();
    for (const url of [index.code.js, index.code.wasm, ...index.parts.map((p) => p.url)]) wanted.add(new URL(url, self.registration.scope).href);
    for (const url of SHELL) wanted.add(new URL(url, self.registration.scope).href);
    const files = await caches.open(FILES);
    for (const request of await files.keys()) if (!wanted.has(request.url)) await files.delete(request);
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // A resumed download asks for the rest of a file: the network's business.
  if (request.headers.has("range")) return;
  const url = new URL(request.url);
  // The code and the asset pack's parts: the page downloads and keeps those itself.
  if (url.pathname.includes("/pack/") || /\/rougeline-[0-9a-f]{12}\.(js|wasm)$/.test(url.pathname)) return;
  if (HASHED.test(url.pathname)) {
    event.respondWith((async () => {
      const files = await caches.open(FILES);
      const kept = await files.match(request);
      if (kept) return kept;
      const response = await fetch(request);
      if (response.ok && response.status === 200) await files.put(request, response.clone());
      return response;
    })());
    return;
  }
  event.respondWith((async () => {
    const page = await caches.open(PAGE);
    // The page is kept under "./" whatever its query (?seed=...).
    const key = request.mode === "navigate" ? new URL("./", self.registration.scope).href : request;
    try {
      const response = await fetch(request, { cache: "no-cache" });
      if (response.ok && response.status === 200) await page.put(key, response.clone());
      return response;
    } catch (e) {
      const kept = await page.match(key, { ignoreSearch: request.mode === "navigate" });
      if (kept) return kept;
      throw e;
    }
  })());
});

// The version is in the file so that each build's worker differs from the last (and replaces it).
self.rougelineVersion = VERSION;
