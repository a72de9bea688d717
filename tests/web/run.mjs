// The browser version in Chromium, handled as a phone would handle it: a portrait viewport, real
// touch events, the tab going behind another and coming back, a reload.
//
//   node run.mjs [SITE_DIR [WORK_DIR]]
//
// SITE_DIR is the built site (default build-web/site), WORK_DIR where the screenshot goes
// (default: a new temporary folder). One line per case; exit status 1 when any case fails.
//
// Pages are driven over plain CDP, not through Playwright's page objects, for two reasons:
// Playwright's evaluate runs with a user gesture, which would unlock audio without any touch;
// and its page sessions turn on focus emulation, which keeps a tab visible behind another.
// Playwright launches the browser and carries the protocol.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { freePort, serveSite, sleep, until, waitFor } from './helpers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const siteDir = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const workDir = process.argv[3]
  ? path.resolve(process.argv[3])
  : fs.mkdtempSync(path.join(os.tmpdir(), 'whiskerhouse-web-'));

const kSaveKey = 'whiskerhouse';
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };
const kRunLimitMs = 180_000;  // a hung browser ends the run rather than the CI job
const kSwipeMaxMs = 800;  // the longest a drag may take and still be a swipe (the game's gesture rule)

// --- the server

async function startServer() {
  for (let attempt = 0; ; ++attempt) {
    const port = await freePort();
    const { proc, up, err } = await serveSite(root, siteDir, port);
    if (up) return { port, stop: () => proc.kill() };
    // The port went to someone else between asking and binding: try another.
    if (attempt === 2) throw new Error(`serve.py did not start: ${err.trim()}`);
  }
}

// --- a tab over CDP, through the browser's session (Playwright leaves tabs it did not open alone)

class Tabs {
  constructor(session) {
    this.session = session;
    this.tabs = new Map();  // sessionId -> Tab
    session.on('Target.receivedMessageFromTarget', ({ sessionId, message }) => {
      this.tabs.get(sessionId)?.receive(JSON.parse(message));
    });
    session.on('Target.detachedFromTarget', ({ sessionId }) => this.tabs.get(sessionId)?.detached());
  }

  // A browsing context of its own: its own local storage, its own window.
  async newContext() {
    const { browserContextId } = await this.session.send('Target.createBrowserContext');
    return browserContextId;
  }

  async openTab(name, contextId) {
    const { targetId } = await this.session.send('Target.createTarget',
      { url: 'about:blank', browserContextId: contextId });
    const { sessionId } = await this.session.send('Target.attachToTarget', { targetId, flatten: false });
    const tab = new Tab(this, name, targetId, sessionId);
    this.tabs.set(sessionId, tab);
    await Promise.all([
      tab.send('Page.enable'), tab.send('Runtime.enable'), tab.send('Log.enable'),
      tab.send('Emulation.setDeviceMetricsOverride', kPhone),
      tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 }),
    ]);
    return tab;
  }
}

const allLogs = [];    // every tab's console and log lines, printed when something fails
const pageErrors = [];  // uncaught exceptions in any tab: each one fails the run

