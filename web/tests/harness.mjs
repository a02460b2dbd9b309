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
  const server = await startServer(SITE, { port: 0, roots: { '/fixtures': resolve(ROOT, 'tests/fixtures') } });
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return { server, browser, base, async close() { await browser.close(); server.close(); } };
}

// A phone: touch, a device pixel ratio of 2 (capped by the page anyway).
export async function phone(browser, viewport = LANDSCAPE, context = null) {
  const ctx = context || await browser.newContext({ viewport, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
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

// Waits for the game to run this many more frames (the page counts them
// through requestAnimationFrame, as the game is driven).
export async function frames(page, n) {
  await page.evaluate((count) => new Promise((done) => {
    let left = count;
    const tick = () => (--left <= 0 ? done() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }), n);
}

// The canvas as RGBA pixels (read from the page's own screenshot).
export async function canvasShot(page) {
  return page.locator('#canvas').screenshot();
}
