// Keeps the game for offline play. scripts/web writes the build's version and files in here, so
// a new build is a new worker: it fetches the new files beside the old ones and takes over on
// the next visit, when the old files go. The files are asked for with a revalidation, so that
// what the page has just loaded comes from the browser's cache, not a second download.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'upshot-' + version;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(files.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('upshot-') && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// The game's files from the cache, the query (the game's flags) aside; anything else from the
// network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(cacheName).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)),
    ),
  );
});
