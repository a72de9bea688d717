// The offline worker: keeps one version of the site (the page, the game's code, its scenes,
// art, sounds, music and font) in the browser's cache and serves it from there, so the house
// opens with no network at all. tools/web/site.py stamps the line below with the version and
// every file (path -> the start of its SHA-256).
//
// A new version is fetched in the background while the game plays (files that did not change
// are copied from the version before, not fetched again) and waits: it takes over only when
// no page of the old version is open, at the game's next start (a reload of an open page
// keeps the version it has). The save lives in the page's local storage and IndexedDB:
// nothing here reads, writes or clears it.
'use strict';
self.WH_SITE = null;

const kPrefix = 'whiskerhouse-site-';
const kCache = kPrefix + self.WH_SITE.version;
const kHash = 'X-Whiskerhouse-Hash';
// WAV copies of the effects are for browsers without Vorbis: kept when the page first asks.
const kOnAsk = /^sounds-wav\//;
const kAtOnce = 6;  // fetches in flight while installing

const scope = new URL(self.registration.scope);
const files = self.WH_SITE.files;

// The site's path of a same-origin address inside the scope ('' is the page), or null.
function sitePath(url) {
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let path;
  try {
    path = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  } catch (e) {
    return null;
  }
  if (path === '') path = 'index.html';
  return Object.prototype.hasOwnProperty.call(files, path) ? path : null;
}

async function sha(bytes) {
  const d = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(d.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file as this version has it, from the network: refused when its bytes are another
// version's (the site changed again while this one was on its way).
async function fetchFile(path) {
  const r = await fetch(new URL(path, scope), {cache: 'no-cache', credentials: 'same-origin'});
  if (!r.ok) throw new Error(`${path}: HTTP ${r.status}`);
  const bytes = await r.arrayBuffer();
  if (await sha(bytes) !== files[path]) throw new Error(`${path} is not of version ${kCache}`);
  return new Response(bytes, {
    status: 200,
    headers: {'Content-Type': r.headers.get('Content-Type') || 'application/octet-stream',
      [kHash]: files[path]},
  });
}

// Every file the version keeps, in the new cache: those of an older version with the same
// bytes copied over, the rest fetched.
async function fill() {
  const cache = await caches.open(kCache);
  const older = [];
  for (const name of await caches.keys()) {
    if (name.startsWith(kPrefix) && name !== kCache) older.push(await caches.open(name));
  }
  const todo = Object.keys(files).filter((p) => !kOnAsk.test(p));
  const one = async (path) => {
    const key = new URL(path, scope).href;
    const have = await cache.match(key);
    if (have && have.headers.get(kHash) === files[path]) return;
    for (const c of older) {
      const old = await c.match(key);
      if (old && old.headers.get(kHash) === files[path]) return cache.put(key, old);
    }
    await cache.put(key, await fetchFile(path));
  };
  let next = 0;
  const worker = async () => {
    while (next < todo.length) await one(todo[next++]);
  };
  await Promise.all(Array.from({length: kAtOnce}, worker));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fill().catch((e) => {
    console.log(`whiskerhouse: version ${self.WH_SITE.version} not kept offline: ${e}`);
    throw e;  // the install fails; the next start tries again
  }));
});

// Only once no page of the version before is open: its cache goes, with every older one.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((n) => n.startsWith(kPrefix) && n !== kCache).map((n) => caches.delete(n)))));
});

async function answer(request, path) {
  const cache = await caches.open(kCache);
  const key = new URL(path, scope).href;
  const hit = await cache.match(key);
  if (hit) return hit;
  // Not kept yet (a WAV asked for the first time): from the network, and kept.
  try {
    const r = await fetchFile(path);
    await cache.put(key, r.clone());
    return r;
  } catch (e) {
    return fetch(request);
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const path = sitePath(new URL(request.url));
  if (path === null) return;  // not the site's: the network as usual
  event.respondWith(answer(request, path));
});
