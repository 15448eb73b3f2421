#ifndef GV_GFX_MAN_LOOK_H
#define GV_GFX_MAN_LOOK_H

#include <SDL.h>

class GV_Man;

// How one man is shown: the sprite of his type, remembered, so a man of a type with no
// sprite keeps the one he showed last.
class GV_Man_Look {
 public:
  void Draw(const GV_Man& man);
  SDL_Surface* Get_Image() const { return image; }

  // Loads the four sprites from pixmaps/ of the working directory and keys them. The
  // first man drawn does this once for all men; a later call reloads them.
  static void Load_Sprites();
  // Loads them unless they are loaded.
  static void Load_Sprites_Once();
  // Frees the four sprites (program end); the next man drawn loads them again.
  static void Unload_Sprites();

 private:
  SDL_Surface* image = nullptr;
};

#endif
