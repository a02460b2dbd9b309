// How long a phone waits for the game: from navigation to the game's first
// drawn frame, in headless Chromium as an 844 x 390 touch phone (the web
// checks' browser and flags), each run with a cold HTTP cache; the median
// of five runs, then the same through a 4x CPU slowdown (a mid-range phone
// is about that much slower than this machine). Goal: 2 s.
// A benchmark, not a test: it prints, it does not fail.
//
//   ./run web && (cd web && npm ci) && node bench/web/first-frame.mjs [RUNS]
//
// QM_WEB_SITE picks another build's site folder (default build-web/site).
import { startAll, phone, open } from '../../web/tests/harness.mjs';

const RUNS = Number(process.argv[2]) || 5;

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  const m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

async function once(all, throttle) {
  // A new context has its own, empty cache; the cache is cleared besides.
  const { ctx, page, errors } = await phone(all.browser);
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.clearBrowserCache');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await open(page, all.base, 'no-offline', 120000);
  const t = await page.evaluate(() => {
    const q = window.quillmere;
    const got = (name) => {
      const e = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/' + name));
      return e ? e.responseEnd : NaN;
    };
    // performance.now() counts from the navigation.
    return { firstFrame: q.firstFrameAt, wasm: got('quillmere.wasm'), data: got('quillmere.data') };
  });
  await ctx.close();
  if (errors.length) throw new Error('the page failed: ' + errors.join('; '));
  return t;
}

const all = await startAll();
try {
  for (const throttle of [1, 4]) {
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await once(all, throttle));
    const ms = (key) => median(runs.map((r) => r[key])).toFixed(0);
    console.log(`CPU x${throttle}: first frame ${ms('firstFrame')} ms after navigation (median of ${RUNS}: ` +
                `${runs.map((r) => r.firstFrame.toFixed(0)).join(', ')}); wasm in at ${ms('wasm')} ms, data at ${ms('data')} ms`);
  }
} finally {
  await all.close();
}
