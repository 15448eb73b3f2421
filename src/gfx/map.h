#ifndef GV_GFX_MAP_H
#define GV_GFX_MAP_H

#include <SDL.h>

#include "model/board.h"

// Tile codes of the layout, [column][row]: 0 background, 1 border, 2 score panel,
// 3 second decoration, 4 first decoration. The same layout serves every theme.
extern const unsigned char Map_Layout[40][30];

// One 20x20 cell of the playfield: the tile code it shows (in its map's theme) and its
// dirty flag.
class Tile {
 public:
  Tile();
  void Set_Modified(int value);
  int Get_Modified();
  int GetTileSize();
  void Set_Code(int value);
  int Get_Code();

 private:
  unsigned char code;
  unsigned char tile_size;
  unsigned char modified;
};

// The 40x30 grid of tiles that covers the screen, themed by level (1 grass, 2 snow,
// 3 desert), with a dirty flag per cell so a tick pushes only what changed. A plain
// value: the themes' images are shared by every map (see Unload_Theme_Images).
class Map {
 public:
  explicit Map(int level);

  void SetWidth(unsigned char value);
  void SetHeight(unsigned char value);
  int GetWidth();
  int GetHeight();
  void SetXOffset(int value);
  void SetYOffset(int value);
  // Shows the images of the theme of `level` in every cell; other levels keep the theme.
  // A theme's images are read once (Load_Theme_Images, or the first Reset to it).
  void Reset(int level);
  // Lays the cells of `board`: the layout, with the border's tile on every wall. With
  // `fixed_theme` (1 grass, 2 snow, 3 desert) every level shows that theme; with 0 the
  // theme changes with the level.
  void Lay_Board(const GV_Board& board, int fixed_theme = 0);
  // Reads every theme's images, before the first frame, so a level change reads nothing.
  static void Load_Theme_Images();
  // Draws the whole grid; marks nothing and pushes nothing.
  void Draw(int x, int y);
  // Repaints the cell whose top-left pixel is (x, y) and marks it modified.
  void DrawTile(int x, int y);
  void Set_Modified(int value, int column, int row);
  int Get_Modified(int column, int row);
  // The image cell (column, row) shows; for tests and the frame composition.
  SDL_Surface* Get_Tile_Image(int column, int row);
  // Frees the themes' images (program end); a map drawn later shows nothing until its
  // next Reset.
  static void Unload_Theme_Images();

 private:
  // True for a cell inside the grid; the map ignores positions off it.
  bool Is_Cell(int column, int row);
  // Paints cell (column, row) at (x, y): its image, or a plain dark cell when the image
  // could not be loaded, so nothing drawn there before stays behind.
  void Paint_Cell(int column, int row, Sint16 x, Sint16 y);

  Tile tiles[40][30];
  unsigned char width;
  unsigned char height;
  int x_offset;
  int y_offset;
  int theme;  // the level whose images the cells show; 0 before the first Reset
  int fixed_theme;  // the theme every level shows, or 0 when it changes with the level
};

#endif
