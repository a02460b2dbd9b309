// The phone build in headless Chromium as an 844 x 390 touch phone (and the
// same phone held upright): it starts and draws, taps reach the battle and
// build a defender, two fingers zoom the map, Japanese shows no boxes, a
// scripted battle ends as the desktop game's does, and a reload keeps the
// progress.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { resolve } from 'node:path';
import { startAll, phone, open, frames, gameTime, shot, tap, desktop, runDesktop, battleOver, LANDSCAPE, PORTRAIT, SITE, ROOT }
  from './harness.mjs';
import { appearedBox, decodePng, differingShare } from './png.mjs';

const { missing } = desktop();
let all;
before(async () => { all = await startAll(); });
after(async () => { await all.close(); });

// Share of pixels that differ between two screenshots (PNG buffers).
function changed(a, b, region) { return differingShare(decodePng(a), decodePng(b), region); }

// Distinct colours in a screenshot: a blank or one-colour canvas has few.
function colours(png) {
  const img = decodePng(png);
  const seen = new Set();
  for (let i = 0; i < img.data.length; i += 4 * 7) seen.add((img.data[i] << 16) | (img.data[i + 1] << 8) | img.data[i + 2]);
  return seen.size;
}

// Where the buttons are on an 844 x 390 screen, from the title of a first
// start to the first map's battle: the language popup's Close, Play, the
// play-time offer's "Ignore and Play", the first gifts' OK, season 1, map 1,
// Next under the defenders, OK under the Mother Tree's skills.
const TITLE_TO_SEASONS = [[421, 307], [222, 260], [332, 322], [422, 277]];
const SEASONS_TO_BATTLE = [[285, 212], [257, 97], [499, 338], [645, 327]];
// The tapping checks play every frame as a fixed number of ticks, in
// lockstep: the game runs only the frames a check grants, so the time a busy
// machine takes to answer (a picture read back, a touch sent) does not move
// the game on, and a finger is held exactly as long as the check says. They
// play as a player who has been through the first map's tutorial (the
// desktop's tutorial walk checks that one).
const TICKS = 4;
const TAPPING = `no-offline&tutorial-done&fixed-step&ticks-per-frame=${TICKS}&lockstep`;
const wait = (page, seconds) => gameTime(page, seconds, TICKS);
async function taps(page, points) {
  for (const [x, y] of points) { await tap(page, x, y); await wait(page, 1.5); }
}

// Writes a failed check's pictures where a person can look at them; gives the folder.
function keep(pictures) {
  const dir = mkdtempSync(resolve(tmpdir(), 'qm-web-check-'));
  for (const [name, png] of Object.entries(pictures)) writeFileSync(resolve(dir, `${name}.png`), png);
  return dir;
}

function glyphWarnings(page) {
  const lines = [];
  page.on('console', (m) => { if (/no glyph/.test(m.text())) lines.push(m.text()); });
  return lines;
}

