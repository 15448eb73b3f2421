#include "gfx/block_look.h"

#include "gfx/bitmap.h"
#include "model/obstacles.h"

namespace {

// One image per theme shared by all blocks, so drawing never touches a file. Main
// thread only.
struct Block_Images {
  bool loaded = false;
  SDL_Surface* by_theme[3] = {};  // grass, snow, desert
};
Block_Images Images;

}  // namespace

void GV_Block_Look::Load_Images() {
  // Earlier images stay alive: a block may still show the one it chose last.
  Images.by_theme[0] = GV_Load("pixmaps/grass_ob.png");
  Images.by_theme[1] = GV_Load("pixmaps/snow_ob.png");
  Images.by_theme[2] = GV_Load("pixmaps/desert_ob.png");
  Images.loaded = true;
}

void GV_Block_Look::Load_Images_Once() {
  if (!Images.loaded) Load_Images();
}

void GV_Block_Look::Unload_Images() {
  for (SDL_Surface*& image_of_theme : Images.by_theme) GV_Free(image_of_theme);
  Images.loaded = false;
}

void GV_Block_Look::Draw(const GV_Obstacles& block, int level) {
  Load_Images_Once();
  // Outside the three themes the block keeps its last look.
  if (level >= 1 && level <= 3) image = Images.by_theme[level - 1];
  GV_Draw(image, static_cast<short>(block.Get_X()), static_cast<short>(block.Get_Y()));
}