class Tab {
  constructor(tabs, name, targetId, sessionId) {
    Object.assign(this, { tabs, name, targetId, sessionId });
    this.nextId = 1;
    this.pending = new Map();
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.tabs.session.send('Target.sendMessageToTarget',
        { sessionId: this.sessionId, message: JSON.stringify({ id, method, params }) }).catch(reject);
    });
  }

  receive(msg) {
    if (msg.id !== undefined) {
      const p = this.pending.get(msg.id);
      if (!p) return;
      this.pending.delete(msg.id);
      if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
      else p.resolve(msg.result);
      return;
    }
    const { method, params } = msg;
    if (method === 'Runtime.consoleAPICalled') {
      const text = params.args.map((a) => a.value ?? a.description ?? a.type).join(' ');
      allLogs.push(`[${this.name}] console.${params.type}: ${text}`);
    } else if (method === 'Log.entryAdded') {
      const { level, text, url } = params.entry;
      allLogs.push(`[${this.name}] ${level}: ${text} ${url || ''}`);
    } else if (method === 'Page.fileChooserOpened') {
      this.onFileChooser?.(params);
    } else if (method === 'Runtime.exceptionThrown') {
      const d = params.exceptionDetails;
      const text = d.exception?.description || d.text;
      pageErrors.push(`[${this.name}] ${text.split('\n')[0]}`);
      allLogs.push(`[${this.name}] pageerror: ${text}`);
    }
  }

  detached() {
    for (const p of this.pending.values()) p.reject(new Error(`${this.name} went away`));
    this.pending.clear();
  }

  // Runs `expression` in the page, with no user gesture: only touches count as the player's.
  async eval(expression) {
    const r = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) {
      throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
    }
    return r.result.value;
  }

  query(line) { return this.eval(`window.whiskerhouse.query(${JSON.stringify(line)})`); }
  async prop(pathName) { return Number(await this.query(`prop ${pathName}`)); }
  audioState() { return this.eval('window.whiskerhouse.audioState()'); }
  visibility() { return this.eval('document.visibilityState'); }

  // Until the canvas shows the stage as it is (a touch on an older frame reaches nothing).
  drawn() {
    return until('the canvas to show the stage', async () => / behind=0/.test(await this.query('stats')), 10_000);
  }

  // CSS pixels where a finger lands on the clip; undefined while it is off screen or covered.
  async point(clip) {
    const a = await this.query(`point ${clip}`);
    if (a === 'none') return undefined;
    const [x, y] = a.split(' ').map(Number);
    if (!Number.isFinite(x) || !Number.isFinite(y)) throw new Error(`point ${clip}: ${a}`);
    return { x, y };
  }

  async goto(url) {
    const r = await this.send('Page.navigate', { url });
    if (r.errorText) throw new Error(`${url}: ${r.errorText}`);
  }

  // Until the game has drawn its first frame: before it, the runtime may not answer.
  async gameUp() {
    await until('the first frame', async () =>
      typeof await this.eval('window.whiskerhouse && window.whiskerhouse.firstFrameMs()') === 'number',
    20_000);
  }

  async reload() {
    await this.eval('window.beforeReload = true');
    await this.send('Page.reload');
    await until('the reloaded page', async () => await this.eval('window.beforeReload') === undefined,
      20_000);
    await this.gameUp();
  }

  touch(type, x, y) {
    const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    return this.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  async tap({ x, y }) {
    await this.touch('touchStart', x, y);
    await sleep(40);
    await this.touch('touchEnd', x, y);
  }

  // A thumb resting at `rest` while another finger swipes across the middle ('left': from
  // right to left), then the thumb lifts.
  // Few moves: a swipe is quick, and each event takes its time on a busy machine.
  async swipeBesideAThumb(rest, direction, steps = 4) {
    const point = (id, x, y) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
    const thumb = point(1, rest.x, rest.y);
    const send = (type, touchPoints) => this.send('Input.dispatchTouchEvent', { type, touchPoints });
    await send('touchStart', [thumb]);
    await sleep(300);
    const [from, to] = direction === 'left' ? [0.8, 0.2] : [0.2, 0.8];
    const y = kPhone.height * 0.5;
    await send('touchStart', [thumb, point(2, kPhone.width * from, y)]);
    for (let i = 1; i <= steps; ++i) {
      await sleep(16);
      await send('touchMove', [thumb, point(2, kPhone.width * (from + ((to - from) * i) / steps), y + i)]);
    }
    // Both lift (the protocol lifts every point at a touchEnd): the thumb, then the finger.
    await send('touchEnd', []);
  }

  // A quick drag across the middle of the screen, a move every frame: 'left' moves the finger
  // from right to left. Returns how long it took, from the finger down to its lifting.
  async swipe(direction, steps = 8) {
    const [from, to] = direction === 'left' ? [0.8, 0.2] : [0.2, 0.8];
    const y = kPhone.height * 0.5;
    const start = Date.now();
    await this.touch('touchStart', kPhone.width * from, y);
    for (let i = 1; i <= steps; ++i) {
      await sleep(16);
      // A little drift down, as a thumb makes.
      await this.touch('touchMove', kPhone.width * (from + ((to - from) * i) / steps), y + i * 2);
    }
    await this.touch('touchEnd', kPhone.width * to, y + steps * 2);
    return Date.now() - start;
  }

  // A swipe the game takes: one that a busy machine delivered slower than a swipe may be
  // (the game's limit) and that did not change the room is made again, twice at most.
  async swipeRoom(direction) {
    const before = await this.prop('game p');
    let took = 0;
    for (let tries = 0; tries < 3; ++tries) {
      took = await this.swipe(direction);
      const changed = await until('the room to change', async () => await this.prop('game p') !== before,
        3_000).then(() => true, () => false);
      if (changed) return took;
      if (took <= kSwipeMaxMs) break;
    }
    throw new Error(`still in room ${before} after a swipe to the ${direction} (it took ${took} ms)`);
  }

  // The centre of an element of the page, in CSS pixels; undefined while it is hidden.
  element(id) {
    return this.eval(`(() => {
      const e = document.getElementById(${JSON.stringify(id)});
      const r = e && e.getBoundingClientRect();
      if (!r || !r.width || !r.height) return undefined;
      return { x: r.x + r.width / 2, y: r.y + r.height / 2, left: r.x, top: r.y, right: r.right,
               bottom: r.bottom };
    })()`);
  }

  // Taps `id` (a button that opens the page's file picker) and picks `file` in the picker.
  async pickFile(id, file) {
    await this.send('Page.setInterceptFileChooserDialog', { enabled: true });
    const opened = new Promise((resolve) => { this.onFileChooser = resolve; });
    await this.tap(await waitFor(`#${id} on the page`, () => this.element(id)));
    const { backendNodeId } = await Promise.race([opened,
      sleep(5_000).then(() => { throw new Error(`#${id} opened no file picker`); })]);
    await this.send('DOM.setFileInputFiles', { files: [file], backendNodeId });
  }

  // Every item of the page's local storage.
  storage() {
    return this.eval(`Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)]))`);
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return data;
  }

  // Distinct colours on a copy of the canvas at an eighth of its size (or of a PNG, base64).
  colours(pngBase64) {
    return this.eval(`(async () => {
      let src = document.getElementById('stage');
      const png = ${JSON.stringify(pngBase64 || '')};
      if (png) { src = new Image(); src.src = 'data:image/png;base64,' + png; await src.decode(); }
      const w = Math.max(1, Math.round(src.width / 8)), h = Math.max(1, Math.round(src.height / 8));
      const c = document.createElement('canvas');
      c.width = w; c.height = h;
      const x = c.getContext('2d');
      x.drawImage(src, 0, 0, w, h);
      const d = x.getImageData(0, 0, w, h).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      return seen.size;
    })()`);
  }

  // The save as the page's local storage holds it, as key -> value text.
  async storedSave() {
    const text = await this.eval(`localStorage.getItem(${JSON.stringify(kSaveKey)})`);
    if (text === null) return null;
    const [head, ...lines] = text.split('\n');
    if (head !== 'whiskerhouse save 1') throw new Error(`the stored save starts "${head}"`);
    const out = {};
    for (const l of lines) {
      const tab = l.indexOf('\t');
      if (tab > 0) out[JSON.parse(l.slice(0, tab))] = l.slice(tab + 1);
    }
    return out;
  }
}

// --- the seeded save: tutorial done, 500 coins, in the father's room (3), where spot 3 (pays 4)
// is due and every other spot rests.

const kSeedCoins = 500;
const kReadySpot = 'game.room3.spot3Mc';
const kReadySpotPay = 4;

function seededSave(nowMs) {
  const now = Math.floor(nowMs / 1000);
  const v = {
    ft: 'true', upd: '3', coin: String(kSeedCoins), room: '3', dai: '1', week: '1', minit: '0',
    nowtime: String(now), startTime: `${nowMs}.0`, startTime1: `${nowMs}.0`, startTime2: `${nowMs}.0`,
    itemList: JSON.stringify(Array.from({ length: 12 }, (_, i) => [`n${i + 1}Mc`, 0])),
    itemRlist: JSON.stringify(Array.from({ length: 15 }, (_, i) => [`r${i + 1}Mc`, 0])),
  };
  for (const c of [2, 3, 4]) {
    Object.assign(v, { [`c${c}cat`]: '1', [`c${c}exp`]: '0', [`c${c}love`]: '1', [`cat${c}time`]: '0' });
  }
  for (const g of [2, 3, 4]) v[`gift${g}Flag`] = 'false';
  for (let t = 1; t <= 6; ++t) v[`ftori${t}`] = '[]';
  for (let n = 1; n <= 4; ++n) v[`nora${n}time`] = '0';
  for (let i = 1; i <= 12; ++i) v[`item${i}time`] = String(now);
  v.item3time = String(now - 400);
  const lines = Object.entries(v).map(([k, x]) => `${JSON.stringify(k)}\t${x}`);
  return ['whiskerhouse save 1', ...lines, ''].join('\n');
}

// --- cases

const results = [];

async function check(name, body) {
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok      ${name}`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAILED  ${name}: ${e.message}`);
  }
}

function expect(cond, why) {
  if (!cond) throw new Error(why);
}

const screensOf = async (tab) => (await tab.query('screens')).split(' ').filter(Boolean);

