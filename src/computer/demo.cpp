#include "computer/demo.h"

#include "computer/steer.h"
#include "core/assets.h"
#include "core/clock.h"
#include "core/countdown.h"
#include "core/game.h"
#include "core/loop.h"
#include "core/music.h"
#include "frontend/bindings.h"
#include "frontend/files.h"
#include "frontend/input.h"
#include "frontend/settings.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "model/board.h"
#include "model/man.h"
#include "model/obstacles.h"
#include "model/snake.h"
#include "platform/screen.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// A demo stops after this long, and before player 1 could win (a won game would wait
// on its picture): the menu comes back and the demo plays again after the idle time.
const Uint32 Longest_Demo_Ms = 3u * 60u * 1000u;
const int Last_Demo_Score = 1300;

// Everything of the menu's that a game changes, kept while the demo plays.
struct Kept_Menu {
  int mode, difficulty, opponent, music, level, level_points, win, active, formation, location;
  int best;
  // Plain places and types: a kept GV_Man would draw numbers of the game's to be made.
  struct Place {
    int x, y, type;
  } men[5], blocks[22];
  bool gates[2];
};

Kept_Menu Keep() {
  Kept_Menu kept;
  kept.mode = GrimsyVypra.Get_Mode();
  kept.difficulty = GrimsyVypra.Get_Difficulty();
  kept.opponent = GrimsyVypra.Get_Opponent();
  kept.music = GrimsyVypra.Get_Music();
  kept.level = GrimsyVypra.Get_Level();
  kept.level_points = GrimsyVypra.Get_Level_Points();
  kept.win = GrimsyVypra.Get_Win();
  kept.active = GrimsyVypra.Get_Active();
  kept.formation = GrimsyVypra.Get_Obstacle_Formation();
  kept.location = GrimsyVypra.Get_Menu_Location();
  kept.best = f;
  for (int m = 0; m < 5; m++) kept.men[m] = {HottMen[m].Get_X(), HottMen[m].Get_Y(), HottMen[m].Get_Type()};
  for (int k = 0; k < 22; k++) kept.blocks[k] = {Ob[k].Get_X(), Ob[k].Get_Y(), 0};
  for (int p = 0; p < 2; p++) kept.gates[p] = Control_Input[p];
  return kept;
}

void Give_Back(const Kept_Menu& kept) {
  GrimsyVypra.Set_Mode(kept.mode);
  GrimsyVypra.Set_Difficulty(kept.difficulty);
  GrimsyVypra.Set_Opponent(kept.opponent);
  GrimsyVypra.Set_Level(kept.level);
  GrimsyVypra.Set_Level_Points(kept.level_points);
  GrimsyVypra.Set_Win(kept.win);
  GrimsyVypra.Set_Active(kept.active);
  GrimsyVypra.Set_Obstacle_Formation(kept.formation);
  GrimsyVypra.Set_Menu_Location(kept.location);
  GrimsyVypra.Set_Update(0);
  f = kept.best;
  for (int m = 0; m < 5; m++) {
    HottMen[m].Set_X(kept.men[m].x);
    HottMen[m].Set_Y(kept.men[m].y);
    HottMen[m].Set_Type(kept.men[m].type);
    HottMen[m].Set_Ouch(0, 0, 0);
  }
  for (int k = 0; k < 22; k++) Ob[k].Set_Coords(kept.blocks[k].x, kept.blocks[k].y);
  for (int p = 0; p < 2; p++) {
    GV_Computer_Steers[p] = false;
    GV_Record_Direction(p, Dir_Right);
    Control_Input[p] = kept.gates[p];
    Last_Directions[p] = Dir_Right;
  }
  Move_Now = false;
  Game = true;
  // The menu's own tune again, from its start, or silence.
  GV_Music_Choose(kept.music);
}

// What an event during the demo asks for: nothing (it plays on), the end of the demo, or
// the end of the program. F12 takes its screenshot and the window switch switches, as
// in the menu.
int Answer(const SDL_Event& demo_event) {
  if (demo_event.type == SDL_QUIT) return Demo_Quit;
  if (demo_event.type == SDL_MOUSEBUTTONDOWN || demo_event.type == SDL_JOYBUTTONDOWN) return Demo_Ended;
  if (demo_event.type != SDL_KEYDOWN) return -1;
  if (demo_event.key.keysym.sym == SDLK_F12) {
    GV_Screenshot();
    return -1;
  }
  if (GV_Is_Switch_Key(demo_event)) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Switch();
    return -1;
  }
  return Demo_Ended;
}

