// What a phone downloads before the game's first frame: the page and the
// game's first files, as the server sends them (gzip), stay within 1.5 MB;
// the sounds come after that frame, and the page fetched nothing before it
// that files.js does not name.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { runInNewContext } from 'node:vm';
import { startAll, phone, open, SITE } from './harness.mjs';

const BUDGET = 1.5e6;

// The page's own list of its files (web/site/files.js, as the build copied it).
function siteFiles() {
  const sandbox = { self: {} };
  runInNewContext(readFileSync(resolve(SITE, 'files.js'), 'utf8'), sandbox);
  return sandbox.self.QM_FILES;
}

let all;
before(async () => { all = await startAll(); });
after(async () => { await all.close(); });

describe('the first load', () => {
  test('the page and the game\'s first files stay within 1.5 MB as served', async () => {
    const files = siteFiles();
    assert.ok(files.first.includes('quillmere.wasm') && files.first.includes('quillmere.data'));
    let total = 0;
    const sizes = [];
    for (const name of [...files.page, ...files.first]) {
      // The bytes on the wire: what the server sends a browser that takes gzip.
      const res = await fetch(all.base + name, { headers: { 'accept-encoding': 'gzip' } });
      assert.equal(res.status, 200, name);
      const sent = Number(res.headers.get('content-length'));
      await res.arrayBuffer();
      sizes.push(`${name} ${(sent / 1e3).toFixed(1)} kB`);
      total += sent;
    }
    console.log(`first load: ${(total / 1e6).toFixed(3)} MB (${sizes.join(', ')})`);
    assert.ok(total <= BUDGET, `${total} bytes gzipped, over ${BUDGET}`);
  });

  test('the sounds are fetched after the first frame, and nothing unnamed before it', async () => {
    const files = siteFiles();
    const { ctx, page, errors } = await phone(all.browser);
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await open(page, all.base, 'no-offline');
    await page.waitForFunction(() => window.quillmere.lateArrivedAt > 0, null, { timeout: 60000 });
    const seen = await page.evaluate(() => ({
      firstFrameAt: window.quillmere.firstFrameAt,
      askedAt: window.quillmere.lateAskedAt,
      fetched: performance.getEntriesByType('resource').map((e) => ({
        name: new URL(e.name).pathname.replace(/^\//, ''), start: e.startTime })),
      landed: Module.FS.analyzePath('/assets/Sound/Music/BGM_UI_mainmenu.ogg').exists,
    }));
    assert.ok(seen.askedAt >= seen.firstFrameAt, `the sounds were asked for at ${seen.askedAt} ms, the first frame came at ${seen.firstFrameAt} ms`);
    const early = seen.fetched.filter((f) => f.start < seen.firstFrameAt).map((f) => f.name);
    const named = new Set([...files.page, ...files.first]);
    assert.deepEqual(early.filter((n) => !named.has(n)), [], 'fetched before the first frame without being named');
    for (const late of files.late) {
      const asked = seen.fetched.filter((f) => f.name === late);
      assert.equal(asked.length, 1, `${late} fetched once`);
      assert.ok(asked[0].start >= seen.firstFrameAt, `${late} fetched before the first frame`);
    }
    assert.ok(seen.landed, 'the music is in the game\'s files');
    // Nothing the game missed on the way was reported as missing.
    assert.deepEqual(lines.filter((l) => /\] (Audio|Textures): |Late files:/.test(l) && !/\[info\]/.test(l)), []);
    assert.deepEqual(errors, []);
    await ctx.close();
  });
});
