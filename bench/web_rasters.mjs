// The browser version's raster cache: the budget it chooses on a phone and on desktops, and
// how many bytes of rasters a tour of the house leaves (the four rooms, there and back),
// in headless Chromium on loopback.
//   node bench/web_rasters.mjs SITE_DIR     (tools/web/build.sh makes SITE_DIR)
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(join(root, 'tests/web/node_modules/playwright-core/index.mjs'));
const site = process.argv[2];
if (!site) { console.error('usage: node bench/web_rasters.mjs SITE_DIR'); process.exit(2); }

// `memory`: what navigator.deviceMemory says there (null: the browser does not tell), in
// place of this machine's.
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true };
const devices = [
  { name: 'phone 390x844 @3', ...phone },
  { name: 'phone, 2 GB', ...phone, memory: 2 },
  { name: 'phone, 1 GB', ...phone, memory: 1 },
  { name: 'phone, memory untold', ...phone, memory: null },
  { name: 'desktop 1920x1080 @1', width: 1920, height: 1080, deviceScaleFactor: 1, isMobile: false },
  { name: 'desktop 1440x900 @2', width: 1440, height: 900, deviceScaleFactor: 2, isMobile: false },
];

// A player with a house, in the garden (room 1), as tests/web/run.mjs seeds one.
function save(nowMs) {
  const now = Math.floor(nowMs / 1000);
  const v = { ft: 'true', upd: '3', coin: '500', room: '1', dai: '1', week: '1', minit: '0',
    nowtime: String(now), startTime: `${nowMs}.0`, startTime1: `${nowMs}.0`,
    startTime2: `${nowMs}.0` };
  const lines = Object.entries(v).map(([k, x]) => `${JSON.stringify(k)}\t${x}`);
  return ['whiskerhouse save 1', ...lines, ''].join('\n');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const mb = (n) => (n / 1048576).toFixed(1) + ' MB';

const port = 18000 + Math.floor(Math.random() * 2000);
const server = spawn('python3', [join(root, 'tools/web/serve.py'), site, String(port), '--quiet'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((ok) => server.stdout.once('data', ok));
const args = ['--headless', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
const base = `http://127.0.0.1:${port}/`;
try {
  console.log('device                  memory  budget     screenfuls  after the tour  peak');
  for (const d of devices) {
    const ctx = await browser.newContext({
      viewport: { width: d.width, height: d.height }, screen: { width: d.width, height: d.height },
      deviceScaleFactor: d.deviceScaleFactor, isMobile: d.isMobile, hasTouch: d.isMobile });
    if (d.memory !== undefined) {
      await ctx.addInitScript((gb) => {
        if (gb === null) delete Navigator.prototype.deviceMemory;
        else Object.defineProperty(Navigator.prototype, 'deviceMemory', { get: () => gb });
      }, d.memory);
    }
    const page = await ctx.newPage();
    await page.goto(`${base}prefetch.json`);
    await page.evaluate((s) => localStorage.setItem('whiskerhouse', s), save(Date.now()));
    await page.goto(base);
    await page.waitForFunction(() => window.whiskerhouse && window.whiskerhouse.firstFrameMs(),
      null, { timeout: 20000 });
    await page.waitForFunction(() => window.whiskerhouse.query('screen') === 'game', null,
      { timeout: 20000 });
    const cdp = await ctx.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type,
      touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
    // A quick drag across the middle of the stage: a finger on the phone, the mouse on a
    // desktop.
    const swipe = async (dir) => {
      const [from, to] = dir === 'left' ? [0.7, 0.3] : [0.3, 0.7];
      const y = d.height * 0.5, cx = d.width / 2, span = Math.min(d.width, d.height * 405 / 720);
      const x = (f) => cx + (f - 0.5) * span;
      if (d.isMobile) await touch('touchStart', x(from), y);
      else { await page.mouse.move(x(from), y); await page.mouse.down(); }
      for (let i = 1; i <= 8; ++i) {
        await sleep(16);
        const f = from + ((to - from) * i) / 8;
        if (d.isMobile) await touch('touchMove', x(f), y); else await page.mouse.move(x(f), y);
      }
      if (d.isMobile) await touch('touchEnd', x(to), y); else await page.mouse.up();
      await sleep(1500);  // the slide, and the room's art drawn at rest
    };
    const state = () => page.evaluate(() => Object.assign(Module.whRasters(),
      { memory: navigator.deviceMemory, room: window.whiskerhouse.query('prop game p') }));
    await sleep(3000);  // the first room's art in
    let peak = 0;
    const rooms = [];
    for (const dir of ['left', 'left', 'left', 'right', 'right', 'right']) {
      await swipe(dir);
      const s = await state();
      rooms.push(s.room);
      peak = Math.max(peak, s.bytes);
    }
    const s = await state();
    const fit = Math.min(d.width / 405, d.height / 720);
    const screenful = 405 * 720 * fit * fit * d.deviceScaleFactor ** 2 * 4;
    console.log(`${d.name.padEnd(22)}  ${String(s.memory ?? '-').padStart(4)} GB ${mb(s.budget).padStart(9)}`
      + `  ${(s.budget / screenful).toFixed(1).padStart(6)}      ${mb(s.bytes).padStart(9)}     ${mb(peak)}`
      + `   (rooms ${rooms.join(' ')}; a screenful ${mb(screenful)})`);
    await ctx.close();
  }
} finally {
  await browser.close();
  server.kill();
}
