// Keeps one build of the game on the phone so it starts without the network. The build's files are cached
// whole under the build's version before this worker takes over, and are served only from that cache: a
// page never mixes two builds. write-offline.mjs fills in the version and each file with its SHA-256.
const version = "@VERSION@";
const files = @FILES@;
const cacheName = "escape-house-" + version;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// A file of another build (an upload still under way) fails the install: the build that runs stays, with
// its cache, and the browser tries this one again at its next look for an update.
async function fetchChecked(file) {
  // "no-cache": the server's copy, never an older one the HTTP cache still holds.
  const request = new Request(file, { cache: "no-cache" });
  const response = await fetch(request);
  if (!response.ok) throw new Error(`${file}: the server answered ${response.status}`);
  const body = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest("SHA-256", body)) !== files[file])
    throw new Error(`${file} is not the one of build ${version}`);
  return [request, new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers })];
}

async function install() {
  const checked = await Promise.all(Object.keys(files).map(fetchChecked));
  const cache = await caches.open(cacheName);
  try {
    await Promise.all(checked.map(([request, response]) => cache.put(request, response)));
  } catch (e) {
    await caches.delete(cacheName);
    throw e;
  }
}

self.addEventListener("install", (event) => event.waitUntil(install()));

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys().then((names) =>
      Promise.all(names.filter((n) => n.startsWith("escape-house-") && n !== cacheName).map((n) => caches.delete(n))),
    ),
  );
});

// A newer build waits until no page of this one runs; its page asks it to take over on its next start.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

async function answer(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.mode === "navigate") {
    // Starting the game again with a newer build waiting and no other page of this one open: hand over,
    // and have the page load again from the newer build.
    const waiting = self.registration.waiting;
    if (waiting && (await self.clients.matchAll()).length <= 1) {
      waiting.postMessage("take-over");
      return new Response("", { headers: { Refresh: "0" } });
    }
    if (url.pathname === scope.pathname) url.pathname += "index.html";
  }
  const cached = await (await caches.open(cacheName)).match(url.href, { ignoreSearch: true });
  return cached || fetch(request);
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || !event.request.url.startsWith(self.registration.scope)) return;
  event.respondWith(answer(event.request));
});