// A new player: the opening, the first touch.
async function newPlayer(tabs, base) {
  const tab = await tabs.openTab('new player', await tabs.newContext());
  const audioBefore = new Set();
  await check('the start-up reaches the opening', async () => {
    await tab.goto(base);
    await tab.gameUp();
    const screens = await waitFor('a screen after the splashes', async () => {
      audioBefore.add(await tab.audioState());
      const s = await screensOf(tab);
      return s.some((l) => ['op', 'tyut', 'game'].includes(l)) ? s : undefined;
    }, 20_000);
    expect(screens.includes('op'), `the root went ${screens.join(' → ')}, never through the opening`);
  });

  let tapped = false;
  await check('audio waits for the first touch, which starts it', async () => {
    const button = await waitFor('the tutorial\'s next button', () => tab.point('tyut.rightBtn'));
    audioBefore.add(await tab.audioState());
    await tab.tap(button);
    tapped = true;
    const early = [...audioBefore].filter((s) => s !== 'none' && s !== 'suspended');
    expect(early.length === 0, `audio was "${early.join('", "')}" before any touch`);
    await waitFor('audio running after the touch', async () => {
      const s = await tab.audioState();
      if (s === 'running') return true;
      throw new Error(`audio is "${s}"`);
    }, 5_000);
  });

  await check('one touch is one tap (the tutorial turns one page)', async () => {
    expect(tapped, 'no touch was made: the tutorial\'s button never showed');
    await sleep(300);  // long enough for a doubled tap to land too
    const page = await tab.query('clip tyut.tsMC');
    expect(/^frame=2 /.test(page), `after one touch the tutorial shows ${page}, not its second page`);
  });

  // The exit service's question, as the page shows it over the canvas: the centre of a button,
  // or undefined while the question is closed.
  const question = () => tab.eval(`(() => {
    const box = document.getElementById('leave');
    if (box.hidden) return undefined;
    const r = document.getElementById('leave-stay').getBoundingClientRect();
    const l = document.getElementById('leave-go').getBoundingClientRect();
    return { stay: { x: r.x + r.width / 2, y: r.y + r.height / 2 },
             leave: { x: l.x + l.width / 2, y: l.y + l.height / 2 } };
  })()`);
  const page = async () => (await tab.query('clip tyut.tsMC')).match(/^frame=(\d+) /)?.[1];

  let asked = null;
  await check('the back gesture asks before leaving; Stay plays on', async () => {
    expect(tapped, 'no touch was made: the tutorial\'s button never showed');
    const before = await page();
    // Back in the history, as the browser's back gesture goes: the game hears its back key.
    await tab.eval('history.back()');
    asked = await waitFor('the question "Leave Whisker House?"', question, 5_000);
    fs.writeFileSync(path.join(workDir, 'leave-question.png'),
      Buffer.from(await tab.screenshot(), 'base64'));
    await tab.tap(asked.stay);
    await until('the question to close', async () => await question() === undefined, 3_000);
    expect(await tab.query('screen') === 'tyut', `after Stay the game is on "${await tab.query('screen')}"`);
    expect(await page() === before, `after Stay the tutorial shows page ${await page()}, not ${before}`);
    // Playing on: the game takes touches again.
    await tab.tap(await waitFor('the tutorial\'s next button', () => tab.point('tyut.rightBtn')));
    await until('the next page', async () => Number(await page()) === Number(before) + 1, 3_000);
  });

  await check('the back gesture again closes the question', async () => {
    expect(asked, 'the question never showed');
    await tab.eval('history.back()');
    await waitFor('the question again', question, 5_000);
    const before = await page();
    await tab.eval('history.back()');
    await until('the question to close', async () => await question() === undefined, 3_000);
    await sleep(300);  // a back key that also reached the game would have asked again by now
    expect(await question() === undefined, 'the second back press asked again');
    expect(await tab.eval('location.href') !== 'about:blank', 'the page was left');
    expect(await page() === before, `the tutorial went from page ${before} to ${await page()}`);
  });

  await check('Leave leaves the game and the page', async () => {
    expect(asked, 'the question never showed');
    await tab.eval('history.back()');
    const q = await waitFor('the question again', question, 5_000);
    await tab.tap(q.leave);
    // Leaving goes back past the page's own entry to the one before.
    await until('the page to be left', async () => {
      try {
        return await tab.eval('location.href') === 'about:blank';
      } catch {
        return false;  // the page is going away
      }
    }, 5_000);
  });
}

// A player with a house: a tap, the father's room, a swipe, going behind, a reload.
async function player(tabs, base) {
  const contextId = await tabs.newContext();
  const tab = await tabs.openTab('player', contextId);
  let open = false;
  await check('a saved game opens in the house', async () => {
    // The save goes in before the game's page first loads.
    await tab.goto(`${base}prefetch.json`);
    const seed = JSON.stringify(seededSave(Date.now()));
    await tab.eval(`localStorage.setItem(${JSON.stringify(kSaveKey)}, ${seed})`);
    await tab.goto(base);
    await tab.gameUp();
    const screens = await waitFor('a screen after the splashes', async () => {
      const s = await screensOf(tab);
      return s.some((l) => ['op', 'tyut', 'game'].includes(l)) ? s : undefined;
    }, 20_000);
    expect(screens.at(-1) === 'game', `the root went ${screens.join(' → ')}, not to the house`);
    const coin = await tab.prop('game coin');
    expect(coin === kSeedCoins, `the house opened with ${coin} coins, not the save's ${kSeedCoins}`);
    open = true;
  });

  let live = null;  // the balance after the tap
  await check('a touch on a ready spot pays it once', async () => {
    expect(open, 'the house never opened');
    expect(await tab.query(`prop ${kReadySpot} flag`) === 'true',
      `${kReadySpot} is not ready in the seeded save`);
    const before = await tab.prop('game coin');
    const at = await waitFor(`${kReadySpot} on screen`, () => tab.point(`${kReadySpot}.catMc`));
    await tab.tap(at);
    await until('the balance to change', async () => await tab.prop('game coin') !== before, 5_000);
    await sleep(300);  // a doubled tap would have landed by now
    live = await tab.prop('game coin');
    expect(live === before + kReadySpotPay,
      `the balance went ${before} → ${live}; the spot pays ${kReadySpotPay}, once`);
  });

  await check('the father\'s room is drawn (screenshot)', async () => {
    expect(open, 'the house never opened');
    const room = await tab.prop('game p');
    expect(room === 3, `the room on screen is ${room}, not 3`);
    await waitFor('the father on screen', () => tab.point('game.room3.papa.catMc'));
    // Art arrives in the background; the canvas keeps the frame before until it is all there.
    const kMinColours = 200;
    const n = await waitFor(`at least ${kMinColours} colours on the canvas`, async () => {
      const c = await tab.colours();
      if (c >= kMinColours) return c;
      throw new Error(`${c} colours`);
    }, 15_000, 200);
    const png = await tab.screenshot();
    const file = path.join(workDir, 'father-room.png');
    fs.writeFileSync(file, Buffer.from(png, 'base64'));
    const shot = await tab.colours(png);
    expect(shot >= kMinColours, `the canvas has ${n} colours but the screenshot ${shot} (${file})`);
  });

  await check('a swipe changes the room', async () => {
    expect(open, 'the house never opened');
    const before = await tab.prop('game p');
    await tab.swipeRoom('left');
    const after = await tab.prop('game p');
    expect(after === before + 1, `a swipe to the left went from room ${before} to ${after}`);
  });

  await check('going behind stores the balance, coming back goes on', async () => {
    expect(live !== null, 'no balance to store: the tap before did not pay');
    // Another tab in the same window puts the game's tab behind it, as switching apps does.
    const { targetId: other } = await tabs.session.send('Target.createTarget',
      { url: 'about:blank', browserContextId: contextId });
    let saved, shown;
    try {
      await until('the game\'s tab to be hidden', async () => await tab.visibility() === 'hidden', 5_000);
      saved = await tab.storedSave();
      shown = await tab.query('prop game p');
    } finally {
      await tabs.session.send('Target.closeTarget', { targetId: other });
      await tabs.session.send('Target.activateTarget', { targetId: tab.targetId });
    }
    expect(saved?.coin === String(live), `the stored balance is ${saved?.coin}, the game had ${live}`);
    expect(saved.room === shown, `the stored room is ${saved.room}, the game showed ${shown}`);
    await until('the game\'s tab visible again', async () => await tab.visibility() === 'visible', 5_000);
    const screen = await tab.query('screen');
    expect(screen === 'game', `back from behind on "${screen}"`);
    const coin = await tab.prop('game coin');
    expect(coin === live, `back from behind with ${coin} coins, not ${live}`);
    // Going on: the game takes touches again.
    const room = await tab.prop('game p');
    await tab.swipeRoom('right');
    expect(await tab.prop('game p') === room - 1, `a swipe to the right after coming back went from room ${room} to ${await tab.prop('game p')}`);
  });

  await check('a reload goes on with the same save', async () => {
    expect(live !== null, 'no balance to compare: the tap before did not pay');
    // The room changed since the tab was last behind: only leaving the page can have stored it.
    const room = await tab.prop('game p');
    await tab.reload();
    const screens = await waitFor('the house after the reload', async () => {
      const s = await screensOf(tab);
      return s.includes('game') ? s : undefined;
    }, 20_000);
    expect(!screens.includes('op') && !screens.includes('tyut'),
      `the reload went ${screens.join(' → ')}: a new game, not the house`);
    const coin = await tab.prop('game coin');
    expect(coin === live, `the reloaded house has ${coin} coins, not ${live}`);
    const p = await tab.prop('game p');
    expect(p === room, `the reloaded house shows room ${p}, not ${room}`);
  });
}