describe('the phone build', () => {
  for (const [name, viewport] of [['landscape', LANDSCAPE], ['portrait', PORTRAIT]]) {
    test(`starts and draws held ${name}`, async (t) => {
      const { ctx, page, errors } = await phone(all.browser, viewport);
      t.after(() => ctx.close());
      await open(page, all.base, 'no-offline');
      await frames(page, 10);
      const size = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { w: c.width, h: c.height, touch: getComputedStyle(c).touchAction,
                 loading: document.getElementById('loading').classList.contains('gone') };
      });
      // One CSS pixel is one canvas pixel here: the canvas fills the screen.
      assert.deepEqual([size.w, size.h], [viewport.width, viewport.height]);
      assert.equal(size.touch, 'none');
      assert.ok(size.loading, 'the progress bar is gone once the game draws');
      const picture = await shot(page);
      assert.ok(colours(picture) > 200, 'the title is drawn, not a blank canvas');
      assert.deepEqual(errors, []);
      });
  }

  test('taps reach the first map and build a defender; two fingers zoom the map', async (t) => {
    const { ctx, page, errors } = await phone(all.browser);
    t.after(() => ctx.close());
    await open(page, all.base, TAPPING);
    await wait(page, 2.5);
    await taps(page, [...TITLE_TO_SEASONS, ...SEASONS_TO_BATTLE]);
    // Past the first wave's banner, which takes the first tap while it shows.
    await wait(page, 6);
    const hud = { x: 95, y: 10, width: 75, height: 30 };  // the mushrooms
    const before = await shot(page);
    // An empty cell away from the soldiers' path: a soldier walking over the
    // finger would take the tap.
    await tap(page, 460, 300);
    await wait(page, 0.8);
    // Its build panel opens over or beside it, with a card a defender: tap
    // the first card, wherever the panel found room.
    const opened = await shot(page);
    // (Rows found in a strip down the cell's column, the panel's sides across a wider one.)
    const panel = appearedBox(decodePng(before), decodePng(opened), { x: 440, y: 60, width: 40, height: 330 }, 300, 620);
    assert.ok(panel && panel.height > 40, `tapping an empty cell opens its build panel (${panel ? '' : keep({ before, opened })})`);
    const cards = Math.max(1, Math.round(panel.width / (panel.height * 0.8)));
    await tap(page, Math.round(panel.x + panel.width / (2 * cards)), Math.round(panel.y + panel.height * 0.45));
    await wait(page, 0.8);
    const afterBuild = await shot(page);
    const spent = changed(before, afterBuild, hud) > 0.02;
    assert.ok(spent, `building spends mushrooms (the screens before and after: ${spent ? '' : keep({ before, afterBuild })})`);

    // Two fingers spread apart: the map comes closer. Left alone, it barely moves.
    const still1 = await shot(page);
    await frames(page, 10);
    const still2 = await shot(page);
    const cdp = await ctx.newCDPSession(page);
    const touch = (type, spread) => cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: type === 'touchEnd' ? [] : [{ x: 422 - spread, y: 220, id: 1 }, { x: 422 + spread, y: 220, id: 2 }],
    });
    // The fingers move a little every frame, as a hand does: the camera
    // closes in at its own speed limit, whatever the fingers' speed.
    await touch('touchStart', 40);
    for (let s = 44; s <= 200; s += 4) { await touch('touchMove', s); await frames(page, 1); }
    await touch('touchEnd', 0);
    await frames(page, 10);
    const zoomed = await shot(page);
    // Soldiers walk, trees sway and banners come and go on their own; the
    // ground along the bottom of the screen moves only with the camera.
    const ground = { x: 0, y: 340, width: 760, height: 50 };
    const zoom = changed(still2, zoomed);
    const drift = changed(still1, still2, ground), groundZoom = changed(still2, zoomed, ground);
    assert.ok(zoom > 0.2, `pinch changed ${zoom} of the screen`);
    const moved = groundZoom > 0.03 && groundZoom > 4 * drift;
    assert.ok(moved, `pinch moved ${groundZoom} of the ground, idle frames ${drift}${moved ? '' : ': ' + keep({ still1, still2, zoomed })}`);
    assert.deepEqual(errors, []);
  });

  test('Japanese screens show no missing glyph', async (t) => {
    const { ctx, page, errors } = await phone(all.browser);
    t.after(() => ctx.close());
    const missing = glyphWarnings(page);
    await open(page, all.base, `${TAPPING}&lang=JP`);
    await wait(page, 2.5);
    await taps(page, [...TITLE_TO_SEASONS, SEASONS_TO_BATTLE[0]]);
    assert.deepEqual(missing, []);
    assert.deepEqual(errors, []);
  });

  test('a scripted battle ends as on the desktop, and a reload keeps the progress', async (t) => {
    // The desktop's scripted first battle (tests/window/scripted_battle.sh),
    // same script, same 640 x 360 points: taps from the title to a won
    // battle. The page plays eight ticks a drawn frame, the desktop one: the
    // battle must not tell the difference.
    const size = { width: 640, height: 360 };
    const script = 'scripts/first-map-battle.jsonl';
    const { ctx, page, errors } = await phone(all.browser, size);
    t.after(() => ctx.close());
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    const [, mine] = await Promise.all([
      (async () => {
        await open(page, all.base, `no-offline&tutorial-done&fixed-step&ticks-per-frame=8&script=/fixtures/${script}`);
        await page.waitForFunction(() => window.quillmere.lines.some((l) => l.startsWith('Battle over: ')), null,
                                   { timeout: 600000, polling: 500 });
      })(),
      missing ? null : runDesktop(['--tutorial-done', '--fixed-step', '--script', resolve(ROOT, 'tests/fixtures', script),
                  '--frames', '3500'], size),
    ]);
    const web = battleOver(lines);
    assert.ok(web, 'the battle ended');
    assert.equal(web.summary.result, 'win');
    assert.equal(web.summary.lives, 10);
    assert.equal(web.summary.stars, 3);
    if (mine) {
      // Field by field: the outcome, the frame it came on, the waves, the coins.
      const desk = battleOver(mine.out.split('\n'));
      assert.ok(desk, 'the desktop battle ended');
      assert.deepEqual(web.summary, desk.summary);
    } else {
      t.diagnostic(`not compared with the desktop: ${missing}`);
    }
    assert.ok(!lines.some((l) => /Script line|Battle command .*:/.test(l)), 'every scripted command was played');
    // The win is stored: wait for the copy to IndexedDB, then reload.
    await page.waitForFunction(() => window.quillmere.saved > 0, null, { timeout: 30000 });
    await frames(page, 5);
    const reloaded = [];
    page.on('console', (m) => reloaded.push(m.text()));
    await page.goto(all.base + '?no-offline');
    await page.waitForFunction(() => window.quillmere && window.quillmere.firstFrameAt > 0, null, { timeout: 60000 });
    const won = reloaded.find((l) => l.includes('timeWinMapList:'));
    assert.ok(won, 'the start says which maps were won');
    assert.notEqual(won.split('timeWinMapList:')[1].trim().split(';')[0], '0', 'the first map is won after the reload');
    assert.equal(battleOver(lines).count, 1, 'the battle ended once');
    assert.deepEqual(errors, []);
  });
});
