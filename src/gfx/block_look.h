#ifndef GV_GFX_BLOCK_LOOK_H
#define GV_GFX_BLOCK_LOOK_H

#include <SDL.h>

class GV_Obstacles;

// How one block is shown: the image of the level's theme, remembered, so a level
// outside the three themes keeps the look shown last.
class GV_Block_Look {
 public:
  void Draw(const GV_Obstacles& block, int level);
  SDL_Surface* Get_Image() const { return image; }

  // Loads the three theme images from pixmaps/ of the working directory. The first
  // block drawn does this once for all blocks; a later call reloads them.
  static void Load_Images();
  // Loads them unless they are loaded (the load phase, before the first frame).
  static void Load_Images_Once();
  // Frees the three images (program end); the next block drawn loads them again.
  static void Unload_Images();

 private:
  SDL_Surface* image = nullptr;
};

#endif