// --- moving a house: the page's control downloads the save file and opens one; the file of
// tests/web/desktop-house.txt was written by the desktop game's --export.

const kDesktopHouse = path.join(here, 'desktop-house.txt');
// What every start writes (the splashes' times) and the clock update as the game comes back
// from behind: not the file's any more once the game has gone on.
const kStartKeys = new Set(['startTime1', 'startTime2', 'nowtime', 'minit', 'week']);

// key -> value text of a save file's lines.
function saveFileValues(text) {
  const lines = text.split('\n');
  const out = {};
  for (const l of lines.slice(1)) {
    const m = /^(\S+) (\S+) (.*)$/.exec(l);
    if (m) out[m[1]] = m[3];
  }
  return out;
}

async function carry(tabs, base) {
  const contextId = await tabs.newContext();
  const tab = await tabs.openTab('carry', contextId);
  const downloads = fs.mkdtempSync(path.join(workDir, 'downloads-'));
  await tabs.session.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: downloads, browserContextId: contextId });
  let open = false;
  await check('the house control sits beside the stage, not over it', async () => {
    await tab.goto(`${base}prefetch.json`);
    await tab.eval(`localStorage.setItem(${JSON.stringify(kSaveKey)}, ${JSON.stringify(seededSave(Date.now()))})`);
    await tab.goto(base);
    await tab.gameUp();
    await until('the house', async () => (await tab.query('screen')) === 'game', 20_000);
    open = true;
    const b = await waitFor('the house control', () => tab.element('carry-btn'));
    const stage = await tab.eval(`(() => {
      const w = innerWidth, h = innerHeight, s = Math.min(w / 720, h / 1280);
      return { left: (w - 720 * s) / 2, top: (h - 1280 * s) / 2, right: (w + 720 * s) / 2,
               bottom: (h + 1280 * s) / 2 };
    })()`);
    const apart = b.right <= stage.left || b.left >= stage.right || b.bottom <= stage.top ||
      b.top >= stage.bottom;
    expect(apart, `the control (${JSON.stringify(b)}) covers the stage (${JSON.stringify(stage)})`);
  });

  await check('the house downloads as its save file', async () => {
    expect(open, 'the house never opened');
    await tab.tap(await tab.element('carry-btn'));
    await waitFor('the menu', () => tab.element('carry-export'), 3_000);
    fs.writeFileSync(path.join(workDir, 'carry-menu.png'), Buffer.from(await tab.screenshot(), 'base64'));
    await tab.tap(await tab.element('carry-export'));
    const name = await tab.eval(`(() => { const d = new Date(), two = (n) => String(n).padStart(2, '0');
      return 'whiskerhouse-save-' + d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + '.txt'; })()`);
    const file = path.join(downloads, name);
    await until(`${name} downloaded`, () => fs.existsSync(file) && fs.statSync(file).size > 0, 5_000);
    const text = fs.readFileSync(file, 'utf8');
    const lines = text.trimEnd().split('\n');
    expect(lines[0] === 'Whisker House save 1', `the file starts "${lines[0]}"`);
    const values = saveFileValues(text);
    const keys = Object.keys(values);
    expect(lines.at(-1) === `end ${keys.length}`, `the file ends "${lines.at(-1)}", with ${keys.length} keys`);
    expect(values.coin === String(kSeedCoins), `the file has coin ${values.coin}, not ${kSeedCoins}`);
    for (const k of keys) {
      if (kStartKeys.has(k)) continue;  // the game's clock runs again as it comes back
      const live = await tab.query(`get ${k}`);
      expect(live === values[k], `the file has ${k} ${values[k]}, the game ${live}`);
    }
  });

  const question = async () => {
    const q = await tab.element('carry-ask');
    if (!q) return undefined;
    return tab.eval(`document.getElementById('carry-text').textContent`);
  };
  const chooseFile = async (file) => {
    await tab.tap(await tab.element('carry-btn'));
    await tab.pickFile('carry-import', file);
    return waitFor('the question over the stage', question, 5_000);
  };

  await check('a file is asked about first, and Keep keeps the house', async () => {
    expect(open, 'the house never opened');
    const before = await tab.storage();
    const asked = await chooseFile(kDesktopHouse);
    expect(asked === 'Replace this house with the one in desktop-house.txt?', `the question is "${asked}"`);
    fs.writeFileSync(path.join(workDir, 'carry-question.png'), Buffer.from(await tab.screenshot(), 'base64'));
    await tab.tap(await tab.element('carry-keep'));
    await until('the question to close', async () => await question() === undefined, 3_000);
    expect(JSON.stringify(await tab.storage()) === JSON.stringify(before), 'Keep changed the local storage');
  });

  await check('a house made on the desktop comes in whole, the one before kept', async () => {
    expect(open, 'the house never opened');
    const before = (await tab.storage())[kSaveKey];
    await chooseFile(kDesktopHouse);
    await tab.tap(await tab.element('carry-replace'));
    const file = saveFileValues(fs.readFileSync(kDesktopHouse, 'utf8'));
    await until('the imported house', async () => (await tab.query('screen')) === 'game' &&
      (await tab.prop('game coin')) === Number(file.coin), 20_000);
    for (const [k, v] of Object.entries(file)) {
      if (kStartKeys.has(k)) continue;
      const live = await tab.query(`get ${k}`);
      expect(live === v, `the desktop's file has ${k} ${v}, the page's game ${live}`);
    }
    // The save is the desktop's house alone: a key only the house before had is gone.
    const gone = await tab.query('get gift3Flag');
    expect(gone === 'unset', `gift3Flag of the house before is still there: ${gone}`);
    const kept = Object.entries(await tab.storage()).filter(([k]) => k.startsWith(`${kSaveKey}.before-import-`));
    expect(kept.length === 1, `${kept.length} copies kept before the import`);
    // What the page stored just before: the seeded house, the balance of the game it left.
    const keptCoin = /\n"coin"\t(\d+)\n/.exec(kept[0][1])?.[1];
    expect(keptCoin === String(kSeedCoins) && before.includes(`"coin"\t${kSeedCoins}\n`),
      `the copy kept before the import has coin ${keptCoin}`);
  });

  await check('a file that is not a save we read is refused and changes nothing', async () => {
    expect(open, 'the house never opened');
    const bad = path.join(workDir, 'newer-house.txt');
    fs.writeFileSync(bad, 'Whisker House save 2\ncoin integer 5\nend 1\n');
    const before = await tab.storage();
    const said = await chooseFile(bad);
    expect(said === 'This save was made by a newer Whisker House (save format 2); this one reads format 1.',
      `the page said "${said}"`);
    fs.writeFileSync(path.join(workDir, 'carry-refused.png'), Buffer.from(await tab.screenshot(), 'base64'));
    expect(await tab.element('carry-replace') === undefined, 'a refused file can still be taken in');
    await tab.tap(await tab.element('carry-ok'));
    await until('the note to close', async () => await question() === undefined, 3_000);
    expect(JSON.stringify(await tab.storage()) === JSON.stringify(before), 'the refused file changed the local storage');
  });
}

