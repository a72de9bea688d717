// What the browser tests (run.mjs, pwa.mjs) share: waiting on a page, and a free port.
import net from 'node:net';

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
