// The page's service worker: keeps one build's files so that a later visit plays with
// no network. web/make-site.mjs writes BUILD, FILES (every file of the build) and CORE
// (those the game cannot start or play its first levels without: the page, its code and
// package, the first levels' models, every sound clip, the icons and manifest); every
// file but the page itself carries its content's hash in its name, so a cached copy is
// never stale.
//
// The install takes the core only, so that a visit of a few seconds already leaves a
// game that starts offline. The rest comes into the cache as the page fetches it through
// the worker, and what the page fetched before the worker served it is taken when the
// page asks (once its late files are in), from the browser's HTTP cache.
//
// The page itself goes to the network first (so a new build is taken on the next visit
// that has a network) and comes from the cache when there is none. A new build's worker
// (registered by its page under an address naming the build, sw.js?build=..., or found
// by the browser's own check of the old address) fetches its files and waits: it takes
// over only when a running page of its build asks it to (web/index.html says when), so a
// game still running on the old build keeps the old worker and every file it has yet to
// fetch. On taking over it deletes every other build's cache.
"use strict";

const BUILD = "unbuilt";
const FILES = [];
const CORE = [];
const CACHE = "quorble-" + BUILD;
const PREFIX = "quorble-";

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then(async (cache) => {
      // A file the host already sent is taken from the browser's HTTP cache, not fetched
      // twice: every name but the page's carries its content's hash.
      await cache.addAll(CORE.filter((f) => f !== "./"));
      // The page is asked of the host. One that names another build (a deploy landed
      // while the files came) would start, offline, a game whose files this cache does
      // not hold: the install fails instead, and a later one takes that build whole.
      const page = await fetch("./", { cache: "no-cache" });
      const html = page.ok ? await page.clone().text() : "";
      if (!html.includes(`<meta name="quorble-build" content="${BUILD}">`)) {
        await caches.delete(CACHE);
        throw new Error(`the page the host sends is not of build ${BUILD}`);
      }
      await cache.put("./", page);
    }),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
      // The first visit's page, loaded before there was a worker, is served from now on too.
      .then(() => self.clients.claim()),
  );
});

// A page asks which build a worker is (the address may name an older one: the browser's
// check of an address takes whatever the host serves now), and asks its own build's
// worker to take over.
self.addEventListener("message", (event) => {
  const m = event.data;
  if (!m || !event.source || event.source.type !== "window") return;
  if (m.quorble === "build?" && event.ports[0]) event.ports[0].postMessage({ build: BUILD });
  else if (m.quorble === "take-over" && m.build === BUILD) event.waitUntil(self.skipWaiting());
  else if (m.quorble === "keep" && m.build === BUILD) event.waitUntil(keepEvery());
});

// Only a cache that is there is written to: opening one makes it when it is not, and an
// outgoing worker still answering a request would bring back the cache its successor
// has just deleted.
async function ourCache() {
  return (await caches.has(CACHE)) ? caches.open(CACHE) : null;
}

const KEPT = new Set(FILES.filter((f) => f !== "./").map((f) => new URL(f, self.location).href));

// One at a time, so that a file that cannot come now costs only itself; the next ask
// tries it again.
async function keepEvery() {
  const cache = await ourCache();
  if (!cache) return;
  for (const f of FILES) {
    if (f === "./" || (await cache.match(f))) continue;
    try {
      await cache.add(f);
    } catch (e) {
      // Offline again, or the host lost it: the page asks again when the network returns.
    }
  }
}

async function fetchAndKeep(event) {
  const response = await fetch(event.request);
  const url = new URL(event.request.url);
  url.search = "";
  if (response.ok && KEPT.has(url.href)) {
    const copy = response.clone();
    event.waitUntil(ourCache().then((cache) => cache && cache.put(url.href, copy)));
  }
  return response;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(fetch(request).catch(() => caches.match("./", { cacheName: CACHE }).then((r) => r || Response.error())));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true }).then((hit) => hit || fetchAndKeep(event)));
});