// --- two tabs on one save: the second waits, saying so, and takes the house when the first
// closes, with every coin the first one earned.

const kElsewhere = 'The house is open in another tab';

// The words of a note of the page (#id), while it shows.
async function noteText(tab, id) {
  const shown = await tab.element(id);
  if (!shown) return undefined;
  return tab.eval(`document.querySelector('#${id} p').textContent`);
}

// `locks`: the browser has Web Locks; without, the tabs ask each other over a BroadcastChannel
// (and the house's copy is left to the case with them).
async function twoTabs(tabs, base, locks = true) {
  const contextId = await tabs.newContext();
  const how = locks ? '' : ' (no Web Locks)';
  const open = async (name) => {
    const tab = await tabs.openTab(name + how, contextId);
    if (!locks) {
      await tab.send('Page.addScriptToEvaluateOnNewDocument',
        { source: 'delete Navigator.prototype.locks; delete navigator.locks;' });
    }
    return tab;
  };
  const first = await open('first tab');
  let second = null;
  let live = null;
  await check(`a second tab on the same save says so and waits${how}`, async () => {
    await first.goto(`${base}manifest.json`);
    await first.eval(`localStorage.setItem(${JSON.stringify(kSaveKey)}, ${JSON.stringify(seededSave(Date.now()))})`);
    await first.goto(base);
    await first.gameUp();
    expect(locks || await first.eval('navigator.locks === undefined'), 'the page still has Web Locks');
    await until('the house in the first tab', async () => (await first.query('screen')) === 'game', 20_000);
    second = await open('second tab');
    await second.goto(base);
    const said = await waitFor('the second tab\'s note', () => noteText(second, 'elsewhere'), 10_000);
    expect(said === kElsewhere, `the second tab says "${said}"`);
    fs.writeFileSync(path.join(workDir, 'second-tab.png'), Buffer.from(await second.screenshot(), 'base64'));
    // The first tab plays on and earns (in front again: a tab behind another takes no touch);
    // the second has not started a game that would write.
    await tabs.session.send('Target.activateTarget', { targetId: first.targetId });
    await until('the first tab in front', async () => await first.visibility() === 'visible', 5_000);
    await first.drawn();
    await first.tap(await waitFor(`${kReadySpot} on screen`, () => first.point(`${kReadySpot}.catMc`)));
    await until('the first tab\'s balance to change', async () => await first.prop('game coin') !== kSeedCoins, 5_000);
    live = await first.prop('game coin');
    await sleep(500);
    expect(await second.eval('window.whiskerhouse.firstFrameMs()') === undefined,
      'the second tab started its game while the first held the house');
    expect(await noteText(second, 'elsewhere') === kElsewhere, 'the note went away while the first tab is open');
  });

  await check(`the second tab takes the house over when the first closes, with no coin lost${how}`, async () => {
    expect(second && live !== null, 'the second tab never waited');
    const closed = Date.now();
    await tabs.session.send('Target.closeTarget', { targetId: first.targetId });
    await tabs.session.send('Target.activateTarget', { targetId: second.targetId });
    await second.gameUp();
    console.log(`        the second tab's first frame ${Date.now() - closed} ms after the first closed${how}`);
    await until('the house in the second tab', async () => (await second.query('screen')) === 'game', 20_000);
    const coin = await second.prop('game coin');
    expect(coin === live, `the second tab has ${coin} coins; the first had ${live}`);
    expect(await second.element('elsewhere') === undefined, 'the note is still over the game');
  });

  if (!locks) {
    await tabs.session.send('Target.closeTarget', { targetId: second.targetId }).catch(() => {});
    return;
  }
  // The copy in IndexedDB is the house when local storage is gone.
  await check('with local storage gone the house comes back from its IndexedDB copy', async () => {
    expect(live !== null, 'no house to lose');
    const stored = await second.storedSave();
    const copied = () => second.eval(`new Promise((ok, fail) => {
      const r = indexedDB.open('whiskerhouse');
      r.onerror = () => fail(r.error);
      r.onsuccess = () => {
        const g = r.result.transaction('save').objectStore('save').get('whiskerhouse');
        g.onsuccess = () => { ok(g.result ?? null); r.result.close(); };
        g.onerror = () => fail(g.error);
      };
    })`);
    await until('the copy to hold what local storage holds', async () =>
      (await copied()) === await second.eval(`localStorage.getItem(${JSON.stringify(kSaveKey)})`), 5_000);
    expect(stored.coin === String(live), `local storage holds coin ${stored.coin}, not ${live}`);
    // Local storage is cleared under the page, as a browser may do alone; then a new start.
    await second.eval('localStorage.clear()');
    const url = await second.eval('location.href');
    await tabs.session.send('Target.closeTarget', { targetId: second.targetId });
    const third = await tabs.openTab('third tab', contextId);
    // Closing stored the game once more: cleared again, only the copy is left.
    await third.goto(`${base}manifest.json`);
    await third.eval('localStorage.clear()');
    await third.goto(url);
    await third.gameUp();
    const screens = await waitFor('a screen after the splashes', async () => {
      const sc = await screensOf(third);
      return sc.includes('game') || sc.includes('op') ? sc : undefined;
    }, 20_000);
    expect(!screens.includes('op'), `with local storage gone the game went ${screens.join(' → ')}: a new game`);
    const coin = await third.prop('game coin');
    expect(coin === live, `the house came back with ${coin} coins, not ${live}`);
    const back = await third.storedSave();
    expect(back?.coin === String(live), `local storage holds coin ${back?.coin} again, not ${live}`);
    const said = allLogs.filter((l) => l.startsWith('[third tab]') && /holds no save: the game goes on from its copy in IndexedDB/.test(l));
    expect(said.length === 1, 'the page did not say the house came from its copy');
    await tabs.session.send('Target.closeTarget', { targetId: third.targetId }).catch(() => {});
  });
}