// Waits until the next move is due, `period` after `due_from`; an event that ends the
// demo ends the wait too. Returns -1 to play on.
int Wait_For_Move(Uint32 due_from) {
  const Uint32 period = static_cast<Uint32>(GrimsyVypra.Get_Speed());
  SDL_Event demo_event;
  for (;;) {
    const Uint32 waited = GV_Ticks() - due_from;
    if (waited >= period) return -1;
    if (!GV_Wait_Event(&demo_event, period - waited)) return -1;
    const int answer = Answer(demo_event);
    if (answer >= 0) return answer;
  }
}

// Events that came since the last look; -1 when none ends the demo.
int Take_Pending() {
  SDL_Event demo_event;
  while (SDL_PollEvent(&demo_event) == 1) {
    const int answer = Answer(demo_event);
    if (answer >= 0) return answer;
  }
  return -1;
}

// How an event ended the demo while a countdown or a level change held it; -1 while
// none did. Main thread.
int Answer_While_Held = -1;

// No input thread runs in the demo: the countdowns and level changes listen here, and an
// event that ends the demo ends play at once.
bool Listen_While_Held() {
  Answer_While_Held = Take_Pending();
  if (Answer_While_Held >= 0) Game = false;
  return Answer_While_Held < 0;
}

int Play(GV_Model& model, Map* map) {
  Answer_While_Held = -1;
  GV_Setup_Play(model, map);
  const Uint32 began = GV_Ticks();
  SDL_Thread* no_thread = nullptr;
  Uint32 due_from = GV_Ticks();
  while (Game) {
    int answer = Take_Pending();
    if (answer < 0) answer = Wait_For_Move(due_from);
    if (answer >= 0) return answer;
    due_from = GV_Ticks();
    GV_Tick(model, map, no_thread);
    if (GV_Ticks() - began > Longest_Demo_Ms || model.snakes[0].Get_Score() >= Last_Demo_Score) break;
  }
  return Answer_While_Held >= 0 ? Answer_While_Held : Demo_Ended;
}

}  // namespace

Uint32 GV_Demo_Idle_Ms() {
  // GV_DEMO_IDLE wins over the settings file: the end-to-end tests and the CPU bench
  // keep the demo out of their menus with it.
  const int seconds = GV_Demo_Idle_Seconds(stderr);
  return seconds > 0 ? static_cast<Uint32>(seconds) * 1000u : GV_Wait_Forever;
}

int GV_Demo_Play() {
  const Kept_Menu kept = Keep();
  // No score of the demo's can beat this, so none is ever stored.
  f = INT_MAX;
  GrimsyVypra.Set_Level(1);
  GrimsyVypra.Set_Level_Points(0);
  GrimsyVypra.Set_Win(0);
  GrimsyVypra.Set_Active(0);
  GrimsyVypra.Set_Obstacle_Formation(0);
  GrimsyVypra.Set_Mode(Mode_Head_To_Head);
  // Two computer snakes play on their own: the rules of a human against the computer
  // (the game is player 1's) do not hold.
  GrimsyVypra.Set_Opponent(Opponent_Human);
  GrimsyVypra.Set_Difficulty(kept.difficulty);
  for (int p = 0; p < 2; p++) {
    GV_Computer_Steers[p] = true;
    GV_Record_Direction(p, Dir_Right, true);
    Last_Directions[p] = Dir_Right;
  }
  GV_Computer_Seat(kept.difficulty, static_cast<uint32_t>(time(nullptr)));
  Game = true;
  GV_Music_Start_Level();
  // The demo plays with snakes of its own; the menu's game gets its own back after.
  const std::vector<GV_Snake> kept_snakes(std::begin(GV_Program_Model.snakes), std::end(GV_Program_Model.snakes));
  for (GV_Snake& snake : GV_Program_Model.snakes) snake = GV_Snake();
  Map map(1);
  GV_Panel_Mark = demo_mark;
  GV_Play_Wait_Listener = Listen_While_Held;
  const int answer = Play(GV_Program_Model, &map);
  GV_Play_Wait_Listener = nullptr;
  GV_Panel_Mark = nullptr;
  std::copy(kept_snakes.begin(), kept_snakes.end(), GV_Program_Model.snakes);
  Give_Back(kept);
  return answer;
}
