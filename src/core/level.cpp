#include "core/level.h"

#include "core/assets.h"
#include "core/clock.h"
#include "core/game.h"
#include "core/respawn.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "platform/screen.h"
#include "playfield/map.h"
#include "playfield/obstacles.h"
#include "snake/snake.h"

#include <SDL_mixer.h>

namespace {

const int Level_Points_Needed = 50;
const int Last_Level = 3;
const int Max_Lives = 9;
const int Max_Difficulty = 9;

// After the third theme play returns to the first, one difficulty harder, and a lone
// player earns a life.
void GV_Advance_Level(GV_Snake* snakes) {
  GrimsyVypra.Set_Level_Points(GrimsyVypra.Get_Level_Points() - Level_Points_Needed);
  GrimsyVypra.Set_Level(GrimsyVypra.Get_Level() + 1);
  if (GrimsyVypra.Get_Level() != Last_Level + 1) return;
  GrimsyVypra.Set_Level(1);
  if (GrimsyVypra.Get_Players() == 1 && snakes[0].Get_Lives() <= Max_Lives - 1) {
    snakes[0].Set_Lives(snakes[0].Get_Lives() + 1);
  }
  if (GrimsyVypra.Get_Difficulty() <= Max_Difficulty - 1) {
    GrimsyVypra.Set_Difficulty(GrimsyVypra.Get_Difficulty() + 1);
  }
}

// The formation steps at each level change; formation 1 wraps back to 0, so the
// random formation stays in play.
void GV_Advance_Formation() {
  int formation = GrimsyVypra.Get_Obstacle_Formation() + 1;
  if (formation == 1) formation = 0;
  GrimsyVypra.Set_Obstacle_Formation(formation);
}

}  // namespace

void GV_Draw_Lives_Digit(int lives, short x) {
  // Only ten digit images exist; a count outside them shows the nearest one.
  if (lives < 0) lives = 0;
  if (lives > Max_Lives) lives = Max_Lives;
  GV_Draw(num[lives], x, 546);
}

void GV_Draw_Score_Panel(GV_Snake* snakes) {
  const bool two = GrimsyVypra.Get_Players() == 2;
  GV_Draw(lives1, 130, 546);
  if (two) GV_Draw(lives2, 590, 546);
  GV_Score(snakes[0].Get_Score(), 200, 230, 260, 290, 546, 0);
  if (two) GV_Score(snakes[1].Get_Score(), 630, 660, 690, 720, 546, 0);
  GV_Draw_Lives_Digit(snakes[0].Get_Lives(), 60);
  if (two) GV_Draw_Lives_Digit(snakes[1].Get_Lives(), 520);
}

void GV_Arrange_Obstacles() {
  for (int k = 0; k < GrimsyVypra.Get_Obstacles(); k++) Ob[k].Arange(GrimsyVypra.Get_Obstacle_Formation(), k);
}

void GV_Respawn(GV_Snake* snake, int player) {
  snake->Set_Alive(1);
  snake->Set_Blink(14);
  snake->Reset(140, player == 0 ? 100 : 400, 1, player + 1);
  snake->Set_Current_Direction(Dir_Right);
  // The gate stays shut until the first move after the countdown, as at a game's start:
  // a key pressed during the countdown is not taken as a turn.
  GV_Record_Direction(player, Dir_Right, true);
  Last_Directions[player] = Dir_Right;
}

void GV_Level_Change(GV_Snake* snakes, Map* map) {
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Draw_Game(&snakes[0], &snakes[1], map);
    Mix_FadeOutMusic(1000);
    GV_Play_Sfx(2);
    GV_Draw(defeated, 208, 150);
    GV_Screen_Push_Whole();
    GV_Advance_Level(snakes);
    GV_Advance_Formation();
    GV_Arrange_Obstacles();
    map->Reset(GrimsyVypra.Get_Level());
    map->Draw(0, 0);
    GV_Draw_Score_Panel(snakes);
    GV_Redraw_Held_Banner();
  }
  GV_Delay(3000);
  if (GrimsyVypra.Get_Music() != 4) {
    GrimsyVypra.Set_Music(GrimsyVypra.Get_Level());
    Mix_FadeInMusic(music[GrimsyVypra.Get_Level()], -1, 3000);
  }
  // Every snake with lives left restarts at its start place and start length.
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (snakes[p].Get_Lives() > 0) GV_Respawn(&snakes[p], p);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Push_Whole();
    GV_Draw_Game(&snakes[0], &snakes[1], map);
    GV_Redraw_Held_Banner();
    GV_Screen_Push_Whole();
  }
  GV_Level_Reset(&snakes[0], &snakes[1]);
}
