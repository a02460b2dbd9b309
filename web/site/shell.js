// The page around the game: turns the address's parameters into the game's
// options (?scene=Showcase&lang=JP), shows the loading progress, measures
// the safe area, caps the pixel ratio, and registers the offline worker.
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

  const page = {
    hidden: false, shown: false, firstFrameAt: 0, over: null, lines: [], saved: 0,
    insets,
    onFirstFrame() {
      page.firstFrameAt = performance.now();
      loading.classList.add('gone');
      window.dispatchEvent(new CustomEvent('quillmere-first-frame'));
    },
    onGameOver(status) {
      page.over = status;
      window.dispatchEvent(new CustomEvent('quillmere-over', { detail: status }));
    },
    onSaved(count) { page.saved = count; },
  };
  window.quillmere = page;

  function fail(text) {
    loading.classList.remove('gone');
    loading.classList.add('failed');
    statusText.textContent = text;
  }

  window.Module = {
    canvas,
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

  if ('serviceWorker' in navigator && !params.has('no-offline') && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  const s = document.createElement('script');
  s.src = 'quillmere.js';
  s.async = true;
  s.onerror = () => fail('Cannot load the game.');
  document.body.appendChild(s);
})();
