#include "playfield/obstacles.h"

#include <cstdlib>

#include "core/board.h"
#include "core/game.h"
#include "gfx/bitmap.h"

bool GV_Obstacles::images_loaded = false;
SDL_Surface* GV_Obstacles::image_grass = nullptr;
SDL_Surface* GV_Obstacles::image_snow = nullptr;
SDL_Surface* GV_Obstacles::image_desert = nullptr;

namespace {

// The fixed formation: a symmetric layout whose first 5, 7, ... 19 blocks suit the
// block counts of difficulties 1 to 8. None lies on a snake's start row.
const int Fixed_Formation[19][2] = {
    {220, 260}, {560, 260}, {380, 140}, {380, 380}, {380, 260}, {20, 20},   {760, 20},
    {20, 500},  {760, 500}, {300, 200}, {460, 320}, {300, 320}, {460, 200}, {120, 380},
    {660, 140}, {120, 140}, {660, 380}, {40, 260},  {740, 260},
};

}  // namespace

GV_Obstacles::GV_Obstacles() { Arange(0, 0); }

void GV_Obstacles::Set_X(int value) { x = value; }
int GV_Obstacles::Get_X() { return x; }
void GV_Obstacles::Set_Y(int value) { y = value; }
int GV_Obstacles::Get_Y() { return y; }
void GV_Obstacles::Set_Coords(int x_pos, int y_pos) {
  x = x_pos;
  y = y_pos;
}
SDL_Surface* GV_Obstacles::Get_Image() { return image; }

void GV_Obstacles::Arange(int formation, int index) {
  if (formation == 0) {
    GV_Random_Cell(x, y);
    // The snakes' start rows stay free; a block there would kill on spawn.
    if (y == Start_Y[0] || y == Start_Y[1]) y = 300;
  } else if (formation == 1 && index >= 0 && index < 19) {
    Set_Coords(Fixed_Formation[index][0], Fixed_Formation[index][1]);
  }
}

void GV_Obstacles::Load_Images() {
  // Earlier images stay alive: a block may still show the one it chose last.
  image_grass = GV_Load("pixmaps/grass_ob.png");
  image_snow = GV_Load("pixmaps/snow_ob.png");
  image_desert = GV_Load("pixmaps/desert_ob.png");
  images_loaded = true;
}

void GV_Obstacles::Unload_Images() {
  for (SDL_Surface** image_of_theme : {&image_grass, &image_snow, &image_desert}) GV_Free(*image_of_theme);
  images_loaded = false;
}

void GV_Obstacles::Draw(int level) {
  if (!images_loaded) Load_Images();
  switch (level) {
    case 1:
      image = image_grass;
      break;
    case 2:
      image = image_snow;
      break;
    case 3:
      image = image_desert;
      break;
    default:
      break;  // outside the three themes the block keeps its last look
  }
  GV_Draw(image, static_cast<short>(x), static_cast<short>(y));
}

void GV_Arrange_Obstacles() {
  for (int k = 0; k < GrimsyVypra.Get_Obstacles(); k++) Ob[k].Arange(GrimsyVypra.Get_Obstacle_Formation(), k);
}

bool GV_Block_At(int x, int y) {
  for (int k = 0; k < GrimsyVypra.Get_Obstacles(); k++) {
    if (Ob[k].Get_X() == x && Ob[k].Get_Y() == y) return true;
  }
  return false;
}

void GV_Step_Off_Blocks(int& x, int& y) {
  // At most 22 blocks stand among 950 cells: a free cell is always found.
  for (int tries = 0; tries < Area_Columns * Area_Rows && GV_Block_At(x, y); tries++) {
    x += Cell_Size;
    if (x <= Area_Right) continue;
    x = Area_Left;
    y = y >= Area_Bottom ? Area_Top : y + Cell_Size;
  }
}
