// The browser's storage of the files the game writes (best scores, settings, replays):
// each regular file under the game's working folder is kept in localStorage as
// base64 under "gv:" and its path, and written back into the folder when the page opens.
// Another tab of the page shares the storage: each tab writes only the files it changed,
// takes in what the other one wrote, and a best score is read again before it is
// replaced, so a lower one never replaces a higher one. A stored value that is damaged
// (no base64, or a number file that holds no number) is moved aside under "gv-damaged:"
// and its path, where it stays readable, and named in one line; the rest is used.
mergeInto(LibraryManager.library, {
  $GV_Keep__deps: ['$FS'],
  $GV_Keep: {
    prefix: 'gv:',
    aside: 'gv-damaged:',
    // The folder the files live in, once the page opened it.
    folder: null,
    // What this tab last read from the storage or wrote to it, by key: a file whose
    // bytes still encode to it has not changed here.
    known: {},
    // One line in the page for a storage that is damaged, full or refused; the game
    // plays on.
    say: function(line) {
      if (Module['say']) Module['say'](line);
    },
    encode: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return btoa(text);
    },
    // The bytes of a stored value, or null for one that is no base64 of the game's.
    decode: function(text) {
      if (typeof text !== 'string' || text.length % 4 !== 0 || !/^[A-Za-z0-9+\/]*={0,2}$/.test(text)) return null;
      var binary = atob(text);
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      return bytes;
    },
    // The files that hold one number first (the game writes "4 HighScore"); the best
    // scores among them only ever grow.
    numbers: {'data': 'best', 'data2': 'best', 'data1': 'count'},
    // The number a number file's bytes start with, or null.
    number: function(bytes) {
      var match = /^\s*([+-]?\d+)/.exec(String.fromCharCode.apply(null, bytes.subarray(0, 64)));
      return match ? parseInt(match[1], 10) : null;
    },
    // The bytes of a stored value if the game can use them, or null when damaged.
    usable: function(name, text) {
      var bytes = GV_Keep.decode(text);
      if (bytes && GV_Keep.numbers[name] && GV_Keep.number(bytes) === null) return null;
      return bytes;
    },
    // The names of the stored files found damaged so far, for the page's line.
    damaged: [],
    // Moves a damaged value aside, unchanged, under a key of its own (an earlier damaged
    // value of the same file stays too), and names it; a later write of the file then
    // replaces nothing of it.
    setAside: function(name, text) {
      var aside = GV_Keep.aside + name;
      for (var n = 2; localStorage.getItem(aside) !== null && localStorage.getItem(aside) !== text; n++)
        aside = GV_Keep.aside + name + '.' + n;
      localStorage.setItem(aside, text);
      localStorage.removeItem(GV_Keep.prefix + name);
      GV_Keep.damaged.push('"' + name + '" (kept aside as "' + aside + '")');
      GV_Keep.say('Damaged in the browser\'s storage: ' + GV_Keep.damaged.join(', ') +
                  '; the game starts such a file afresh and uses the other stored files.');
    },
    // The package's pictures and sounds, which need no keeping.
    packaged: ['pixmaps', 'music'],
    // The regular files the game wrote under `folder`.
    files: function(folder, into, top) {
      FS.readdir(folder).forEach(function(name) {
        if (name === '.' || name === '..' || (top && GV_Keep.packaged.indexOf(name) >= 0)) return;
        var path = folder + '/' + name;
        var mode = FS.lstat(path).mode;
        if (FS.isDir(mode)) GV_Keep.files(path, into);
        else if (FS.isFile(mode)) into.push(path);
      });
      return into;
    },
    // Puts a stored value into the folder as the file `name`; a damaged one goes aside.
    restore: function(name, text) {
      var bytes = GV_Keep.usable(name, text);
      if (!bytes) return GV_Keep.setAside(name, text);
      var path = GV_Keep.folder + '/' + name;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
      GV_Keep.known[GV_Keep.prefix + name] = text;
    },
    // Another tab changed a stored value: a file this tab has not changed since takes
    // the new value (or goes, when the other tab removed it).
    takeOthers: function(event) {
      if (!GV_Keep.folder || !event.key || event.key.indexOf(GV_Keep.prefix) !== 0) return;
      var name = event.key.substring(GV_Keep.prefix.length);
      var path = GV_Keep.folder + '/' + name;
      var mine = GV_Keep.known[event.key];
      var current = FS.analyzePath(path).exists ? GV_Keep.encode(FS.readFile(path)) : undefined;
      if (current !== mine) return;
      try {
        if (event.newValue === null) {
          if (current !== undefined) FS.unlink(path);
          delete GV_Keep.known[event.key];
        } else if (GV_Keep.usable(name, event.newValue)) {
          GV_Keep.restore(name, event.newValue);
        }
      } catch (e) {
        // A file that cannot be written stays as this tab had it.
      }
    },
    // The text to store for a best score: the file's own, unless the storage already
    // holds a higher one (another tab's game), which then comes into the file instead.
    higherBest: function(name, path, text) {
      var stored = localStorage.getItem(GV_Keep.prefix + name);
      if (stored === null || stored === text) return text;
      var bytes = GV_Keep.usable(name, stored);
      if (!bytes) {
        GV_Keep.setAside(name, stored);
        return text;
      }
      if (GV_Keep.number(bytes) <= GV_Keep.number(FS.readFile(path))) return text;
      FS.writeFile(path, bytes);
      return stored;
    },
    // Stores one file the game changed.
    store: function(path) {
      var name = path.substring(GV_Keep.folder.length + 1);
      var key = GV_Keep.prefix + name;
      var text = GV_Keep.encode(FS.readFile(path));
      if (GV_Keep.known[key] === text) return;
      if (GV_Keep.numbers[name] === 'best') text = GV_Keep.higherBest(name, path, text);
      if (localStorage.getItem(key) !== text) localStorage.setItem(key, text);
      GV_Keep.known[key] = text;
    },
  },

  GV_Keep_Restore__deps: ['$GV_Keep'],
  GV_Keep_Restore: function(folder_ptr) {
    GV_Keep.folder = UTF8ToString(folder_ptr);
    var stored = {};
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.indexOf(GV_Keep.prefix) === 0) stored[key.substring(GV_Keep.prefix.length)] = localStorage.getItem(key);
      }
      window.addEventListener('storage', GV_Keep.takeOthers);
    } catch (e) {
      return GV_Keep.say('The browser refused its storage: best scores and settings last until the page closes.');
    }
    Object.keys(stored).forEach(function(name) {
      try {
        GV_Keep.restore(name, stored[name]);
      } catch (e) {
        GV_Keep.say('The stored file "' + name + '" could not be read back: the other stored files are used.');
      }
    });
  },

  GV_Keep_Store__deps: ['$GV_Keep'],
  GV_Keep_Store: function(folder_ptr) {
    var folder = UTF8ToString(folder_ptr);
    try {
      var present = {};
      GV_Keep.files(folder, [], true).forEach(function(path) {
        present[GV_Keep.prefix + path.substring(folder.length + 1)] = true;
        GV_Keep.store(path);
      });
      // A file the game removed (an old replay) leaves the storage too; what this tab
      // never held is another tab's, and stays.
      Object.keys(GV_Keep.known).forEach(function(key) {
        if (present[key]) return;
        localStorage.removeItem(key);
        delete GV_Keep.known[key];
      });
      Module['kept'] = (Module['kept'] || 0) + 1;
    } catch (e) {
      GV_Keep.say('The browser\'s storage is full or refused: this game\'s files were not kept.');
    }
  },
});
