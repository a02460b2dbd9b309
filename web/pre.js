// Runs inside the game's module, before it starts: the saves on IndexedDB,
// the assets' root, and the hooks the page listens on.
(function () {
  'use strict';
  const SAVES = '/home/web_user/.local/share/quillmere';
  Module.preRun = Module.preRun || [];
  if (!Array.isArray(Module.preRun)) Module.preRun = [Module.preRun];

  // Copies the store out to IndexedDB: at once after a write (once the code
  // that wrote has returned), and when the page is hidden or closed. One copy
  // at a time; a write during a copy makes another follow it.
  const saves = {
    busy: false, again: false, scheduled: false, flushes: 0,
    changed() {
      if (saves.scheduled) return;
      saves.scheduled = true;
      queueMicrotask(() => { saves.scheduled = false; saves.flush(); });
    },
    flush() {
      if (saves.busy) { saves.again = true; return; }
      saves.busy = true;
      FS.syncfs(false, (err) => {
        saves.busy = false;
        if (err) console.error('Saves: cannot write to IndexedDB: ' + err);
        else saves.flushes++;
        if (Module.qmPage && Module.qmPage.onSaved) Module.qmPage.onSaved(saves.flushes);
        if (saves.again) { saves.again = false; saves.flush(); }
      });
    },
  };
  Module.qmSaves = saves;

  Module.preRun.push(function () {
    ENV.QUILLMERE_ASSETS = '/assets';
    FS.mkdirTree(SAVES);
    FS.mount(IDBFS, {}, SAVES);
    // The game reads its saves before it starts: wait for IndexedDB.
    addRunDependency('qm-saves');
    FS.syncfs(true, (err) => {
      if (err) console.error('Saves: cannot read IndexedDB: ' + err);
      removeRunDependency('qm-saves');
    });
    const flushNow = () => saves.flush();
    document.addEventListener('visibilitychange', () => {
      const page = Module.qmPage;
      if (document.visibilityState === 'hidden') {
        if (page) page.hidden = true;
        flushNow();
      } else if (page) {
        page.shown = true;
      }
    });
    window.addEventListener('pagehide', flushNow);
  });
})();
