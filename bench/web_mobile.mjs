// The browser version on a phone over a mobile link: Chrome's own network and CPU throttling
// through the DevTools protocol (150 ms round trip, 1.6 Mbps down, 750 kbps up, the CPU 4x
// slower), a 390x844 viewport at ratio 3 with touch, a fresh browsing context each load
// (nothing cached, no save, no offline worker). Per load, from the start of the navigation:
//   bare page   the first paint of a page of a few bytes, served the same way (the floor)
//   launch      the first splash as the page shows it itself, before the game runs
//   splash      the game's first frame on the canvas (the same splash, drawn by the game)
//   playable    the first screen a player acts on drawn whole: the tutorial for a new player,
//               the house for one with a save
// and the bytes that came over the wire (compressed) until then; then the page's memory in
// the house at ratio 3, unthrottled.
//   node bench/web_mobile.mjs SITE_DIR [LOADS]     (tools/web/build.sh makes SITE_DIR)
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync, cpSync, readdirSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(join(root, 'tests/web/node_modules/playwright-core/index.mjs'));
const site = process.argv[2];
const loads = Number(process.argv[3] || 3);
if (!site) { console.error('usage: node bench/web_mobile.mjs SITE_DIR [LOADS]'); process.exit(2); }

const kNetwork = { offline: false, latency: 150, downloadThroughput: (1.6e6 / 8),
  uploadThroughput: (750e3 / 8), connectionType: 'cellular4g' };
const kCpu = 4;
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The site with a bare page beside it, in a folder of its own.
const work = mkdtempSync(join(tmpdir(), 'wh-mobile-'));
const served = join(work, 'site');
cpSync(site, served, { recursive: true });
writeFileSync(join(served, 'bare.html'),
  '<!doctype html><meta name="viewport" content="width=device-width"><title>bare</title><p>bare</p>\n');

const port = 20000 + Math.floor(Math.random() * 2000);
const server = spawn('python3', [join(root, 'tools/web/serve.py'), served, String(port), '--quiet'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((ok) => server.stdout.once('data', ok));
const base = `http://127.0.0.1:${port}/`;

// A switch of no meaning that marks this run's browser among the machine's processes.
const mark = `--wh-bench-run=${process.pid}`;
const args = ['--headless', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', mark];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });

// A fresh context and page, throttled; counts the bytes on the wire.
async function phone(throttled = true) {
  const ctx = await browser.newContext({ viewport: { width: kPhone.width, height: kPhone.height },
    deviceScaleFactor: kPhone.deviceScaleFactor, isMobile: true, hasTouch: true });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  if (throttled) {
    await cdp.send('Network.emulateNetworkConditions', kNetwork);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: kCpu });
  }
  const wire = { bytes: 0 };
  cdp.on('Network.loadingFinished', (e) => { wire.bytes += e.encodedDataLength; });
  return { ctx, page, cdp, wire };
}

async function barePaint() {
  const { ctx, page } = await phone();
  await page.goto(`${base}bare.html`);
  const t = await page.evaluate(() => new Promise((ok) => {
    const seen = performance.getEntriesByName('first-paint');
    if (seen.length) return ok(seen[0].startTime);
    new PerformanceObserver((l) => ok(l.getEntries()[0].startTime)).observe({ type: 'paint', buffered: true });
  }));
  await ctx.close();
  return t;
}

// The save the browser test seeds: the tutorial done, in the father's room.
function houseSave(nowMs) {
  const v = { ft: 'true', upd: '3', coin: '500', room: '3', startTime: `${nowMs}.0`,
    nowtime: String(Math.floor(nowMs / 1000)) };
  return ['whiskerhouse save 1', ...Object.entries(v).map(([k, x]) => `${JSON.stringify(k)}\t${x}`), ''].join('\n');
}

async function gameLoad(withSave) {
  const { ctx, page, cdp, wire } = await phone();
  if (withSave) {
    await ctx.addInitScript((text) => {
      if (!localStorage.getItem('whiskerhouse')) localStorage.setItem('whiskerhouse', text);
    }, houseSave(Date.now()));
  }
  const want = withSave ? 'game' : 'tyut';
  const t0 = Date.now();
  await page.goto(base, { waitUntil: 'commit' });
  // Polled from here: the page's clock is the one its marks use.
  let splash, playable, bytesAtPlayable, launch;
  const end = Date.now() + 60_000;
  while (Date.now() < end) {
    const s = await page.evaluate((screen) => {
      const w = window.whiskerhouse;
      const paint = performance.getEntriesByName('whiskerhouse-launch')[0];
      const launch = paint ? paint.startTime : null;
      const first = w && w.firstFrameMs();
      if (typeof first !== 'number') return { first: null, launch };
      // A build from before the canvas told whether it is behind: the screen reached.
      const stats = w.query('stats');
      const drawn = w.query('screen') === screen && (/ behind=0$/.test(stats) || !/behind=/.test(stats));
      return { first, drawn, now: performance.now(), launch };
    }, want).catch(() => ({ first: null }));
    if (s.launch && launch === undefined) launch = s.launch;
    if (s.first !== null && splash === undefined) splash = s.first;
    if (s.drawn) {
      playable = s.now;
      bytesAtPlayable = wire.bytes;
      break;
    }
    await sleep(25);
  }
  if (playable === undefined) throw new Error(`${want} not drawn within 60 s (${Date.now() - t0} ms)`);
  await ctx.close();
  return { launch, splash, playable, bytes: bytesAtPlayable };
}

// The resident memory of this browser's renderer processes (Linux /proc), in bytes.
function rendererRss() {
  const procs = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const cmd = readFileSync(`/proc/${d}/cmdline`, 'utf8');
      const status = readFileSync(`/proc/${d}/status`, 'utf8');
      const ppid = Number(/^PPid:\s+(\d+)/m.exec(status)?.[1]);
      const rss = Number(/^VmRSS:\s+(\d+) kB/m.exec(status)?.[1] || 0) * 1024;
      procs.set(Number(d), { cmd, ppid, rss });
    } catch { /* gone meanwhile */ }
  }
  const ours = (pid) => {
    for (let p = procs.get(pid), n = 0; p && n < 10; p = procs.get(p.ppid), ++n) {
      if (p.cmd.includes(mark) && !p.cmd.includes('--type=')) return true;
    }
    return false;
  };
  let sum = 0;
  for (const [pid, p] of procs) if (p.cmd.includes('--type=renderer') && ours(pid)) sum += p.rss;
  return sum;
}

