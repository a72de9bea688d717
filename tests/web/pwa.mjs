// The browser version as an app a phone keeps: installable (as Chromium itself decides it), a
// service worker that serves the house with the server stopped, a new version that waits
// while the game plays and comes at the next start with the save untouched, a touch on a
// screen not drawn yet that reaches nothing; and one Lighthouse run (a phone on a slow mobile
// link, simulated) with no console error, its performance figures printed for docs/web.md.
//
//   node pwa.mjs SITE_DIR WORK_DIR
//
// The site is copied into WORK_DIR (the update case changes its copy). One line per case;
// exit status 1 when any case fails.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { chromium } from 'playwright-core';

import { freePort, serveSite, sleep, until, waitFor } from './helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const siteDir = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const workDir = path.resolve(process.argv[3] || fs.mkdtempSync('/tmp/whiskerhouse-pwa-'));
const kPhone = { width: 390, height: 844 };
const kSaveKey = 'whiskerhouse';
const kRunLimitMs = 300_000;


const results = [];
async function check(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok      ${name}`);
  } catch (e) {
    results.push(false);
    console.log(`FAILED  ${name}: ${e.message}`);
  }
}
function expect(cond, why) {
  if (!cond) throw new Error(why);
}

// --- the server, on one port for the whole run (the worker belongs to its origin)

let server = null;
async function serve(dir, port) {
  const { proc, up, err } = await serveSite(root, dir, port);
  if (!up) throw new Error(`serve.py did not start: ${err.trim()}`);
  server = proc;
}
async function stopServer() {
  if (!server) return;
  const gone = new Promise((r) => server.once('exit', r));
  server.kill();
  await gone;
  server = null;
}
process.on('exit', () => server?.kill());

// --- pages: Playwright over the browser's DevTools port

async function phone(browser) {
  const ctx = await browser.newContext({ viewport: kPhone, deviceScaleFactor: 3, isMobile: true,
    hasTouch: true });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  const logs = [];
  page.on('console', (m) => logs.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => logs.push(`pageerror: ${e.message}`));
  return { ctx, page, cdp, logs };
}

const query = (page, line) => page.evaluate((l) => window.whiskerhouse.query(l), line);
const gameUp = (page) => until('the first frame', () => page.evaluate(() =>
  typeof (window.whiskerhouse && window.whiskerhouse.firstFrameMs()) === 'number'), 30_000);
const drawnOn = (page, screen) => until(`the ${screen} screen drawn`, async () =>
  (await query(page, 'screen')) === screen && / behind=0$/.test(await query(page, 'stats')), 30_000);
const workerActive = (page) => until('the offline worker active', () => page.evaluate(async () => {
  const reg = await navigator.serviceWorker.getRegistration();
  return !!(reg && reg.active && reg.active.state === 'activated');
}), 60_000, 250);

function saveText(values) {
  const lines = Object.entries(values).map(([k, v]) => `${JSON.stringify(k)}\t${v}`);
  return ['whiskerhouse save 1', ...lines, ''].join('\n');
}

// Width and height of a PNG, from its header.
function pngSize(buf) {
  expect(buf.subarray(1, 4).toString() === 'PNG', 'not a PNG');
  return [buf.readUInt32BE(16), buf.readUInt32BE(20)];
}

async function installable(browser, base) {
  // The browser's own profile: an app is not installed from a private window.
  const page = await browser.contexts()[0].newPage();
  const cdp = await page.context().newCDPSession(page);
  await check('Chromium finds the page installable, with a manifest of ours', async () => {
    await page.goto(base);
    await gameUp(page);
    const errors = await waitFor('no installability errors', async () => {
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      if (installabilityErrors.length) throw new Error(JSON.stringify(installabilityErrors));
      return installabilityErrors;
    }, 20_000, 500);
    expect(errors.length === 0, JSON.stringify(errors));
    const got = await cdp.send('Page.getAppManifest');
    expect(got.errors.length === 0, `manifest errors: ${JSON.stringify(got.errors)}`);
    const m = JSON.parse(got.data);
    expect(m.name === 'Whisker House' && m.short_name, `name ${m.name}, short name ${m.short_name}`);
    expect(['standalone', 'fullscreen'].includes(m.display), `display ${m.display}`);
    expect(m.orientation === 'portrait', `orientation ${m.orientation}`);
    expect(/^#[0-9a-f]{6}$/i.test(m.theme_color) && /^#[0-9a-f]{6}$/i.test(m.background_color),
      'theme and background colours');
    // Every icon the page and the manifest name is there, at the size it says.
    const wanted = m.icons.filter((i) => i.type === 'image/png')
      .map((i) => ({ src: i.src, size: i.sizes, purpose: i.purpose || 'any' }));
    const head = await page.evaluate(() => [...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')]
      .map((l) => ({ src: l.getAttribute('href'), size: l.getAttribute('sizes'), rel: l.rel })));
    const apple = head.find((l) => l.rel === 'apple-touch-icon');
    expect(apple, 'no apple-touch-icon');
    wanted.push({ src: apple.src, size: '180x180', purpose: 'apple' });
    for (const l of head.filter((x) => x.rel === 'icon')) wanted.push({ src: l.src, size: l.size, purpose: 'favicon' });
    for (const purpose of ['any', 'maskable']) {
      for (const size of purpose === 'any' ? ['192x192', '512x512'] : ['512x512']) {
        expect(wanted.some((w) => w.purpose.split(' ').includes(purpose) && w.size === size),
          `no ${purpose} icon at ${size}`);
      }
    }
    for (const w of wanted) {
      const r = await page.request.get(new URL(w.src, base).href);
      expect(r.ok(), `${w.src}: HTTP ${r.status()}`);
      if (w.src.endsWith('.png')) {
        const [x, y] = pngSize(await r.body());
        expect(`${x}x${y}` === w.size, `${w.src} is ${x}x${y}, not ${w.size}`);
      }
    }
  });
  await page.close();
}

async function offline(browser, base, port) {
  const { ctx, page, logs } = await phone(browser);
  await check('after the first visit a service worker serves the page; with the server stopped a reload plays on', async () => {
    await page.goto(base);
    await gameUp(page);
    await workerActive(page);
    await page.reload();
    await gameUp(page);
    expect(await page.evaluate(() => !!navigator.serviceWorker.controller), 'no worker controls the reloaded page');
    await stopServer();
    try {
      const r = await page.request.get(base).catch(() => null);
      expect(!r, 'the server still answers');
      await page.reload();
      await gameUp(page);
      await drawnOn(page, 'tyut');
      // The tutorial's pictures and the font came from the worker: the page is drawn whole.
      const missing = logs.filter((l) => /missing or broken|did not load|did not come/.test(l));
      expect(missing.length === 0, missing.join('; '));
      await page.screenshot({ path: path.join(workDir, 'offline-tutorial.png') });
    } finally {
      await serve(path.join(workDir, 'site'), port);
    }
  });
  await ctx.close();
}

// The site's next version in its copy: the page changed, the worker stamped again.
function nextVersion(dir) {
  const page = path.join(dir, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</body>', '<!-- next version -->\n</body>'));
  for (const ext of ['.br', '.gz']) fs.rmSync(page + ext, { force: true });
  const script = `
import runpy, sys
site = runpy.run_path(sys.argv[1])
print(site["stamp_worker"](sys.argv[2], sys.argv[3], site["site_files"](sys.argv[3])))
`;
  for (const ext of ['.br', '.gz']) fs.rmSync(path.join(dir, 'sw.js' + ext), { force: true });
  return execFileSync('/usr/bin/python3', ['-c', script, path.join(root, 'tools/web/site.py'),
    path.join(root, 'src/web/page'), dir], { encoding: 'utf8' }).trim();
}

async function update(browser, base) {
  const phoneTab = await phone(browser);
  const { ctx } = phoneTab;
  let { page } = phoneTab;
  await check('a new version waits while the game plays, comes at the next start, and the save is kept', async () => {
    const seed = saveText({ ft: 'true', upd: '3', coin: '321', room: '3', startTime: `${Date.now()}.0` });
    await page.goto(`${base}prefetch.json`);
    await page.evaluate(([k, v]) => localStorage.setItem(k, v), [kSaveKey, seed]);
    await page.goto(base);
    await gameUp(page);
    await workerActive(page);
    await page.reload();
    await gameUp(page);
    await until('the house', async () => (await query(page, 'screen')) === 'game', 30_000);
    const next = nextVersion(path.join(workDir, 'site'));
    // The browser looks for a new worker at each start; here at once.
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await until('the new version installed and waiting', () => page.evaluate(async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return !!(reg.waiting && reg.waiting.state === 'installed');
    }), 60_000, 250);
    const ticks = async () => Number(/ticks=(\d+)/.exec(await query(page, 'stats'))[1]);
    const before = await ticks();
    await sleep(500);
    expect(await ticks() > before, 'the game stopped while the new version came');
    expect(!(await page.content()).includes('next version'), 'the running page changed');
    expect(await query(page, 'screen') === 'game', 'the game left the house');
    // A reload of the open page keeps its version: the game is never swapped under it.
    await page.reload();
    await gameUp(page);
    expect(!(await page.content()).includes('next version'), 'a reload took the new version under the open page');
    // The next start, once the app was closed, has the new version. The waiting worker takes
    // over only once no page of the old version is left, and a start that comes before the
    // browser has let the closed page go is still the old version's: then the player closes
    // and starts again, as here, until the new version comes (or 30 s pass).
    const started = Date.now();
    for (;;) {
      await page.close();
      await sleep(500);
      page = await ctx.newPage();
      await page.goto(base);
      const seen = await until('the new version\'s page', async () =>
        (await page.content()).includes('next version'), 5_000, 250).then(() => true, () => false);
      if (seen) break;
      expect(Date.now() - started < 30_000, 'the new version\'s page within 30 s of closing the old');
    }
    await gameUp(page);
    await until('the house again', async () => (await query(page, 'screen')) === 'game', 30_000);
    expect(await query(page, 'get coin') === '321', `the house has ${await query(page, 'get coin')} coins, not the save's 321`);
    const caches = await page.evaluate(() => caches.keys());
    expect(caches.length === 1 && caches[0].endsWith(next), `the caches are ${caches.join(', ')}, not the version ${next}'s alone`);
  });
  await ctx.close();
}

