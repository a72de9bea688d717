// The browser version's budgets: the game's code (wasm + JS) gzipped, and how long after the
// page starts loading the first splash is on the canvas, over fresh loads on loopback.
//   node bench/web_budget.mjs SITE_DIR [LOADS]     (tools/web/build.sh makes SITE_DIR)
import { spawn } from 'node:child_process';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(join(root, 'tests/web/node_modules/playwright-core/index.mjs'));
const site = process.argv[2];
const loads = Number(process.argv[3] || 10);
if (!site) { console.error('usage: node bench/web_budget.mjs SITE_DIR [LOADS]'); process.exit(2); }

const kb = (n) => (n / 1024).toFixed(1) + ' KB';
let code = 0;
for (const f of ['whiskerhouse.wasm', 'whiskerhouse.js']) {
  const bytes = readFileSync(join(site, f));
  const gz = gzipSync(bytes, { level: 9 }).length;
  code += gz;
  console.log(`${f}: ${kb(bytes.length)}, gzipped ${kb(gz)}`);
}
const data = readFileSync(join(site, 'whiskerhouse.data'));
console.log(`whiskerhouse.data (scenes, texts): ${kb(data.length)}, gzipped ${kb(gzipSync(data, { level: 9 }).length)}`);
console.log(`code gzipped: ${kb(code)} (budget 1536 KB)`);

const port = 18000 + Math.floor(Math.random() * 2000);
const server = spawn('python3', [join(root, 'tools/web/serve.py'), site, String(port), '--quiet'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((ok) => server.stdout.once('data', ok));
const profile = mkdtempSync(join(tmpdir(), 'wh-budget-'));
const args = ['--headless', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
const times = [];
try {
  for (let i = 0; i < loads; ++i) {
    // A fresh context each time: nothing cached, no save.
    const ctx = await browser.newContext({ viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const page = await ctx.newPage();
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => window.whiskerhouse && window.whiskerhouse.firstFrameMs(),
      null, { timeout: 20000 });
    times.push(await page.evaluate(() => window.whiskerhouse.firstFrameMs()));
    await ctx.close();
  }
  // The main thread's work per second while the game shows a still screen (the tutorial's
  // first page) and the house: the page ticks at every animation frame but draws only on a
  // change.
  const ctx = await browser.newContext({ viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => window.whiskerhouse.query('screen') === 'tyut', null,
    { timeout: 30000 });
  const busy = async (what) => {
    await page.waitForTimeout(1500);
    const task = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const t0 = await task();
    await page.waitForTimeout(5000);
    const per = ((await task()) - t0) / 5;
    console.log(`${what}: main thread busy ${(per * 1000).toFixed(1)} ms a second ` +
      `(${(per * 100).toFixed(1)} %)`);
  };
  await busy('the tutorial, still');
  for (let i = 0; i < 15; ++i) {
    const p = (await page.evaluate(() => window.whiskerhouse.query('point tyut.rightBtn')))
      .split(' ').map(Number);
    if (Number.isNaN(p[0])) break;
    await page.touchscreen.tap(p[0], p[1]);
    await page.waitForTimeout(120);
  }
  await busy('the house (its clock, the cat and the family move now and then)');
  await ctx.close();
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
times.sort((a, b) => a - b);
const ms = (v) => v.toFixed(0) + ' ms';
console.log(`first splash on the canvas over ${loads} fresh loads: median ${ms(times[times.length >> 1])},` +
  ` fastest ${ms(times[0])}, slowest ${ms(times[times.length - 1])} (budget 1000 ms)`);
