#include "gfx/man_look.h"

#include "gfx/bitmap.h"
#include "model/man.h"

namespace {

// One set of sprites for all five men: the pictures are identical, so loading them
// twenty times would only cost start-up time. Main thread only.
struct Man_Sprites {
  bool loaded = false;
  SDL_Surface* by_type[4] = {};  // stands, follows, wanders, flees
};
Man_Sprites Sprites;

SDL_Surface* Load_Keyed(const char* path) {
  SDL_Surface* sprite = GV_Load(path);
  GV_Set_Key(sprite);
  return sprite;
}

}  // namespace

void GV_Man_Look::Load_Sprites() {
  // Earlier sprites stay alive: a man may still show the one he chose last.
  const char* const files[4] = {"pixmaps/man_sen.png", "pixmaps/man_flw.png", "pixmaps/man_rnd.png",
                                "pixmaps/man_opp.png"};
  for (int type = 0; type < 4; type++) Sprites.by_type[type] = Load_Keyed(files[type]);
  Sprites.loaded = true;
}

void GV_Man_Look::Load_Sprites_Once() {
  if (!Sprites.loaded) Load_Sprites();
}

void GV_Man_Look::Unload_Sprites() {
  for (SDL_Surface*& sprite : Sprites.by_type) GV_Free(sprite);
  Sprites.loaded = false;
}

void GV_Man_Look::Draw(const GV_Man& man) {
  Load_Sprites_Once();
  const int type = man.Get_Type();
  // An unknown type keeps the sprite shown last.
  if (type >= 0 && type < 4) image = Sprites.by_type[type];
  GV_Draw(image, static_cast<short>(man.Get_X()), static_cast<short>(man.Get_Y()));
}