async function unseenTap(browser, base) {
  const { ctx, page, cdp } = await phone(browser);
  await check('a touch on the tutorial before its art is drawn reaches nothing; once drawn one does', async () => {
    // The tutorial's pictures held back: the title stays on the canvas while the stage is on.
    await cdp.send('Fetch.enable', { patterns: [{ urlPattern: '*tutorial*' }] });
    const held = [];
    cdp.on('Fetch.requestPaused', (e) => held.push(e.requestId));
    await page.goto(base);
    await gameUp(page);
    await until('the tutorial on the stage, its art held back', async () =>
      (await query(page, 'screen')) === 'tyut' && / behind=1$/.test(await query(page, 'stats')), 30_000);
    const at = (await query(page, 'point tyut.rightBtn')).split(' ').map(Number);
    expect(at.every(Number.isFinite), 'no point on the tutorial\'s next button');
    await page.touchscreen.tap(at[0], at[1]);
    await sleep(300);
    await cdp.send('Fetch.disable');
    for (const requestId of held) await cdp.send('Fetch.continueRequest', { requestId }).catch(() => {});
    await drawnOn(page, 'tyut');
    await sleep(300);
    const page1 = await query(page, 'clip tyut.tsMC');
    expect(/^frame=1 /.test(page1), `the touch before the tutorial was drawn turned it to ${page1}`);
    await page.touchscreen.tap(at[0], at[1]);
    await until('the second page', async () => /^frame=2 /.test(await query(page, 'clip tyut.tsMC')), 5_000);
  });
  await ctx.close();
}

