// The page's service worker: keeps one build's files so that a later visit plays with
// no network. web/make-site.mjs writes BUILD and FILES; every file but the page itself
// carries its content's hash in its name, so a cached copy is never stale.
//
// The page itself goes to the network first (so a new build is taken on the next visit
// that has a network) and comes from the cache when there is none. The page registers
// the worker under an address naming its build (sw.js?build=...), so a new build's page
// brings its worker at once; that worker fetches its files, takes over and deletes every
// other build's cache.
"use strict";

const BUILD = "unbuilt";
const FILES = [];
const CACHE = "quorble-" + BUILD;
const PREFIX = "quorble-";

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // A file the host already sent is taken from the browser's HTTP cache, not fetched twice.
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(
      fetch(request).catch(() => caches.open(CACHE).then((cache) => cache.match("./")).then((r) => r || Response.error())),
    );
    return;
  }
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)),
  );
});
