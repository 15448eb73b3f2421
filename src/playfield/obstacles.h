#ifndef GV_PLAYFIELD_OBSTACLES_H
#define GV_PLAYFIELD_OBSTACLES_H

#include <SDL.h>

// One deadly block on a cell of the playing area, drawn in the current theme.
class GV_Obstacles {
 public:
  GV_Obstacles();

  void Set_X(int value);
  int Get_X();
  void Set_Y(int value);
  int Get_Y();
  void Set_Coords(int x, int y);
  // Places the block: formation 0 random (never on the snakes' start rows), 1 fixed.
  void Arange(int formation, int index);
  void Draw(int level);
  SDL_Surface* Get_Image();

  // Loads the three theme images from pixmaps/ of the working directory. The first
  // Draw does this once for all blocks; a later call reloads them.
  static void Load_Images();
  // Frees the three images (program end); the next Draw loads them again.
  static void Unload_Images();

 private:
  // One image per theme shared by all blocks, so drawing never touches a file.
  static bool images_loaded;
  static SDL_Surface* image_grass;
  static SDL_Surface* image_snow;
  static SDL_Surface* image_desert;

  SDL_Surface* image = nullptr;
  int x = 0;
  int y = 0;
};

// The twenty-two blocks; the settings' `obstacles` says how many leading entries are
// in play. Constructed during static initialisation, after the men.
extern GV_Obstacles Ob[22];

// Places the blocks in play (the settings' `obstacles`) in the settings' formation.
void GV_Arrange_Obstacles();

// True when a block in play stands on the cell at (x, y).
bool GV_Block_At(int x, int y);
// Moves the cell corner (x, y) off any block in play: to the next cell in reading order
// (along the row, then down, from the bottom-right corner round to the top-left) that
// holds none. Draws no random number, so the draws of a seeded game stay as they were.
void GV_Step_Off_Blocks(int& x, int& y);

#endif
