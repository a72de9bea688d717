// What the browser tests (run.mjs, pwa.mjs) share: waiting on a page, and a free port.
import { spawn } from 'node:child_process';
import net from 'node:net';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `probe` until it returns something other than undefined; on timeout throws "`what`
// within N s", with the probe's last error if it threw.
export async function waitFor(what, probe, timeoutMs = 10_000, everyMs = 50) {
  const end = Date.now() + timeoutMs;
  let last = '';
  for (;;) {
    try {
      const v = await probe();
      if (v !== undefined) return v;
    } catch (e) {
      last = ` (last: ${e.message})`;
    }
    if (Date.now() > end) throw new Error(`${what} within ${timeoutMs / 1000} s${last}`);
    await sleep(everyMs);
  }
}

// Until `cond` holds.
export const until = (what, cond, timeoutMs, everyMs) =>
  waitFor(what, async () => ((await cond()) ? true : undefined), timeoutMs, everyMs);

// A port nobody listens on now, on loopback.
export function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// tools/web/serve.py serving `dir` on `port`: { proc, up, err }, once it says it is up or ends.
export async function serveSite(root, dir, port) {
  const proc = spawn('python3', [path.join(root, 'tools/web/serve.py'), dir, String(port), '--quiet'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let err = '';
  proc.stderr.on('data', (d) => { err += d; });
  const up = await new Promise((resolve) => {
    proc.stdout.on('data', (d) => { if (String(d).includes('Whisker House is at')) resolve(true); });
    proc.once('exit', () => resolve(false));
    proc.once('error', (e) => { err += e.message; resolve(false); });
  });
  return { proc, up, err };
}
