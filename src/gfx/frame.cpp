#include "gfx/frame.h"

#include "core/assets.h"
#include "core/game.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "playfield/man.h"
#include "playfield/map.h"
#include "playfield/obstacles.h"
#include "snake/snake.h"

namespace {

const int Panel_Y = 546;

// There are only ten digit pictures: a value beyond them shows the nearest one.
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

struct Panel_Place {
  int lives_x;
  int icon_x;
  int score_x[4];
};

const Panel_Place Panel[2] = {
    {60, 130, {200, 230, 260, 290}},
    {520, 590, {630, 660, 690, 720}},
};

void Draw_Player_Score(GV_Snake* snake, const Panel_Place& place) {
  GV_Score(snake->Get_Score(), place.score_x[0], place.score_x[1], place.score_x[2], place.score_x[3],
           Panel_Y, 0);
}

}  // namespace

void GV_Draw_Game(GV_Snake* one, GV_Snake* two, Map* map) {
  std::lock_guard<std::recursive_mutex> hold(GV_Screen_Lock);
  const int players = Clamp(GrimsyVypra.Get_Players(), 0, 2);
  GV_Snake* snakes[2] = {one, two};

  // A pause, the quit prompt or the countdown drew over the field: repaint all of it.
  if (GrimsyVypra.Get_Update() == 1) map->Draw(0, 0);
  for (int i = 1; i <= 39; ++i) {
    map->DrawTile(20 * i, 540);
    map->DrawTile(20 * i, 560);
  }
  for (int p = 0; p < players; ++p) Draw_Player_Score(snakes[p], Panel[p]);

  const int obstacles = Clamp(GrimsyVypra.Get_Obstacles(), 0, 22);
  for (int i = 0; i < obstacles; ++i) Ob[i].Draw(GrimsyVypra.Get_Level());
  // A dead snake is still drawn so that it shrinks in sight.
  for (int p = 0; p < players; ++p) snakes[p]->Draw(snakes[p]->Get_Current_Direction(), Last_Directions[p]);
  const int men = Clamp(GrimsyVypra.Get_Men(), 0, 5);
  for (int i = 0; i < men; ++i) HottMen[i].Draw();

  SDL_Surface* const icons[2] = {lives1, lives2};
  for (int p = 0; p < players; ++p) GV_Draw(icons[p], static_cast<Sint16>(Panel[p].icon_x), Panel_Y);
  for (int p = 0; p < players; ++p) {
    GV_Draw(num[Clamp(snakes[p]->Get_Lives(), 0, 9)], static_cast<Sint16>(Panel[p].lives_x), Panel_Y);
  }
}

void GV_Score(int value, int x1, int x2, int x3, int x4, int y, int set) {
  SDL_Surface* const* digits = set == 0 ? num : (set == 1 ? menu_num : nullptr);
  if (!digits) return;
  value = Clamp(value, 0, 9999);
  const int thousands = value / 1000;
  int rest = value - 1000 * thousands;
  const int hundreds = rest / 100;
  rest -= 100 * hundreds;
  const int tens = rest / 10;
  const int units = rest - 10 * tens;
  GV_Draw(digits[thousands], static_cast<Sint16>(x1), static_cast<Sint16>(y));
  GV_Draw(digits[hundreds], static_cast<Sint16>(x2), static_cast<Sint16>(y));
  GV_Draw(digits[tens], static_cast<Sint16>(x3), static_cast<Sint16>(y));
  GV_Draw(digits[units], static_cast<Sint16>(x4), static_cast<Sint16>(y));
}
