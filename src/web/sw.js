// The page kept for playing without the network. Every file of the page is kept at the
// first visit; afterwards each file is fetched from the site when it answers, and the
// kept copy replaced, so a new version of the page is the one played on the next
// visit; when the site cannot be reached at all, the kept copy plays.
var Kept = 'grimsy-vypra';
// The page's own files (build-web/page/), all of them.
var Files = ['./', 'index.html', 'touch.js', 'gv.js', 'gv.wasm', 'gv.data', 'favicon.png',
             'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(Kept).then(function (kept) { return kept.addAll(Files); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });

// The site's answer, kept for later; the kept copy when the site gives none.
function fresh(request) {
  return fetch(request).then(function (answer) {
    // The site answered, if only that a file is missing: that is what the page gets.
    if (!answer.ok) return answer;
    var copy = answer.clone();
    caches.open(Kept).then(function (kept) { kept.put(request, copy); });
    return answer;
  }).catch(function (why) {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      if (kept) return kept;
      throw why;
    });
  });
}

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith(fresh(event.request));
});