// --- the phone itself: a toolbar that shortens what shows, the phone on its side, a thumb
// resting on the glass.

const kToolbar = 60;  // CSS pixels a browser's bottom toolbar takes when it shows

// The page sees a visual viewport `kToolbar` shorter than its layout viewport, as a phone's
// browser shows it with its toolbar up; window.__toolbar(px) moves it and says so.
const kToolbarScript = `(() => {
  let bar = ${kToolbar};
  const vv = new EventTarget();
  for (const [k, f] of Object.entries({ width: () => innerWidth, height: () => innerHeight - bar,
    offsetLeft: () => 0, offsetTop: () => 0, pageLeft: () => 0, pageTop: () => 0, scale: () => 1 })) {
    Object.defineProperty(vv, k, { get: f });
  }
  Object.defineProperty(window, 'visualViewport', { get: () => vv, configurable: true });
  window.__toolbar = (px) => { bar = px; vv.dispatchEvent(new Event('resize')); };
  // What the fingers did, for a failing case to tell.
  window.__touches = [];
  for (const t of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    addEventListener(t, (e) => {
      window.__touches.push(Math.round(performance.now()) + ' ' + t + ' ' +
        [...e.changedTouches].map((c) => c.identifier + '@' + Math.round(c.clientX) + ',' + Math.round(c.clientY)).join(' '));
      if (window.__touches.length > 40) window.__touches.shift();
    }, { capture: true, passive: true });
  }
})()`;

// Where stage point (sx, sy) shows in a w x h rectangle at (left, top), as a letterbox puts it.
function onStage(sx, sy, { left = 0, top = 0, width, height }) {
  const s = Math.min(width / 720, height / 1280);
  return { x: left + (width - 720 * s) / 2 + sx * s, y: top + (height - 1280 * s) / 2 + sy * s };
}

