// Plays offline after the first load: every file of the game is kept in the
// cache. The network is asked first, so a new build is picked up at once
// when online; the cache answers when it is not.
'use strict';
const CACHE = 'quillmere';
importScripts('files.js');
const FILES = [...QM_FILES.page, ...QM_FILES.first, ...QM_FILES.late, ...QM_FILES.offline];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(fetch(req).then((res) => {
    if (res.ok && !new URL(req.url).search) {
      const copy = res.clone();
      caches.open(CACHE).then((c) => c.put(req, copy));
    }
    return res;
  }, () => caches.match(req, { ignoreSearch: true })));
});