async function lighthouseRun(port, base) {
  await check('Lighthouse: the page loads on a slow phone with no console error', async () => {
    const { lhr } = await lighthouse(base, {
      port, output: 'json', logLevel: 'error', onlyCategories: ['performance', 'best-practices'],
      formFactor: 'mobile', throttlingMethod: 'simulate',
      screenEmulation: { mobile: true, width: kPhone.width, height: kPhone.height, deviceScaleFactor: 3, disabled: false },
    });
    fs.writeFileSync(path.join(workDir, 'lighthouse.json'), JSON.stringify(lhr));
    const origin = new URL(base).origin;
    // Only the reachability probe goes outside the site; a machine without the internet fails
    // it, which is no fault of the page.
    const errors = (lhr.audits['errors-in-console'].details?.items || []).filter((i) =>
      !(i.source === 'network' && i.sourceLocation?.url && new URL(i.sourceLocation.url).origin !== origin));
    expect(errors.length === 0, errors.map((e) => `${e.source}: ${e.description}`).join('; '));
    const a = lhr.audits;
    const s = (id) => `${(a[id].numericValue / 1000).toFixed(2)} s`;
    console.log(`        performance ${Math.round(lhr.categories.performance.score * 100)}; first contentful ` +
      `paint ${s('first-contentful-paint')}, largest ${s('largest-contentful-paint')}, speed index ` +
      `${s('speed-index')}, interactive ${s('interactive')}, total blocking ` +
      `${Math.round(a['total-blocking-time'].numericValue)} ms, transfer ` +
      `${(a['total-byte-weight'].numericValue / 1024).toFixed(0)} KB (Lighthouse ${lhr.lighthouseVersion}, ` +
      `simulated: ${lhr.configSettings.throttling.rttMs} ms RTT, ` +
      `${(lhr.configSettings.throttling.throughputKbps / 1024).toFixed(1)} Mbps, CPU ` +
      `${lhr.configSettings.throttling.cpuSlowdownMultiplier}x)`);
  });
}

