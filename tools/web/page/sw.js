// The service worker: every file of this build, kept for play without a network. Each build
// has its own version, so a new build installs beside the old one and waits there: it takes
// over when no page of the old one is left, or when a page asks it to (the player tapped its
// notice, or a launch found it waiting), and then removes the old one.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'game-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Checked with the server, never taken unchecked from the browser's HTTP cache of an older
    // build; a file the page has just downloaded comes back as "not modified" instead of twice.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('game-') === 0 && k !== CACHE; })
                           .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address may carry parameters (?scene=3): it is still the page.
    return cache.match(request, { ignoreSearch: request.mode === 'navigate' }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
