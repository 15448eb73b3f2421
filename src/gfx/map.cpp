/*
 * Turns a grid of tile codes into pictures on the screen. A cell stores just a small code, and its
 * picture is looked up at drawing time, theme first and code second, in one image table shared by
 * all maps, so a theme change alters one number and no cell. Lay_Board sets the codes, Reset picks
 * the theme and reads its files if needed, then Draw and DrawTile paint through Paint_Cell. Until
 * a Reset to a level from 1 to 3, direct or through a fixed theme in Lay_Board, a map has no
 * images to show.
 */
#include "gfx/map.h"

#include "gfx/bitmap.h"

namespace {

// The grey of a cell whose tile picture could not be loaded.
const Uint8 Plain_Cell_Grey = 40;

}  // namespace

// Column after column, each column listing its 30 rows from the top: the border ring
// (rows 0, 26, 29, columns 0, 39), the two score panel rows 27 and 28, and the playing
// area with its scattered decorations.
const unsigned char Map_Layout[40][30] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // column 0
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 1
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 2
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 3
    {1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 1, 2, 2, 1},  // column 4
    {1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 5
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 6
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 7
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 8
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 9
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 1, 2, 2, 1},  // column 10
    {1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 11
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 12
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 13
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 14
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 15
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 16
    {1, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 2, 2, 1},  // column 17
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 18
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 19
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 20
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 21
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 22
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 23
    {1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 24
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 25
    {1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 2, 2, 1},  // column 26
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 27
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 1, 2, 2, 1},  // column 28
    {1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 29
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 30
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 2, 2, 1},  // column 31
    {1, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 32
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 33
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 34
    {1, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 35
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 36
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 37
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 1},  // column 38
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // column 39
};

namespace {

// Image file of each tile code (index) for the themes of levels 1 to 3.
const char* const Theme_Files[3][5] = {
    {"pixmaps/grass_bg.png", "pixmaps/grass_border1.png", "pixmaps/grass_border2.png",
     "pixmaps/grass_fg2.png", "pixmaps/grass_fg1.png"},
    {"pixmaps/snow_bg.png", "pixmaps/snow_border1.png", "pixmaps/snow_border2.png", "pixmaps/snow_fg2.png",
     "pixmaps/snow_fg1.png"},
    {"pixmaps/desert_bg.png", "pixmaps/desert_border1.png", "pixmaps/desert_border2.png",
     "pixmaps/desert_fg2.png", "pixmaps/desert_fg1.png"},
};

// Must match the second dimension of Theme_Files and exceed the highest code a cell can hold (4),
// because a cell's code is used directly as the index into Theme_Images.
const int Theme_Codes = 5;

// The images of each theme by tile code, read by a map's Reset (which frees what that
// theme had before) and shared by every map; main thread only.
SDL_Surface* Theme_Images[3][Theme_Codes];
// Whether each theme's images were read (main thread).
bool Theme_Loaded[3];

// Every cell of a code shows the same picture, so each file is read once and shared.
void Load_Theme(int level) {
  // The level must be 1 to 3, which the callers check first; level 2, for example, fills row 1 of
  // the table.
  for (int code = 0; code < Theme_Codes; ++code) {
    SDL_Surface*& image = Theme_Images[level - 1][code];
    GV_Free(image);
    image = GV_Load(Theme_Files[level - 1][code]);
  }
  // Set even when a file could not be read, so a missing picture is not looked for again on each
  // Reset; Unload_Theme_Images clears the flag and allows another try.
  Theme_Loaded[level - 1] = true;
}

}  // namespace

Tile::Tile() : code(0), tile_size(20), modified(0) {}

void Tile::Set_Modified(int value) { modified = static_cast<unsigned char>(value); }
int Tile::Get_Modified() { return modified; }
int Tile::GetTileSize() { return tile_size; }
void Tile::Set_Code(int value) { code = static_cast<unsigned char>(value); }
int Tile::Get_Code() { return code; }

// The level argument is ignored: the theme stays 0 until a Reset. The size has to be set before
// the loops, which run up to width and height and would otherwise copy nothing.
Map::Map(int) : width(0), height(0), x_offset(0), y_offset(0), theme(0), fixed_theme(0) {
  SetWidth(40);
  SetHeight(30);
  for (int column = 0; column < width; ++column) {
    for (int row = 0; row < height; ++row) tiles[column][row].Set_Code(Map_Layout[column][row]);
  }
}

// The width and the height bound every loop and the Is_Cell test over the fixed tiles[40][30], so
// they must not go above 40 and 30.
void Map::SetWidth(unsigned char value) { width = value; }
void Map::SetHeight(unsigned char value) { height = value; }
int Map::GetWidth() { return width; }
int Map::GetHeight() { return height; }
void Map::SetXOffset(int value) { x_offset = value; }
void Map::SetYOffset(int value) { y_offset = value; }

// Changes codes and perhaps the theme, but draws nothing and leaves the dirty flags as they were.
// The layout is copied again first, so the walls of an earlier board disappear and the decorations
// under them return. A wall at area cell (0, 0) becomes tile (1, 1), whose corner is pixel (20,
// 20) of the grid.
void Map::Lay_Board(const GV_Board& board, int fixed) {
  for (int column = 0; column < width; ++column) {
    for (int row = 0; row < height; ++row) tiles[column][row].Set_Code(Map_Layout[column][row]);
  }
  for (int row = 0; row < Area_Rows; ++row) {
    for (int column = 0; column < Area_Columns; ++column) {
      // The playing area starts one cell in, inside the border ring.
      if (board.walls.At(column, row)) tiles[column + 1][row + 1].Set_Code(1);
    }
  }
  // Anything outside 1 to 3 counts as no fixed theme. In that case the theme shown so far stays
  // until the next Reset.
  fixed_theme = fixed >= 1 && fixed <= 3 ? fixed : 0;
  if (fixed_theme) Reset(fixed_theme);
}

// A fixed theme replaces the level before the range test, so with fixed_theme 2 even Reset(7)
// shows theme 2, while without one it changes nothing. Only the theme number is stored here; the
// screen shows it once the cells are drawn again.
void Map::Reset(int level) {
  if (fixed_theme) level = fixed_theme;
  if (level < 1 || level > 3) return;
  if (!Theme_Loaded[level - 1]) Load_Theme(level);
  theme = level;
}

void Map::Load_Theme_Images() {
  for (int level = 1; level <= 3; ++level) {
    if (!Theme_Loaded[level - 1]) Load_Theme(level);
  }
}

// The flags must be cleared together with the images, or a later Reset would take the freed theme
// for a loaded one and not read it again.
void Map::Unload_Theme_Images() {
  for (auto& images : Theme_Images) {
    for (SDL_Surface*& image : images) GV_Free(image);
  }
  for (bool& loaded : Theme_Loaded) loaded = false;
}

// Starts at the map's offset plus (x, y) and advances by the tile size, going back to the left
// edge for each row. With all of these 0, cell (3, 2) lands at pixel (60, 40). The row step is
// taken from column 0, which relies on all tiles having the same size.
void Map::Draw(int x, int y) {
  Sint16 draw_y = static_cast<Sint16>(y_offset + y);
  for (int row = 0; row < height; ++row) {
    Sint16 draw_x = static_cast<Sint16>(x_offset + x);
    for (int column = 0; column < width; ++column) {
      Paint_Cell(column, row, draw_x, draw_y);
      draw_x = static_cast<Sint16>(draw_x + tiles[column][row].GetTileSize());
    }
    draw_y = static_cast<Sint16>(draw_y + tiles[0][row].GetTileSize());
  }
}

void Map::Paint_Cell(int column, int row, Sint16 x, Sint16 y) {
  SDL_Surface* image = Get_Tile_Image(column, row);
  // The grey fill is only for a picture missing from a chosen theme. Without a screen there is no
  // pixel format to map the grey with, and with theme 0 there is no picture to stand in for, so
  // both cases go to GV_Draw with a null image.
  if (image || !screen || theme == 0) {
    GV_Draw(image, x, y);
    return;
  }
  SDL_Rect cell = {x, y, static_cast<Uint16>(tiles[column][row].GetTileSize()),
                   static_cast<Uint16>(tiles[column][row].GetTileSize())};
  SDL_FillRect(screen, &cell, SDL_MapRGB(screen->format, Plain_Cell_Grey, Plain_Cell_Grey, Plain_Cell_Grey));
}

bool Map::Is_Cell(int column, int row) { return column >= 0 && column < width && row >= 0 && row < height; }

// Takes a position within the grid; the offsets are added only after the cell has been found. The
// picture is painted at the given pixel, not moved to the cell's corner, so x and y should be
// multiples of 20: (45, 60) would pick cell (2, 3) but paint it 5 pixels too far right.
void Map::DrawTile(int x, int y) {
  const int column = x / 20;
  const int row = y / 20;
  // Something that strayed off the grid has no cell to repaint.
  if (x < 0 || y < 0 || !Is_Cell(column, row)) return;
  Paint_Cell(column, row, static_cast<Sint16>(x + x_offset), static_cast<Sint16>(y + y_offset));
  tiles[column][row].Set_Modified(1);
}

void Map::Set_Modified(int value, int column, int row) {
  if (Is_Cell(column, row)) tiles[column][row].Set_Modified(value);
}

// A position off the grid reads as 0, the same as an unmodified cell, so callers may ask about
// neighbours without checking the edges.
int Map::Get_Modified(int column, int row) {
  return Is_Cell(column, row) ? tiles[column][row].Get_Modified() : 0;
}

// Null means no theme yet, a cell off the grid or a picture that could not be read. The surface
// belongs to the shared table, so a caller must not free it, and it stops being valid after
// Unload_Theme_Images.
SDL_Surface* Map::Get_Tile_Image(int column, int row) {
  if (theme < 1 || theme > 3 || !Is_Cell(column, row)) return nullptr;
  return Theme_Images[theme - 1][tiles[column][row].Get_Code()];
}
