// The browser's storage of the files the game writes (best scores, settings, replays):
// each regular file under the game's working folder is kept in localStorage as
// base64 under "gv:" and its path, and written back into the folder when the page opens.
mergeInto(LibraryManager.library, {
  $GV_Keep__deps: ['$FS'],
  $GV_Keep: {
    prefix: 'gv:',
    // One line in the page for a storage that is full or refused; the game plays on.
    say: function(line) {
      if (Module['say']) Module['say'](line);
    },
    encode: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return btoa(text);
    },
    decode: function(text) {
      var binary = atob(text);
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      return bytes;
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
  },

  GV_Keep_Restore__deps: ['$GV_Keep'],
  GV_Keep_Restore: function(folder_ptr) {
    var folder = UTF8ToString(folder_ptr);
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.indexOf(GV_Keep.prefix) !== 0) continue;
        var path = folder + '/' + key.substring(GV_Keep.prefix.length);
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, GV_Keep.decode(localStorage.getItem(key)));
      }
    } catch (e) {
      GV_Keep.say('The browser refused its storage: best scores and settings last until the page closes.');
    }
  },

  GV_Keep_Store__deps: ['$GV_Keep'],
  GV_Keep_Store: function(folder_ptr) {
    var folder = UTF8ToString(folder_ptr);
    try {
      var kept = {};
      GV_Keep.files(folder, [], true).forEach(function(path) {
        var key = GV_Keep.prefix + path.substring(folder.length + 1);
        kept[key] = true;
        var text = GV_Keep.encode(FS.readFile(path));
        if (localStorage.getItem(key) !== text) localStorage.setItem(key, text);
      });
      // A file the game removed (an old replay) leaves the storage too.
      for (var i = localStorage.length - 1; i >= 0; i--) {
        var key = localStorage.key(i);
        if (key.indexOf(GV_Keep.prefix) === 0 && !kept[key]) localStorage.removeItem(key);
      }
      Module['kept'] = (Module['kept'] || 0) + 1;
    } catch (e) {
      GV_Keep.say('The browser\'s storage is full or refused: this game\'s files were not kept.');
    }
  },
});
