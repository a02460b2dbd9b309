// The game's files, named in this one place: the page loads the first ones
// and nothing else before the game's first frame, fetches the late ones
// after it, the offline worker keeps them all, and the size check sums the
// page's and the first ones (the first download of a phone).
self.QM_FILES = {
  // The page itself and what it shows while the game loads.
  page: ['index.html', 'shell.js', 'files.js', 'icon-192.png'],
  // The game: its code, and the data its first frame needs.
  first: ['quillmere.js', 'quillmere.wasm', 'quillmere.data'],
  // Fetched once the game draws: the music and the effects and the
  // defenders' portraits, unpacked into the game's files (made by
  // tools/web/pack_late.py).
  late: ['late.data'],
  // Only for playing offline later.
  offline: ['./', 'manifest.webmanifest', 'icon-512.png'],
};
