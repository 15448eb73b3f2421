#ifndef GV_PLAYFIELD_MAP_H
#define GV_PLAYFIELD_MAP_H

#include <SDL.h>

// Tile codes of the layout, [column][row]: 0 background, 1 border, 2 score panel,
// 3 second decoration, 4 first decoration. The same layout serves every theme.
extern const unsigned char Map_Layout[40][30];

// One 20x20 cell of the playfield: the image it shows and its dirty flag.
class Tile {
 public:
  Tile();
  void Set_Modified(int value);
  int Get_Modified();
  int GetTileSize();
  void Set_Image(SDL_Surface* surface);
  SDL_Surface* Get_Image();

 private:
  SDL_Surface* image;
  unsigned char tile_size;
  unsigned char modified;
};

// The 40x30 grid of tiles that covers the screen, themed by level (1 grass, 2 snow,
// 3 desert), with a dirty flag per cell so a tick pushes only what changed.
class Map {
 public:
  explicit Map(int level);
  ~Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  void SetWidth(unsigned char value);
  void SetHeight(unsigned char value);
  int GetWidth();
  int GetHeight();
  void SetXOffset(int value);
  void SetYOffset(int value);
  // Gives every cell the image of its code in the theme of `level`; other levels keep the images.
  void Reset(int level);
  // Draws the whole grid; marks nothing and pushes nothing.
  void Draw(int x, int y);
  // Repaints the cell whose top-left pixel is (x, y) and marks it modified.
  void DrawTile(int x, int y);
  void Set_Modified(int value, int column, int row);
  int Get_Modified(int column, int row);
  // The image cell (column, row) shows; for tests and the frame composition.
  SDL_Surface* Get_Tile_Image(int column, int row);

 private:
  // True for a cell inside the grid; the map ignores positions off it.
  bool Is_Cell(int column, int row);

  Tile tiles[40][30];
  unsigned char width;
  unsigned char height;
  int x_offset;
  int y_offset;
  SDL_Surface* theme_images[5];  // the loaded images of the current theme, by tile code
};

#endif