async function houseMemory() {
  const { ctx, page, cdp } = await phone(false);
  await ctx.addInitScript((text) => {
    if (!localStorage.getItem('whiskerhouse')) localStorage.setItem('whiskerhouse', text);
  }, houseSave(Date.now()));
  await page.goto(base);
  await page.waitForFunction(() => window.whiskerhouse && window.whiskerhouse.firstFrameMs() &&
    window.whiskerhouse.query('screen') === 'game', null, { timeout: 30_000 });
  await sleep(8_000);  // the art fetched ahead, the house drawn and resting
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = await page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
  await cdp.send('Performance.enable');
  const m = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((x) => [x.name, x.value]));
  const wasm = await page.evaluate(() => (window.Module && Module.HEAPU8 ? Module.HEAPU8.length : 0));
  const rss = rendererRss();
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('stage');
    return c.width * c.height * 4;
  });
  await ctx.close();
  return { heap: m.JSHeapUsedSize || heap, wasm, canvas, rss };
}

const ms = (v) => `${v.toFixed(0)} ms`;
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
try {
  const rows = { bare: [], launch: [], newSplash: [], tutorial: [], newBytes: [], houseSplash: [],
    house: [], houseBytes: [] };
  for (let i = 0; i < loads; ++i) {
    rows.bare.push(await barePaint());
    const n = await gameLoad(false);
    rows.launch.push(n.launch ?? NaN);
    rows.newSplash.push(n.splash); rows.tutorial.push(n.playable); rows.newBytes.push(n.bytes);
    const h = await gameLoad(true);
    rows.houseSplash.push(h.splash); rows.house.push(h.playable); rows.houseBytes.push(h.bytes);
    console.log(`load ${i + 1}: bare page ${ms(rows.bare.at(-1))}; new player: the page's splash ` +
      `${ms(rows.launch.at(-1))}, the game's ${ms(n.splash)}, ` +
      `tutorial ${ms(n.playable)} (${kb(n.bytes)}); with a save: splash ${ms(h.splash)}, ` +
      `house ${ms(h.playable)} (${kb(h.bytes)})`);
  }
  console.log(`median of ${loads} (150 ms RTT, 1.6 Mbps down, CPU ${kCpu}x): bare page first paint ` +
    `${ms(median(rows.bare))}; the page's splash ${ms(median(rows.launch))}; the game's first ` +
    `frame ${ms(median(rows.newSplash))} (with a save ` +
    `${ms(median(rows.houseSplash))}); tutorial drawn ${ms(median(rows.tutorial))} after ` +
    `${kb(median(rows.newBytes))} on the wire; house drawn ${ms(median(rows.house))} after ` +
    `${kb(median(rows.houseBytes))}`);
  const mem = await houseMemory();
  const mb = (n) => `${(n / 1048576).toFixed(1)} MB`;
  console.log(`in the house at ratio 3, unthrottled, 8 s in: renderer resident ${mb(mem.rss)}; ` +
    `JS heap ${mb(mem.heap)}${mem.wasm ? `, wasm memory ${mb(mem.wasm)}` : ''}, the canvas ` +
    `${mb(mem.canvas)}`);
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
