#include "core/level.h"

#include "core/assets.h"
#include "core/clock.h"
#include "core/countdown.h"
#include "core/game.h"
#include "core/music.h"
#include "core/respawn.h"
#include "core/rules.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "platform/screen.h"
#include "playfield/map.h"
#include "playfield/obstacles.h"
#include "snake/snake.h"

namespace {

const int Last_Level = 3;
const int Max_Lives = 9;
const int Max_Difficulty = 9;
// How long the level-complete banner shows before the next theme counts down.
const int Banner_Ms = 3000;

// After the third theme play returns to the first, one difficulty harder, and a lone
// player earns a life.
void Advance_Level(GV_Snake* snakes) {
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
void Advance_Formation() {
  int formation = GrimsyVypra.Get_Obstacle_Formation() + 1;
  if (formation == 1) formation = 0;
  GrimsyVypra.Set_Obstacle_Formation(formation);
}

}  // namespace

void GV_Level_Change(GV_Snake* snakes, Map* map) {
  GV_Draw_Without_Banner([&] {
    GV_Draw_Game(&snakes[0], &snakes[1], map);
    GV_Music_Fade_Out();
    GV_Play_Sfx(2);
    GV_Draw(defeated, 208, 150);
    GV_Screen_Push_Whole();
  });
  // A snake still shrinking when the level ends has died all the same: its life is taken
  // before the panel shows the lives, and its remains go with the old level.
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) GV_Count_Unfinished_Death(&snakes[p], p);
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    Advance_Level(snakes);
    Advance_Formation();
    GV_Arrange_Obstacles();
    GV_Men_Off_Blocks();
    map->Reset(GrimsyVypra.Get_Level());
  }
  // The level-complete picture stays until its time is up and no pause holds it; only
  // then is the next level drawn, so a pause never uncovers it early.
  GV_Play_Wait(Banner_Ms);
  // A game ended meanwhile (a closed window, a signal) shows no next level.
  if (!Game) return;
  GV_Music_Start_Level();
  // Every snake with lives left restarts at its start place and start length.
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (snakes[p].Get_Lives() > 0) GV_Respawn(&snakes[p], p);
  }
  GV_Draw_Without_Banner([&] {
    map->Draw(0, 0);
    GV_Draw_Score_Panel(snakes);
    GV_Screen_Push_Whole();
    GV_Draw_Game(&snakes[0], &snakes[1], map);
    GV_Screen_Push_Whole();
  });
  GV_Level_Reset(&snakes[0], &snakes[1]);
}