async function phone(tabs, base) {
  const contextId = await tabs.newContext();
  const tab = await tabs.openTab('phone', contextId);
  await tab.send('Page.addScriptToEvaluateOnNewDocument', { source: kToolbarScript });
  let open = false;
  const menu = async () => (await tab.query('clip game.menuMc')).match(/^frame=(\d+) /)?.[1];
  // A tap at `button` opens the menu and its back button closes it again.
  const menuOpensAndCloses = async (button) => {
    await tab.tap(button);
    await until('the menu to open', async () => await menu() === '2', 3_000)
      .catch(() => { throw new Error(`a tap at ${button.x}, ${button.y} did not reach the menu button`); });
    await tab.drawn();
    await tab.tap(await waitFor('the menu\'s back button', () => tab.point('game.menuMc.backBtn')));
    await until('the menu to close', async () => await menu() === '1', 3_000);
  };

  await check('with a toolbar showing, the canvas is what shows and a tap at the bottom lands', async () => {
    await tab.goto(`${base}manifest.json`);
    await tab.eval(`localStorage.setItem(${JSON.stringify(kSaveKey)}, ${JSON.stringify(seededSave(Date.now()))})`);
    await tab.goto(base);
    await tab.gameUp();
    await until('the house', async () => (await tab.query('screen')) === 'game', 20_000);
    open = true;
    const shown = { width: kPhone.width, height: kPhone.height - kToolbar };
    const canvas = await tab.eval(`(() => { const c = document.getElementById('stage'), r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height }; })()`);
    expect(canvas.left === 0 && canvas.top === 0 && canvas.width === shown.width && canvas.height === shown.height,
      `the canvas is ${JSON.stringify(canvas)}, not the ${shown.width}x${shown.height} that shows`);
    expect(canvas.w === shown.width * 3 && canvas.h === shown.height * 3,
      `the canvas is drawn at ${canvas.w}x${canvas.h}, not ${shown.width * 3}x${shown.height * 3}`);
    // The menu button sits at the bottom of the stage (y 1212 of 1280): tapped where this
    // test's own letterbox of the visible rectangle puts it, it opens the menu.
    await until('the canvas to fit what shows', async () =>
      await tab.eval(`document.getElementById('stage').height`) === shown.height * 3, 3_000);
    await tab.drawn();
    const button = onStage(653, 1212, shown);
    const said = await tab.point('game.menuMc.menuBtn');
    expect(said && Math.abs(said.x - button.x) < 6 && Math.abs(said.y - button.y) < 6,
      `the game puts the menu button at ${JSON.stringify(said)}, the letterbox at ${JSON.stringify(button)}`);
    await menuOpensAndCloses(button);
    // The toolbar goes away: the canvas grows to the whole height.
    await tab.eval('window.__toolbar(0)');
    await until('the canvas to fit the whole height', async () =>
      await tab.eval(`document.getElementById('stage').getBoundingClientRect().height`) === kPhone.height &&
      await tab.eval(`document.getElementById('stage').height`) === kPhone.height * 3, 3_000);
  });

  await check('the stage keeps off a notch and a home bar (the safe area), and taps land there', async () => {
    expect(open, 'the house never opened');
    const inset = { top: 47, bottom: 34 };
    await tab.send('Emulation.setSafeAreaInsetsOverride', { insets: inset });
    try {
      // On a phone the insets change with a turn, which resizes the viewport.
      await tab.eval('window.__toolbar(0)');
      const shown = { left: 0, top: inset.top, width: kPhone.width, height: kPhone.height - inset.top - inset.bottom };
      const box = () => tab.eval(`(() => { const r = document.getElementById('stage').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height].join(' '); })()`);
      const want = [shown.left, shown.top, shown.width, shown.height].join(' ');
      await until(`the canvas at ${want}`, async () => await box() === want, 3_000)
        .catch(async () => { throw new Error(`the canvas is at ${await box()}, not ${want}`); });
      await tab.drawn();
      const button = onStage(653, 1212, shown);
      await menuOpensAndCloses(button);
    } finally {
      await tab.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
      await tab.eval('window.__toolbar(0)');
    }
  });

  await check('a thumb resting on the glass does not block a swipe, nor taps what it rests on', async () => {
    expect(open, 'the house never opened');
    await tab.drawn();
    const before = await tab.prop('game p');
    const coin = await tab.prop('game coin');
    // The thumb rests on the menu button.
    await tab.swipeBesideAThumb(await waitFor('the menu button', () => tab.point('game.menuMc.menuBtn')), 'left');
    await until('the room to change', async () => await tab.prop('game p') !== before, 3_000)
      .catch(async () => {
        throw new Error(`still in room ${before} after a swipe beside a resting thumb ` +
          `(${await tab.query('stats')}, menu frame ${await menu()}; the fingers: ` +
          `${(await tab.eval('window.__touches')).slice(-14).join('; ')})`);
      });
    await sleep(300);
    expect(await tab.prop('game p') === before + 1, `the swipe went from room ${before} to ${await tab.prop('game p')}`);
    expect(await menu() === '1', 'the resting thumb opened the menu as it lifted');
    expect(await tab.prop('game coin') === coin, 'the coins moved');
  });

  await check('behind another app the sound rests, and back the music goes on where it was', async () => {
    expect(open, 'the house never opened');
    // The touches before unlocked audio; the music comes once the art is in.
    const at = () => tab.eval('window.whiskerhouse.musicAt()');
    await until('the music to play a while', async () => (await at()) > 1, 30_000);
    const was = await at();
    const { targetId: other } = await tabs.session.send('Target.createTarget',
      { url: 'about:blank', browserContextId: contextId });
    let state;
    try {
      await until('the game\'s tab to be hidden', async () => await tab.visibility() === 'hidden', 5_000);
      await until('the sound to rest', async () => (state = await tab.audioState()) === 'suspended', 3_000)
        .catch(() => { throw new Error(`behind, the audio is ${state}`); });
      await sleep(1_000);
    } finally {
      await tabs.session.send('Target.closeTarget', { targetId: other });
      await tabs.session.send('Target.activateTarget', { targetId: tab.targetId });
    }
    await until('the sound back', async () => (state = await tab.audioState()) === 'running', 5_000)
      .catch(() => { throw new Error(`back, the audio is ${state}`); });
    const again = await waitFor('the music again', async () => (await at()) ?? undefined, 10_000);
    // From where it was (and the moment it took to go behind), not from the top.
    expect(again >= was && again < was + 4,
      `the music was ${was.toFixed(2)} s in as the page went behind and is ${again.toFixed(2)} s in back`);
    console.log(`        the music: ${was.toFixed(2)} s in as it went behind, ${again.toFixed(2)} s back`);
  });

  await check('on its side the phone shows the hint to turn it, the game letterboxed and going on', async () => {
    expect(open, 'the house never opened');
    await tab.send('Emulation.setDeviceMetricsOverride', { ...kPhone, width: kPhone.height, height: kPhone.width,
      screenOrientation: { type: 'landscapePrimary', angle: 90 } });
    try {
      const said = await waitFor('the hint to turn the phone', () => noteText(tab, 'turn'), 5_000);
      expect(/turn your phone/i.test(said), `the hint says "${said}"`);
      const ticks = async () => Number(/ticks=(\d+)/.exec(await tab.query('stats'))[1]);
      const t0 = await ticks();
      await sleep(500);
      expect(await ticks() > t0, 'the game stopped under the hint');
      const box = () => tab.eval(`(() => { const c = document.getElementById('stage');
        return c.width + 'x' + c.height; })()`);
      // What shows in landscape (the toolbar, when this test put it up, still showing).
      const want = await tab.eval(`(visualViewport.width * 3) + 'x' + (visualViewport.height * 3)`);
      await until(`the canvas drawn at ${want}`, async () => await box() === want, 3_000)
        .catch(async () => { throw new Error(`the canvas is ${await box()} in landscape, not ${want}`); });
      fs.writeFileSync(path.join(workDir, 'landscape.png'), Buffer.from(await tab.screenshot(), 'base64'));
    } finally {
      await tab.send('Emulation.setDeviceMetricsOverride', kPhone);
    }
    await until('the hint to go when the phone stands up', async () => await tab.element('turn') === undefined, 5_000);
  });
  await tabs.session.send('Target.closeTarget', { targetId: tab.targetId }).catch(() => {});
}

let server = null;
process.on('exit', () => server?.stop());  // also when a signal or the watchdog ends the run

// --- the desktop's pictures: a few states of the picture suite (tests/pictures), set up the
// same way, drawn by the page and compared with the desktop's reference. Fonts and
// anti-aliasing differ between the two painters, so both pictures are taken down to a
// quarter of the stage (180x320) and a pixel differs when a channel moves by more than
// kPictureLevels; a state fails when more than kPictureShare of its pixels differ. A shell
// that draws another screen, or nothing, is far past that.

const kPictureLevels = 40;
const kPictureShare = 0.02;  // measured: 0.2–0.4 %; the cat on another spot is 3.7 %

// The desktop states' save keys (their `set` lines), now taken as the page's now.
const kPictureStates = [
  // The cat takes a play spot by chance at the start; the tap puts it where the desktop's is.
  { name: 'room3_papa_day', save: { room: '3', minit: '40' }, steps: [['tap', 'game.room3.cat1.catMc']] },
  { name: 'menu_open', save: { room: '3', minit: '40' }, steps: [['tap', 'game.menuMc.menuBtn']] },
  {
    name: 'capsule_result_normal',
    save: { room: '4', coin: '65' },
    steps: [['tap', 'game.room4.gtMc'], ['random', '0.2 0.3'], ['tap', 'game.room4.gtWin.g1btn'],
      ['until', 'game.room4.gtWin.close2Btn']],
  },
  {
    name: 'cat_album_page1',
    save: {
      fcat1: '1', fcat2: '4', fcat5: '11', fcat7: '2', fcat10: '3', fcat13: '1', fcat17: '6',
      fcat19: '2', fcat22: '1', fcat26: '8', fcat28: '3', fcat30: '1',
    },
    steps: [['tap', 'game.menuMc.menuBtn'], ['tap', 'game.menuMc.catAlbumBtn']],
  },
];

