// The screen's cells, drawn on the canvas only when their picture changed. A move draws
// every cell of the score panel and every piece of each snake again (the same tile, the
// same digit, the same sprite in the same place), and the browser composites again all
// of the canvas between the changes it was told of. So what is drawn on the screen is
// written down, cell by cell of the 20-pixel grid, and at the end of each piece of the
// page's work (before the browser can show anything, or when something reads the
// canvas) only the cells whose list of draws differs from the one they show are drawn.
// A cell's list starts again at a draw that covers it whole with opaque pixels (its
// tile, the menu's background): what lies under that is gone.
mergeInto(LibraryManager.library, {
  GV_Screen_Cells_Start__deps: ['$SDL'],
  GV_Screen_Cells_Start: function() {
    var Cell = 20;
    var screen = SDL.surfaces[SDL.screen];
    var columns = Math.ceil(screen.width / Cell);
    var rows = Math.ceil(screen.height / Cell);
    // Each cell: the draws asked for since its last opaque cover (`pending`, with whether
    // it starts with that cover) and the keys of those the canvas shows (`shown`).
    var cells = [];
    for (var i = 0; i < columns * rows; i++) cells.push({ pending: [], covered: false, shown: [] });
    var touched = new Set();
    // The pictures the pending draws take their pixels from, and a count that changes
    // whenever a picture's pixels change, so a draw of the same picture with other pixels
    // is a draw of its own.
    var sources = new Set();
    var generation = new Map();
    var counter = 0;
    var opaque = new Map();
    var asked = false;

    var isOpaque = function(surf) {
      var known = opaque.get(surf);
      var gen = generation.get(surf) || 0;
      if (known && known.gen === gen) return known.opaque;
      var data = SDL.surfaces[surf];
      var pixels = data.ctx.getImageData(0, 0, data.width, data.height).data;
      var all = true;
      for (var p = 3; p < pixels.length && all; p += 4) all = pixels[p] === 255;
      opaque.set(surf, { gen: gen, opaque: all });
      return all;
    };

    var draw = function(ctx, op) {
      var oldAlpha = ctx.globalAlpha;
      ctx.globalAlpha = op.alpha / 255;
      ctx.drawImage(SDL.surfaces[op.surf].canvas, op.sx, op.sy, op.w, op.h, op.dx, op.dy, op.w, op.h);
      ctx.globalAlpha = oldAlpha;
    };

    var flush = function() {
      asked = false;
      if (!touched.size) return;
      var ctx = screen.ctx;
      touched.forEach(function(index) {
        var cell = cells[index];
        var pending = cell.pending, shown = cell.shown;
        var prefix = shown.length <= pending.length;
        for (var k = 0; k < shown.length && prefix; k++) prefix = shown[k] === pending[k].key;
        var from = prefix ? shown.length : 0;
        for (var d = from; d < pending.length; d++) draw(ctx, pending[d]);
        if (cell.covered && pending.length <= 16) {
          cell.shown = pending.map(function(op) { return op.key; });
        } else {
          // Without a cover nothing says what lies under: the canvas itself is the picture,
          // and the next draws go on it.
          cell.pending = [];
          cell.covered = false;
          cell.shown = [];
        }
      });
      touched.clear();
      sources.clear();
    };
    var askFlush = function() {
      if (asked) return;
      asked = true;
      // Before the page's work hands the browser back its turn (the frame's end, or a
      // wait inside it), and so before anything is shown.
      Promise.resolve().then(flush);
    };

    // What the canvas shows is no longer known for these cells (it was drawn on directly).
    var forget = function(x, y, w, h) {
      eachCell(x, y, w, h, function(cell) {
        cell.pending = [];
        cell.covered = false;
        cell.shown = [];
      });
    };
    var eachCell = function(x, y, w, h, visit) {
      var left = Math.max(0, Math.floor(x / Cell)), right = Math.min(columns - 1, Math.floor((x + w - 1) / Cell));
      var top = Math.max(0, Math.floor(y / Cell)), bottom = Math.min(rows - 1, Math.floor((y + h - 1) / Cell));
      for (var row = top; row <= bottom; row++)
        for (var column = left; column <= right; column++) visit(cells[row * columns + column], row * columns + column,
          column * Cell, row * Cell);
    };

    // A draw of the rectangle (x, y, w, h) of the screen, split into its cells.
    var record = function(x, y, w, h, make) {
      if (w <= 0 || h <= 0) return;
      eachCell(x, y, w, h, function(cell, index, cx, cy) {
        var left = Math.max(x, cx), top = Math.max(y, cy);
        var right = Math.min(x + w, cx + Cell), bottom = Math.min(y + h, cy + Cell);
        var op = make(left, top, right - left, bottom - top);
        if (op.cover && right - left === Cell && bottom - top === Cell) {
          cell.pending = [op];
          cell.covered = true;
        } else {
          cell.pending.push(op);
        }
        touched.add(index);
      });
      askFlush();
    };

    // A picture's pixels are about to change: draws waiting for them are drawn first.
    var changing = function(surf) {
      if (sources.has(surf)) flush();
      generation.set(surf, ++counter);
    };
    Module['screenCellsChanging'] = changing;
    Module['screenCellsFlush'] = flush;
    // For the page's test: every cell whose list starts with its cover, drawn again from
    // that list on `ctx`, and where they are.
    Module['screenCellsRedraw'] = function(ctx) {
      flush();
      var redrawn = [];
      cells.forEach(function(cell, index) {
        if (!cell.covered) return;
        cell.pending.forEach(function(op) { draw(ctx, op); });
        redrawn.push([(index % columns) * Cell, Math.floor(index / columns) * Cell]);
      });
      return redrawn;
    };

    var blit = SDL.blitSurface;
    SDL.blitSurface = function(src, srcrect, dst, dstrect, scale) {
      if (src === SDL.screen) flush();
      if (dst !== SDL.screen || scale) {
        if (dst === SDL.screen) flush();
        else changing(dst);
        var result = blit(src, srcrect, dst, dstrect, scale);
        if (dst === SDL.screen) forget(0, 0, screen.width, screen.height);
        return result;
      }
      if (src === SDL.screen) {
        var copied = blit(src, srcrect, dst, dstrect, scale);
        forget(0, 0, screen.width, screen.height);
        return copied;
      }
      // As the browser's SDL places it: the source rectangle (all of the picture) at the
      // destination's corner, cut to the screen's clip rectangle.
      var data = SDL.surfaces[src];
      var sr = srcrect ? SDL.loadRect(srcrect) : { x: 0, y: 0, w: data.width, h: data.height };
      var dr = dstrect ? SDL.loadRect(dstrect) : { x: 0, y: 0, w: data.width, h: data.height };
      if (screen.clipRect) {
        dr = SDL.intersectionOfRects(screen.clipRect, dr);
        sr.w = dr.w;
        sr.h = dr.h;
        if (dstrect) SDL.updateRect(dstrect, dr);
      }
      // Only the part of the source inside its picture gives pixels.
      var cutLeft = Math.max(0, -sr.x), cutTop = Math.max(0, -sr.y);
      var w = Math.min(sr.w, data.width - sr.x) - cutLeft, h = Math.min(sr.h, data.height - sr.y) - cutTop;
      if (w <= 0 || h <= 0) return 0;
      var sx = sr.x + cutLeft, sy = sr.y + cutTop, dx = dr.x + cutLeft, dy = dr.y + cutTop;
      var alpha = data.alpha;
      var gen = generation.get(src) || 0;
      var cover = alpha === 255 && isOpaque(src);
      sources.add(src);
      record(dx, dy, w, h, function(x, y, cw, ch) {
        var ox = sx + x - dx, oy = sy + y - dy;
        return { surf: src, alpha: alpha, sx: ox, sy: oy, dx: x, dy: y, w: cw, h: ch, cover: cover,
                 key: src + ':' + gen + ':' + alpha + ':' + ox + ':' + oy + ':' + x + ':' + y + ':' + cw + ':' + ch };
      });
      return 0;
    };

    var freeSurface = SDL.freeSurface;
    SDL.freeSurface = function(surf) {
      changing(surf);
      // The cells that still list a draw of it no longer know their picture but by the
      // canvas (its canvas goes to the next picture made).
      cells.forEach(function(cell) {
        if (cell.pending.some(function(op) { return op.surf === surf; })) {
          cell.pending = [];
          cell.covered = false;
          cell.shown = [];
        }
      });
      return freeSurface(surf);
    };

    // A fill of the screen (a cell whose picture is missing) goes on the canvas at once.
    Module['screenCellsFilling'] = function(surf, x, y, w, h) {
      if (surf !== SDL.screen) return changing(surf);
      flush();
      forget(x, y, w, h);
    };
  },
  // The browser's SDL_FillRect, told to the cells first.
  SDL_FillRect__deps: ['$SDL'],
  SDL_FillRect__proxy: 'sync',
  SDL_FillRect__sig: 'iiii',
  SDL_FillRect: function(surf, rect, color) {
    var surfData = SDL.surfaces[surf];
    if (surfData.isFlagSet(0x00200000 /* SDL_HWPALETTE */)) color = surfData.colors32[color];
    var r = rect ? SDL.loadRect(rect) : { x: 0, y: 0, w: surfData.width, h: surfData.height };
    if (surfData.clipRect) {
      r = SDL.intersectionOfRects(surfData.clipRect, r);
      if (rect) SDL.updateRect(rect, r);
    }
    if (Module['screenCellsFilling']) Module['screenCellsFilling'](surf, r.x, r.y, r.w, r.h);
    surfData.ctx.save();
    surfData.ctx.fillStyle = SDL.translateColorToCSSRGBA(color);
    surfData.ctx.fillRect(r.x, r.y, r.w, r.h);
    surfData.ctx.restore();
    return 0;
  },
  // The colour key written into a picture's pixels (gaps.cpp) changes them.
  GV_Screen_Cells_Changing: function(surf) {
    if (Module['screenCellsChanging']) Module['screenCellsChanging'](surf);
  },
});
