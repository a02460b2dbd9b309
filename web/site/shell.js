// The page around the game: turns the address's parameters into the game's
// options (?scene=Showcase&lang=JP), shows the loading progress, measures
// the safe area, caps the pixel ratio, fetches the sounds once the game
// draws, and then registers the offline worker. What it loads when is named
// in files.js.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.querySelector('#bar > div');
  const statusText = document.getElementById('status');

  // Phones draw at most two pixels per CSS pixel: at three the game would
  // fill 2532 x 1170 pixels a frame for no visible gain.
  const MAX_PIXEL_RATIO = 2;
  const realRatio = Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio') ||
                    Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get() {
      const r = realRatio && realRatio.get ? realRatio.get.call(window) : 1;
      return Math.min(r || 1, MAX_PIXEL_RATIO);
    },
  });

  // Address parameters -> command-line options.
  const args = [];
  const valued = ['scene', 'lang', 'world', 'map', 'frames', 'screenshot', 'heroes', 'record', 'msaa',
                  'ticks-per-frame'];
  for (const name of valued) if (params.has(name)) args.push('--' + name, params.get(name));
  for (const flag of ['fixed-step', 'bench', 'tutorial-done']) if (params.has(flag)) args.push('--' + flag);
  const scriptUrl = params.get('script');  // a script of inputs, fetched into the game's files
  if (scriptUrl) args.push('--script', '/input/script.jsonl');

  const safe = document.getElementById('safe');
  function insets() {
    const s = getComputedStyle(safe);
    return { top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
             bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0 };
  }

  const files = self.QM_FILES;
  const page = {
    hidden: false, shown: false, firstFrameAt: 0, over: null, lines: [], saved: 0,
    // The game starts without its late files and picks them up as they
    // land (see fetchLate); when they were asked for and when it had them.
    filesLater: files.late.length > 0, lateAskedAt: 0, lateArrivedAt: 0,
    insets,
    onFirstFrame() {
      page.firstFrameAt = performance.now();
      loading.classList.add('gone');
      hintTurning();
      window.dispatchEvent(new CustomEvent('quillmere-first-frame'));
      fetchLate().then(registerOffline);
    },
    onGameOver(status) {
      page.over = status;
      window.dispatchEvent(new CustomEvent('quillmere-over', { detail: status }));
    },
    onSaved(count) { page.saved = count; },
    // ?lockstep: the game runs only the frames granted here, so a check
    // waits in frames of the game, not in the machine's time.
    // A granted frame runs to its end (onFrameRan) before the next is asked for.
    lockstep: params.has('lockstep'), granted: 0, ran: 0, waiting: [],
    // Grants n more frames; resolves once they have all run.
    advance(n) {
      page.granted += Math.max(0, n | 0);
      const target = page.granted;
      if (page.ran >= target) return Promise.resolve();
      return new Promise((done) => page.waiting.push({ target, done }));
    },
    onFrameRan() {
      page.ran++;
      page.waiting = page.waiting.filter((w) => (page.ran >= w.target ? (w.done(), false) : true));
    },
  };
  window.quillmere = page;

  // Held upright, a turning phone shows for a few seconds after the game
  // first draws and each time the phone is turned upright again.
  const turn = document.getElementById('turn');
  let turnTimer = 0;
  function hintTurning() {
    if (!turn || !matchMedia('(orientation: portrait)').matches) return;
    turn.classList.add('ready');
    clearTimeout(turnTimer);
    turnTimer = setTimeout(() => turn.classList.remove('ready'), 5000);
  }
  matchMedia('(orientation: portrait)').addEventListener('change', (e) => { if (e.matches && page.firstFrameAt) hintTurning(); });

  function fail(text) {
    loading.classList.remove('gone');
    loading.classList.add('failed');
    statusText.textContent = text;
  }

  // The late packs (tools/web/pack_late.py): "QMPK", the index's length,
  // the index, then the files' bytes in its order.
  function unpack(buffer, name) {
    const view = new DataView(buffer);
    const bytes = new Uint8Array(buffer);
    if (buffer.byteLength < 8 || String.fromCharCode(...bytes.subarray(0, 4)) !== 'QMPK')
      throw new Error(name + ' is not a pack');
    const headLength = view.getUint32(4, true);
    const index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + headLength)));
    let at = 8 + headLength;
    for (const file of index) {
      if (at + file.size > buffer.byteLength) throw new Error(name + ' is cut short');
      Module.FS.mkdirTree(file.path.slice(0, file.path.lastIndexOf('/')));
      Module.FS.writeFile(file.path, bytes.subarray(at, at + file.size));
      at += file.size;
    }
  }
  function fetchLate() {
    if (!files.late.length) return Promise.resolve();
    page.lateAskedAt = performance.now();
    return Promise.all(files.late.map((name) => fetch(name).then((r) => {
      if (!r.ok) throw new Error(name + ': ' + r.status);
      return r.arrayBuffer();
    }).then((buffer) => unpack(buffer, name)))).then(() => {
      Module._qm_web_late_files_arrived();
      page.lateArrivedAt = performance.now();
    }, (err) => {
      // The game plays on without its sounds and portraits.
      console.warn('Late files: cannot load: ' + err);
    });
  }

  window.Module = {
    canvas,
    // The game asks only for the files files.js names as first.
    locateFile(path) {
      if (!files.first.includes(path)) console.error('The game asked for ' + path + ', which files.js does not name');
      return path;
    },
    arguments: args,
    qmPage: page,
    print(text) { page.lines.push(text); console.log(text); },
    printErr(text) { page.lines.push(text); console.warn(text); },
    setStatus(text) {
      // "Downloading data... (123/456)"
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = Math.round(100 * Number(m[1]) / Math.max(1, Number(m[2]))) + '%';
      if (text) statusText.textContent = text.replace(/\s*\(.*\)$/, '').replace('Downloading data...', 'Loading…');
    },
    onAbort(what) { fail('The game stopped: ' + what); },
    preRun: [],
  };
  window.addEventListener('error', (e) => fail('The game stopped: ' + e.message));

  if (scriptUrl) {
    Module.preRun.push(() => {
      Module.addRunDependency('qm-script');
      fetch(scriptUrl).then((r) => r.text()).then((text) => {
        Module.FS.mkdirTree('/input');
        Module.FS.writeFile('/input/script.jsonl', text);
        Module.removeRunDependency('qm-script');
      }, (err) => fail('Cannot load the script: ' + err));
    });
  }

  // The offline worker copies every file: only once the game has what it
  // needs, so its copies never slow the first load.
  function registerOffline() {
    if ('serviceWorker' in navigator && !params.has('no-offline') && location.protocol !== 'file:')
      navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  const s = document.createElement('script');
  s.src = files.first.find((f) => f.endsWith('.js'));
  s.async = true;
  s.onerror = () => fail('Cannot load the game.');
  document.body.appendChild(s);
})();
