// Keeps the site for use with no network: every file of it is cached when the page is first
// visited, then served from the cache, which is refreshed from the network whenever it answers.
const cacheName = "morvane-site";
const site = ["./", "index.html", "morvane.css", "page.js", "menu.js", "recipe.js", "worker.js",
  "morvane.js", "morvane.wasm", "morvane.svg", "manifest.webmanifest"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(site)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

// The network first, so that a new version is taken as soon as it is there; the cache when there
// is no network. A query (a recipe) is the same page.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const url = new URL(event.request.url);
    const key = url.origin + url.pathname;
    try {
      const answer = await fetch(event.request);
      if (answer.ok) await cache.put(key, answer.clone());
      return answer;
    } catch {
      const cached = await cache.match(key);
      if (cached) return cached;
      throw new Error(`${event.request.url} is not cached`);
    }
  })());
});
