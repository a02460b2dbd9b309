// What the web checks share: the server on a free loopback port, Debian's
// Chromium started headless with WebGL 2 on SwiftShader, and a phone-sized
// touch page that waits for the game's first frame.
import { chromium } from 'playwright-core';
import { fileURLToPath } from 'node:url';
import { dirname, resolve } from 'node:path';
import { existsSync } from 'node:fs';
import { startServer } from '../../tools/web/serve.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.QM_WEB_SITE || resolve(ROOT, 'build-web/site');
export const LANDSCAPE = { width: 844, height: 390 };
export const PORTRAIT = { width: 390, height: 844 };

export function chromiumPath() {
  for (const p of [process.env.QM_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (p && existsSync(p)) return p;
  throw new Error('no Chromium: install Debian\'s chromium package');
}

export async function startAll() {
  const server = await startServer(SITE, { port: 0, roots: { '/fixtures': resolve(ROOT, 'tests/fixtures'), '/web-fixtures': resolve(ROOT, 'web/tests/fixtures') } });
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required',
           // Headless Chromium paces frames to a slow virtual display otherwise.
           '--disable-gpu-vsync', '--disable-frame-rate-limit'],
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return { server, browser, base, async close() { await browser.close(); server.close(); } };
}

// A phone: touch, one pixel per CSS pixel (SwiftShader draws every pixel on the CPU).
export async function phone(browser, viewport = LANDSCAPE, context = null) {
  const ctx = context || await browser.newContext({ viewport, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return { ctx, page, errors };
}

export async function open(page, base, query = '', timeout = 60000) {
  await page.goto(base + (query ? '?' + query : ''));
  await page.waitForFunction(() => window.quillmere && window.quillmere.firstFrameAt > 0, null, { timeout });
}

// A page that stops drawing (a stalled or hidden page gets no animation
// frames) fails the check that waits on it instead of hanging the run.
async function within(what, timeout, promise) {
  let timer;
  const late = new Promise((_, fail) => { timer = setTimeout(() => fail(new Error(`${what}: nothing in ${timeout} ms`)), timeout); });
  try { return await Promise.race([promise, late]); } finally { clearTimeout(timer); }
}

// Waits for the game to run this many more frames: a page in lockstep is
// granted them, any other counts them through requestAnimationFrame, as
// the game is driven.
export async function frames(page, n, timeout = 60000) {
  await within(`${n} frames`, timeout, page.evaluate((count) => {
    if (window.quillmere.lockstep) return window.quillmere.advance(count);
    return new Promise((done) => {
      let left = count;
      const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    });
  }, n));
}

// Waits this much game time in a page opened with fixed-step and
// `ticks` ticks a frame (?fixed-step&ticks-per-frame=N): a wait that means
// the same however slowly the browser draws.
export async function gameTime(page, seconds, ticks) {
  await frames(page, Math.ceil((seconds * 60) / ticks));
}

// A picture of the game's next drawn frame, as the game itself writes it
// (a PNG buffer): headless Chromium's own screenshots wait for a compositor
// frame that never comes with the frame-rate limit off.
let shots = 0;
export async function shot(page) {
  const file = `/shot-${++shots}.png`;
  const ok = await within('a picture', 60000, page.evaluate((f) => new Promise((done) => {
    const page = window.quillmere;
    page.onShot = (name, good) => { if (name === f) done(good); };
    page.shotRequest = f;
    if (page.lockstep) page.advance(1);
  }), file));
  if (!ok) throw new Error('the game could not write ' + file);
  const bytes = await page.evaluate((f) => Array.from(Module.FS.readFile(f)), file);
  return Buffer.from(bytes);
}

// A finger down, held for a few frames, and lifted: a tap as a phone gives
// it (the game sees the press and the release in different frames).
export async function tap(page, x, y) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 7 }] });
  // Held five frames, the press and the release never reach the game in the
  // same frame, even when a busy machine hands it the press a frame or two
  // late (in lockstep it sees the press on the first of them).
  await frames(page, 5);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The desktop game, to compare the phone build with: $QM_DESKTOP_BUILD
// (a CMake build folder, build/ by default) run under Xvfb. `desktop()` says
// why it cannot run (a text) or gives the paths.
export const DESKTOP_BUILD = process.env.QM_DESKTOP_BUILD || resolve(ROOT, 'build');
export function desktop() {
  const game = resolve(DESKTOP_BUILD, 'apps/quillmere'), sim = resolve(DESKTOP_BUILD, 'apps/quillmere-sim');
  if (!existsSync(game)) return { missing: `no desktop game at ${game} (build it, or set QM_DESKTOP_BUILD)` };
  if (!existsSync('/usr/bin/xvfb-run')) return { missing: 'no xvfb-run to run the desktop game under' };
  return { game, sim };
}

// Runs the desktop game in a new player's data folder (kept for the caller
// as `dir`) on an Xvfb screen of the window's size; resolves with its output.
export async function runDesktop(args, { width, height, dir = null } = {}) {
  const { execFile } = await import('node:child_process');
  const { mkdtempSync } = await import('node:fs');
  const { tmpdir } = await import('node:os');
  const { game, missing } = desktop();
  if (missing) throw new Error(missing);
  const data = dir || mkdtempSync(resolve(tmpdir(), 'qm-desktop-'));
  const out = await new Promise((done, fail) => {
    execFile('xvfb-run', ['-a', '-s', `-screen 0 ${width}x${height}x24`, game, '--size', `${width}x${height}`, ...args],
             { env: { ...process.env, QUILLMERE_DATA_DIR: data }, cwd: data, maxBuffer: 64 << 20, timeout: 600000 },
             (err, stdout, stderr) => (err ? fail(new Error(`desktop game: ${err.message}\n${stderr}`)) : done(stdout + stderr)));
  });
  return { out, dir: data };
}

// The game's own end: resolves with its exit status once the page's game
// has quit (--frames), then gives the file it wrote, if asked.
export async function gameOver(page, timeout = 120000) {
  await page.waitForFunction(() => window.quillmere && window.quillmere.over !== null, null, { timeout, polling: 200 });
  return page.evaluate(() => window.quillmere.over);
}
export async function gameFile(page, file) {
  return Buffer.from(await page.evaluate((f) => Array.from(Module.FS.readFile(f)), file));
}

// "Battle over: {...}" in a run's lines, as an object (null when none).
export function battleOver(lines) {
  const over = lines.filter((l) => l.startsWith('Battle over: '));
  return over.length ? { summary: JSON.parse(over[0].slice('Battle over: '.length)), count: over.length } : null;
}