function pictureSave(nowMs, keys) {
  const v = { ft: 'true', upd: '3', startTime: `${nowMs}.0`, nowtime: String(Math.floor(nowMs / 1000)),
    ...keys };
  const lines = Object.entries(v).map(([k, x]) => `${JSON.stringify(k)}\t${x}`);
  return ['whiskerhouse save 1', ...lines, ''].join('\n');
}

// The share of differing pixels between the canvas's stage and the reference PNG (base64).
function canvasAgainst(tab, referencePng) {
  return tab.eval(`(async () => {
    const W = 180, H = 320, levels = ${kPictureLevels};
    const canvas = document.getElementById('stage');
    const s = Math.min(canvas.width / 720, canvas.height / 1280);
    const sw = Math.round(720 * s), sh = Math.round(1280 * s);
    const sx = Math.floor((canvas.width - sw) / 2), sy = Math.floor((canvas.height - sh) / 2);
    const ref = new Image();
    ref.src = 'data:image/png;base64,${referencePng}';
    await ref.decode();
    const small = (src, x, y, w, h) => {
      const c = document.createElement('canvas');
      c.width = W; c.height = H;
      const g = c.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(src, x, y, w, h, 0, 0, W, H);
      return g.getImageData(0, 0, W, H).data;
    };
    const a = small(canvas, sx, sy, sw, sh), b = small(ref, 0, 0, 720, 1280);
    let differing = 0;
    for (let i = 0; i < a.length; i += 4) {
      if (Math.abs(a[i] - b[i]) > levels || Math.abs(a[i + 1] - b[i + 1]) > levels ||
          Math.abs(a[i + 2] - b[i + 2]) > levels) ++differing;
    }
    return differing / (W * H);
  })()`);
}

async function pictures(tabs, base) {
  for (const state of kPictureStates) {
    await check(`the page draws ${state.name} as the desktop does`, async () => {
      const reference = path.join(root, 'tests/pictures/references', `${state.name}.png`);
      expect(fs.existsSync(reference), `no desktop reference ${reference}`);
      const tab = await tabs.openTab(state.name, await tabs.newContext());
      await tab.goto(`${base}prefetch.json`);
      const save = JSON.stringify(pictureSave(Date.now(), state.save));
      await tab.eval(`localStorage.setItem(${JSON.stringify(kSaveKey)}, ${save})`);
      await tab.goto(base);
      await tab.gameUp();
      await until('the house', async () => (await tab.query('screen')) === 'game', 20_000);
      for (const [what, arg] of state.steps) {
        if (what === 'random') {
          expect(await tab.query(`random ${arg}`) === 'ok', `random ${arg} was not taken`);
        } else if (what === 'until') {
          await until(`${arg} shown`, async () => / visible=true$/.test(await tab.query(`clip ${arg}`)));
        } else {
          await tab.tap(await waitFor(`${arg} on screen`, () => tab.point(arg)));
        }
        await sleep(400);  // the tap's paw print fades, a window finishes opening
      }
      // Art arrives in the background: the canvas may need a moment to show all of it.
      const png = fs.readFileSync(reference).toString('base64');
      let share = 1;
      const end = Date.now() + 10_000;
      while ((share = await canvasAgainst(tab, png)) > kPictureShare && Date.now() < end) await sleep(250);
      const file = path.join(workDir, `${state.name}.png`);
      fs.writeFileSync(file, Buffer.from(await tab.screenshot(), 'base64'));
      expect(share <= kPictureShare,
        `${(share * 100).toFixed(1)} % of the picture differs from the desktop's (at most ` +
        `${kPictureShare * 100} % may); the page's: ${file}, the desktop's: ${reference}`);
      console.log(`        ${state.name}: ${(share * 100).toFixed(2)} % differs`);
      // A tab left playing would take the CPU the next states and the other players need.
      await tabs.session.send('Target.closeTarget', { targetId: tab.targetId }).catch(() => {});
    });
  }
}

async function main() {
  const watchdog = setTimeout(() => {
    console.log(`FAILED  the run: not over after ${kRunLimitMs / 1000} s`);
    for (const l of allLogs) console.log(`  ${l}`);
    process.exit(1);  // Playwright takes the browser down on exit, the handler above the server
  }, kRunLimitMs);
  expect(fs.existsSync(path.join(siteDir, 'index.html')),
    `no site at ${siteDir} (tools/web/build.sh builds it)`);
  fs.mkdirSync(workDir, { recursive: true });
  server = await startServer();
  const asRoot = process.getuid?.() === 0;
  let browser;
  try {
    browser = await chromium.launch({
      executablePath: '/usr/bin/chromium',
      args: ['--headless', '--disable-gpu', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-first-run',
        ...(asRoot ? ['--no-sandbox'] : [])],
      chromiumSandbox: !asRoot,  // Playwright adds --no-sandbox itself unless told the sandbox is on
      timeout: 30_000,
    });
    const b = new Tabs(await browser.newBrowserCDPSession());
    const base = `http://127.0.0.1:${server.port}/`;
    // Two players side by side, each in a browsing context of its own.
    // Two players side by side, then the phone's own cases side by side: more tabs at once
    // than that slow every finger on a CI machine's two cores. WH_WEB_FLOWS=phone,twoTabs runs
    // only those (while working on one).
    const only = (process.env.WH_WEB_FLOWS || '').split(',').filter(Boolean);
    const twoTabsWithoutLocks = (t, b) => twoTabs(t, b, false);
    for (const group of [{ newPlayer, player, carry }, { twoTabs, twoTabsWithoutLocks, phone }]) {
      const flows = await Promise.allSettled(Object.entries(group)
        .filter(([name]) => !only.length || only.includes(name)).map(([, flow]) => flow(b, base)));
      for (const f of flows) if (f.status === 'rejected') throw f.reason;
    }
    // After the players: a swipe is a quick drag, and a busy machine slows the finger.
    if (!only.length || only.includes('pictures')) await pictures(b, base);
    await check('no uncaught errors in any page', async () => {
      expect(pageErrors.length === 0, pageErrors.join('; '));
    });
    await check('every picture the pages asked for was there', async () => {
      const missing = allLogs.filter((l) => / is missing or broken/.test(l));
      expect(missing.length === 0, missing.join('; '));
    });
  } finally {
    await browser?.close().catch(() => {});
    server.stop();
    clearTimeout(watchdog);
  }
  const failed = results.filter((r) => !r.ok).length;
  if (failed) {
    console.log(`\n${failed} of ${results.length} failed. What the pages said:`);
    for (const l of allLogs) console.log(`  ${l}`);
  }
  const shot = path.join(workDir, 'father-room.png');
  if (fs.existsSync(shot)) console.log(`screenshot: ${shot}`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.log(`FAILED  the run: ${e.stack || e.message}`);
  for (const l of allLogs) console.log(`  ${l}`);
  process.exitCode = 1;
});
