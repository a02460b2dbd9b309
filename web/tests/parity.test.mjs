// The phone build draws and plays what the desktop game does: the
// renderer's showcase, rendered in the page (WebGL 2 on SwiftShader) and by
// the desktop game under Xvfb (OpenGL on Mesa's llvmpipe) at the same size,
// on the same frame, without multisampling on either, differs in at most
// 1 % of its pixels; a battle given by a script of commands ends the same in
// the page, in the desktop game and in the simulator.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { startAll, phone, open, gameOver, gameFile, desktop, runDesktop, battleOver, ROOT } from './harness.mjs';
import { decodePng, differingShare } from './png.mjs';

// Two rasterisers never agree to the last bit: the edges of triangles, the
// font's smoothing and the rounding of light and fog move a colour by a few
// levels. A channel more than 24 levels (about 10 %) off is a different
// colour to the eye, which is what a lost texture, light, gamma or
// precision would make.
const TOLERANCE = 24;
const MOST_DIFFERING = 0.01;
const SIZE = { width: 844, height: 390 };
const FRAMES = 30;  // both still the same frame: every frame one 1/60 s tick

const { missing } = desktop();
let all;
before(async () => { all = await startAll(); });
after(async () => { await all.close(); });

test('the showcase matches the desktop render within 1 % of pixels', { skip: missing || false }, async (t) => {
  const { ctx, page, errors } = await phone(all.browser, SIZE);
  t.after(() => ctx.close());
  const [, { dir }] = await Promise.all([
    (async () => {
      await open(page, all.base, `no-offline&scene=Showcase&fixed-step&msaa=0&frames=${FRAMES}&screenshot=/showcase.png`);
      assert.equal(await gameOver(page), 0, 'the page wrote its picture and quit');
    })(),
    runDesktop(['--scene', 'Showcase', '--msaa', '0', '--frames', String(FRAMES), '--screenshot', 'showcase.png'], SIZE),
  ]);
  const web = await gameFile(page, '/showcase.png');
  const mine = readFileSync(resolve(dir, 'showcase.png'));
  const a = decodePng(web), b = decodePng(mine);
  assert.deepEqual([a.width, a.height], [SIZE.width, SIZE.height]);
  assert.deepEqual([b.width, b.height], [SIZE.width, SIZE.height]);
  const share = differingShare(a, b, null, TOLERANCE);
  console.log(`showcase: ${(share * 100).toFixed(3)} % of pixels differ by more than ${TOLERANCE} levels`);
  if (share > MOST_DIFFERING || process.env.QM_WEB_DEBUG) {
    writeFileSync(resolve(dir, 'showcase-web.png'), web);
    console.log(`the two pictures: ${dir}/showcase.png (desktop), ${dir}/showcase-web.png (phone build)`);
  }
  assert.ok(share <= MOST_DIFFERING, `${(share * 100).toFixed(2)} % of pixels differ`);
  assert.deepEqual(errors, []);
});

// The simulator's battle of a script, from a store (it copies the store and
// never writes it): its summary line as an object.
async function simulate(args) {
  const { execFile } = await import('node:child_process');
  const out = await new Promise((done, fail) => execFile(desktop().sim, args, { timeout: 300000 },
    (err, stdout, stderr) => (err ? fail(new Error(`simulator: ${err.message}\n${stderr}`)) : done(stdout))));
  return JSON.parse(out.trim().split('\n').pop());
}

test('a battle of scripted commands ends as in the desktop game and the simulator', { skip: missing || false },
     async (t) => {
  // The third map opened straight (as tests/sim/game_replays_like_sim.sh
  // plays it): a defender built, two of the Mother Tree's skills.
  const size = { width: 256, height: 144 };
  const script = 'third-map-commands.jsonl';
  const file = resolve(ROOT, 'web/tests/fixtures', script);
  const battle = ['--scene', 'Gameplay2', '--world', '0', '--map', '2', '--fixed-step'];
  const { ctx, page, errors } = await phone(all.browser, size);
  t.after(() => ctx.close());
  const [, [desk, sim]] = await Promise.all([
    (async () => {
      await open(page, all.base, `no-offline&scene=Gameplay2&world=0&map=2&fixed-step&ticks-per-frame=8&script=/web-fixtures/${script}`);
      await page.waitForFunction(() => window.quillmere.lines.some((l) => l.startsWith('Battle over: ')), null,
                                 { timeout: 300000, polling: 500 });
    })(),
    (async () => {
      // A new player's store as the game writes it at its first start; the
      // simulator plays from it before the game's battle writes to it.
      const { dir } = await runDesktop([...battle, '--frames', '2'], size);
      const simulated = await simulate(['--world', '0', '--map', '2', '--data-dir', dir, '--bot', 'idle', '--script', file]);
      // Eight ticks a drawn frame here too (the first map's scripted battle
      // shows that it plays the same as one): 5600 ticks.
      const { out } = await runDesktop([...battle, '--ticks-per-frame', '8', '--script', file, '--frames', '700'],
                                       { ...size, dir });
      return [battleOver(out.split('\n')), simulated];
    })(),
  ]);
  const web = battleOver(await page.evaluate(() => window.quillmere.lines));
  assert.ok(desk, 'the desktop battle ended');
  assert.equal(web.count, 1, 'the battle ended once');
  assert.deepEqual(web.summary, desk.summary);
  for (const field of ['result', 'stars', 'lives', 'wave', 'waves', 'coins'])
    assert.equal(web.summary[field], sim[field], `${field}: page ${web.summary[field]}, simulator ${sim[field]}`);
  assert.equal(web.summary.frame, sim.frames, 'the battle ended on the same frame as in the simulator');
  assert.deepEqual(errors, []);
});
