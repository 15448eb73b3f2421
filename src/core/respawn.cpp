#include "core/respawn.h"

#include "core/assets.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/level.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "platform/screen.h"
#include "snake/snake.h"

SDL_Surface* ready = nullptr;
SDL_Surface* largenum[3] = {};

namespace {

const int Countdown_Step_Ms = 1000;

// The four countdown pictures of one theme, loaded the first time that theme counts
// down and kept, so repeated countdowns load nothing.
struct Countdown_Set {
  bool loaded = false;
  SDL_Surface* ready = nullptr;
  SDL_Surface* numbers[3] = {};  // 1, 2, 3
};

// One set per theme: grass, snow, desert.
Countdown_Set Countdown_Sets[3];

const char* const Theme_Names[3] = {"grass", "snow", "desert"};

SDL_Surface* GV_Load_Countdown(const char* theme, const char* picture) {
  char path[64];
  snprintf(path, sizeof path, "pixmaps/%s_%s.png", theme, picture);
  return GV_Load(path);
}

// Points `ready` and `largenum` at the pictures of the level's theme.
void GV_Select_Countdown(int level) {
  if (level < 1 || level > 3) return;
  Countdown_Set& set = Countdown_Sets[level - 1];
  if (!set.loaded) {
    const char* theme = Theme_Names[level - 1];
    set.ready = GV_Load_Countdown(theme, "ready");
    set.numbers[2] = GV_Load_Countdown(theme, "3");
    set.numbers[1] = GV_Load_Countdown(theme, "2");
    set.numbers[0] = GV_Load_Countdown(theme, "1");
    set.loaded = true;
  }
  ready = set.ready;
  for (int i = 0; i < 3; i++) largenum[i] = set.numbers[i];
}

void GV_Show_Countdown_Picture(SDL_Surface* picture) {
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Draw(picture, 300, 200);
    GV_Screen_Push_Area(300, 200, 200, 100);
  }
  GV_Delay(Countdown_Step_Ms);
}

void GV_Show_Lives(GV_Snake* one, GV_Snake* two) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  GV_Draw_Lives_Digit(one->Get_Lives(), 60);
  if (GrimsyVypra.Get_Players() == 2) GV_Draw_Lives_Digit(two->Get_Lives(), 520);
  GV_Screen_Push_Area(20, 546, 740, 40);
}

// Without instant respawn the snakes come back together once every death is counted.
void GV_Respawn_Together(GV_Snake* one, GV_Snake* two) {
  const bool two_players = GrimsyVypra.Get_Players() == 2;
  if (one->Get_Alive() || two->Get_Alive()) return;
  if (two_players && (one->Get_Current_Direction() != Dir_Counted || two->Get_Current_Direction() != Dir_Counted)) {
    return;
  }
  if (one->Get_Lives() > 0) GV_Respawn(one, 0);
  if (two_players && two->Get_Lives() > 0) GV_Respawn(two, 1);
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Push_Area(40, 100, 120, 20);
    GV_Screen_Push_Area(40, 400, 120, 20);
  }
  GV_Level_Reset(one, two);
}

}  // namespace

void GV_Snake_Die(GV_Snake* dead, GV_Snake* one, GV_Snake* two, int index, Map*) {
  dead->Set_Lives(dead->Get_Lives() - 1);
  GV_Show_Lives(one, two);
  if (one->Get_Lives() == 0 && two->Get_Lives() == 0) return;
  if (GrimsyVypra.Get_Respawn() == 1) {
    GV_Snake* snake = index == 0 ? one : two;
    if (snake->Get_Lives() > 0) GV_Respawn(snake, index);
    return;
  }
  dead->Set_Alive(0);
  GV_Respawn_Together(one, two);
}

void GV_Level_Reset(GV_Snake*, GV_Snake*) {
  GrimsyVypra.Set_Update(1);
  GV_Select_Countdown(GrimsyVypra.Get_Level());
  GV_Show_Countdown_Picture(ready);
  GV_Show_Countdown_Picture(largenum[2]);
  GV_Show_Countdown_Picture(largenum[1]);
  GV_Show_Countdown_Picture(largenum[0]);
}