async function main() {
  const watchdog = setTimeout(() => {
    console.log(`FAILED  the run: not over after ${kRunLimitMs / 1000} s`);
    process.exit(1);
  }, kRunLimitMs);
  expect(fs.existsSync(path.join(siteDir, 'sw.js')), `no site at ${siteDir} (tools/web/build.sh builds it)`);
  fs.mkdirSync(workDir, { recursive: true });
  const copy = path.join(workDir, 'site');
  fs.rmSync(copy, { recursive: true, force: true });
  fs.cpSync(siteDir, copy, { recursive: true });
  const port = await freePort();
  await serve(copy, port);
  const base = `http://127.0.0.1:${port}/`;
  const asRoot = process.getuid?.() === 0;
  const chrome = await chromeLauncher.launch({
    chromePath: '/usr/bin/chromium',
    chromeFlags: ['--headless', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run',
      ...(asRoot ? ['--no-sandbox'] : [])],
  });
  let browser;
  try {
    await lighthouseRun(chrome.port, base);
    browser = await chromium.connectOverCDP(`http://127.0.0.1:${chrome.port}`);
    await installable(browser, base);
    await unseenTap(browser, base);
    await offline(browser, base, port);
    await update(browser, base);
  } finally {
    await browser?.close().catch(() => {});
    await chrome.kill();
    await stopServer();
    clearTimeout(watchdog);
  }
  process.exitCode = results.every(Boolean) ? 0 : 1;
}

main().catch((e) => {
  console.log(`FAILED  the run: ${e.stack || e.message}`);
  process.exitCode = 1;
});
