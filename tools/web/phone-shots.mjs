// Pictures of the phone build as a phone shows it, held both ways: the
// title and a battle under way, into docs/screenshots/phone-*.png.
//   ./run web && (cd web && npm ci) && node tools/web/phone-shots.mjs [OUT_DIR]
// The pictures are the game's own frames (the page asks the game for them).
import { mkdirSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { startAll, phone, open, frames, shot, tap, LANDSCAPE, PORTRAIT, ROOT } from '../../web/tests/harness.mjs';

const out = resolve(process.argv[2] || resolve(ROOT, 'docs/screenshots'));
mkdirSync(out, { recursive: true });

// The title once a first start's language box is closed (its Close, held
// each way), and the third map of the first season with three defenders,
// some seconds in: soldiers on the road, no first-battle guide over it.
const CLOSE = { landscape: [421, 307], portrait: [195, 535] };
const SCREENS = [
  ['title', 'no-offline', 90, true],
  ['battle', 'no-offline&scene=Gameplay2&world=0&map=2&heroes=40011,40031,40021', 1200, false],
];

const all = await startAll();
try {
  for (const [held, viewport] of [['landscape', LANDSCAPE], ['portrait', PORTRAIT]]) {
    for (const [name, query, wait, close] of SCREENS) {
      const { ctx, page, errors } = await phone(all.browser, viewport);
      await open(page, all.base, query);
      await page.waitForFunction(() => window.quillmere.lateArrivedAt > 0, null, { timeout: 60000 });
      await frames(page, wait);
      if (close) { await tap(page, ...CLOSE[held]); await frames(page, 60); }
      const file = resolve(out, `phone-${name}-${held}.png`);
      writeFileSync(file, await shot(page));
      console.log(file + (errors.length ? '  (page errors: ' + errors.join('; ') + ')' : ''));
      await ctx.close();
    }
  }
} finally {
  await all.close();
}
