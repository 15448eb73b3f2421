#include "playfield/man.h"

#include <cstdlib>

#include "core/board.h"
#include "gfx/bitmap.h"
#include "playfield/obstacles.h"

bool GV_Man::sprites_loaded = false;
SDL_Surface* GV_Man::image_sen = nullptr;
SDL_Surface* GV_Man::image_rnd = nullptr;
SDL_Surface* GV_Man::image_flw = nullptr;
SDL_Surface* GV_Man::image_opp = nullptr;

namespace {

// A man may not step past the playing area: the cell corners he stands on at its top
// and left edge, and the far edges of its last row and column.
const int Top_Edge = Area_Top;
const int Bottom_Edge = Area_Bottom + Cell_Size;
const int Left_Edge = Area_Left;
const int Right_Edge = Area_Right + Cell_Size;

SDL_Surface* Load_Keyed(const char* path) {
  SDL_Surface* sprite = GV_Load(path);
  GV_Set_Key(sprite);
  return sprite;
}

}  // namespace

GV_Man::GV_Man() {
  // x first, then y, then the type: the order of the draws fixes where the men of a
  // seeded game stand.
  GV_Random_Cell(x, y);
  size = Cell_Size;
  type = rand() % 4;
  if (!sprites_loaded) Load_Sprites();
}

void GV_Man::Load_Sprites() {
  // Earlier sprites stay alive: a man may still show the one it chose last.
  image_sen = Load_Keyed("pixmaps/man_sen.png");
  image_rnd = Load_Keyed("pixmaps/man_rnd.png");
  image_flw = Load_Keyed("pixmaps/man_flw.png");
  image_opp = Load_Keyed("pixmaps/man_opp.png");
  sprites_loaded = true;
}

void GV_Man::Unload_Sprites() {
  for (SDL_Surface** sprite : {&image_sen, &image_rnd, &image_flw, &image_opp}) GV_Free(*sprite);
  sprites_loaded = false;
}

void GV_Man::Set_X(int value) { x = value; }
int GV_Man::Get_X() { return x; }
void GV_Man::Set_Y(int value) { y = value; }
int GV_Man::Get_Y() { return y; }
void GV_Man::Set_Size(int value) { size = value; }
int GV_Man::Get_Size() { return size; }
void GV_Man::Set_Type(int value) { type = value; }
int GV_Man::Get_Type() { return type; }
SDL_Surface* GV_Man::Get_Image() { return image; }

void GV_Man::Draw() {
  switch (type) {
    case 0:
      image = image_sen;
      break;
    case 1:
      image = image_flw;
      break;
    case 2:
      image = image_rnd;
      break;
    case 3:
      image = image_opp;
      break;
    default:
      break;  // an unknown type keeps the sprite it showed last
  }
  GV_Draw(image, static_cast<short>(x), static_cast<short>(y));
}

void GV_Man::Move(int direction, int) {
  if (type == 2) direction = rand() % 4;  // one draw per move, even when blocked
  if (type != 1 && type != 2 && type != 3) return;
  // Followers and wanderers step the given way; fleers step against the reference
  // snake's direction.
  int step = direction;
  if (type == 3) {
    switch (direction) {
      case Dir_Up: step = Dir_Down; break;
      case Dir_Down: step = Dir_Up; break;
      case Dir_Left: step = Dir_Right; break;
      case Dir_Right: step = Dir_Left; break;
      default: return;
    }
  }
  int next_x = x;
  int next_y = y;
  if (step == Dir_Up && y != Top_Edge)
    next_y -= size;
  else if (step == Dir_Down && y + size != Bottom_Edge)
    next_y += size;
  else if (step == Dir_Left && x != Left_Edge)
    next_x -= size;
  else if (step == Dir_Right && x + size != Right_Edge)
    next_x += size;
  // A block stops a man as the border does: on it he could be neither reached nor eaten
  // safely.
  if (GV_Block_At(next_x, next_y)) return;
  x = next_x;
  y = next_y;
}

void GV_Man::Step_Off_Blocks() { GV_Step_Off_Blocks(x, y); }

void GV_Man::Set_Ouch(int ouch, int x_pos, int y_pos) {
  ouch_shown = ouch;
  ouch_x = x_pos;
  ouch_y = y_pos;
}
int GV_Man::Get_Ouch() { return ouch_shown; }
int GV_Man::Get_OuchX() { return ouch_x; }
int GV_Man::Get_OuchY() { return ouch_y; }
