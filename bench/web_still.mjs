// The browser version's still house: main-thread time a second in headless Chromium, beside
// its floor measured in the same run — an empty page running a requestAnimationFrame loop
// that does nothing, as a game loop that ticks at every animation frame at least costs.
//   node bench/web_still.mjs SITE_DIR [SECONDS] [ROUNDS]   (tools/web/build.sh makes SITE_DIR)
// Main-thread time is Chromium's TaskDuration (DevTools Performance.getMetrics) over the
// window; the pages take turns, ROUNDS times (default 3, SECONDS 10 each), and each line
// gives the median with the spread.
import { spawn } from 'node:child_process';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = await import(join(root, 'tests/web/node_modules/playwright-core/index.mjs'));
const site = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const rounds = Number(process.argv[4] || 3);
if (!site) {
  console.error('usage: node bench/web_still.mjs SITE_DIR [SECONDS] [ROUNDS]');
  process.exit(2);
}

// Chromium first, then the site on a free port of loopback.
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--disable-gpu', '--disable-background-networking', '--no-first-run',
    '--disable-component-update', '--disable-sync',
    ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
});
const port = 18000 + Math.floor(Math.random() * 2000);
const server = spawn('python3', [join(root, 'tools/web/serve.py'), site, String(port), '--quiet'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
await new Promise((ok) => server.stdout.once('data', ok));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
  hasTouch: true };

// Main-thread ms a second over the next `seconds`.
async function busy(cdp) {
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const t0 = await task();
  await new Promise((ok) => setTimeout(ok, seconds * 1000));
  return ((await task()) - t0) / seconds * 1000;
}

// The empty animation-frame loop.
async function emptyLoop() {
  const ctx = await browser.newContext(phone);
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.setContent('<!doctype html><canvas width=1170 height=2532></canvas><script>' +
    'const loop = () => requestAnimationFrame(loop); requestAnimationFrame(loop);</script>');
  await page.waitForTimeout(1500);
  return { page, ctx, cdp };
}

// The game from a fresh save: through the tutorial into the house, which then holds still.
async function stillHouse() {
  const ctx = await browser.newContext(phone);
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Performance.enable');
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => window.whiskerhouse && window.whiskerhouse.firstFrameMs(),
    null, { timeout: 30000 });
  await page.waitForFunction(() => window.whiskerhouse.query('screen') === 'tyut', null,
    { timeout: 30000 });
  // A tap on the tutorial's next button a page, until the house shows.
  const screen = () => page.evaluate(() => window.whiskerhouse.query('screen'));
  for (let tries = 0; (await screen()) !== 'game'; ++tries) {
    if (tries > 60) throw new Error(`the tutorial did not lead into the house (${await screen()})`);
    const at = await page.evaluate(() => window.whiskerhouse.query('point tyut.rightBtn'));
    const [x, y] = at.split(' ').map(Number);
    if (!Number.isNaN(x)) await page.touchscreen.tap(x, y);
    await page.waitForTimeout(120);
  }
  // The easing and the first ticks in the house settle, and the page's art fetched ahead
  // arrives.
  await page.waitForTimeout(10000);
  return { page, ctx, cdp };
}

const ticks = async (page) => Number((await page.evaluate(() =>
  window.whiskerhouse.query('stats'))).match(/ticks=(\d+)/)[1]);

try {
  const floor = [], house = [], rates = [];
  const empty = await emptyLoop();
  const game = await stillHouse();
  for (let r = 0; r < rounds; ++r) {
    floor.push(await busy(empty.cdp));
    const t0 = await ticks(game.page);
    house.push(await busy(game.cdp));
    rates.push(((await ticks(game.page)) - t0) / seconds);
  }
  const line = (what, v) => {
    const s = [...v].sort((a, b) => a - b);
    console.log(`${what.padEnd(44)} ${s[s.length >> 1].toFixed(1).padStart(6)} ms/s main thread` +
      ` (${s.map((x) => x.toFixed(1)).join(', ')}; ${seconds} s each)`);
  };
  console.log(`headless Chromium, ${phone.viewport.width}x${phone.viewport.height} at ` +
    `${phone.deviceScaleFactor}x, site ${site}`);
  line('empty requestAnimationFrame loop', floor);
  line('still house', house);
  console.log(`the still house ticked ${rates.map((x) => x.toFixed(1)).join(', ')} times a second`);
  await empty.ctx.close();
  await game.ctx.close();
} finally {
  await browser.close();
  server.kill();
}
