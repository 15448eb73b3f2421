#include "session/move_phases.h"

#include "gfx/bitmap.h"
#include "gfx/map.h"
#include "model/step.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/clock.h"
#include "session/game.h"
#include "session/input.h"
#include "session/keys_tap.h"
#include "session/move_parts.h"
#include "session/music.h"
#include "session/show.h"

void GV_Events_Shown::Begin(const GV_Model& shown, Map* shown_on, const GV_Model* ended) {
  model = &shown;
  level_end = ended;
  map = shown_on;
  next = 0;
  done = false;
}

Uint32 GV_Events_Shown::Frame(Uint32 now) {
  if (done) return 0;
  for (;;) {
    if (!countdown.Done()) {
      const Uint32 due_in = countdown.Frame(now);
      if (!countdown.Done()) return due_in;
    }
    const int stop = GV_Show_Events_On(*model, events, map, next, level_end);
    // The input thread wakes the main thread when the banner goes.
    if (stop == Events_Held) return GV_Wait_Forever;
    if (stop == Events_All_Shown) break;
    countdown.Begin(model->GrimsyVypra.Get_Level());
  }
  done = true;
  return 0;
}

void GV_Part_Shown::Begin(GV_Model& played, Map* shown_on, const std::function<void(GV_Model&, GV_Events&)>& step,
                          bool computer_turns_first) {
  GV_Play_Part(played, step, shown.Events(), computer_turns_first);
  shown.Begin(played, shown_on);
}

void GV_Level_Begun::Begin(const GV_Model& begun, Map* shown_on) {
  model = &begun;
  map = shown_on;
  counting = false;
  GV_Music_Start_Level(begun.GrimsyVypra.Get_Level());
}

Uint32 GV_Level_Begun::Frame(Uint32 now) {
  if (!counting) {
    if (!GV_Draw_If_No_Banner([this] { GV_Show_Whole_Board(*model, map); })) return GV_Wait_Forever;
    counting = true;
    countdown.Begin(model->GrimsyVypra.Get_Level());
  }
  return countdown.Frame(now);
}

void GV_Play_Set_Up::Begin(GV_Model& played, Map* shown_on) {
  model = &played;
  map = shown_on;
  GV_Setup_Game(played);
  shown = false;
  done = false;
}

namespace {

void Open_Gates(GV_Model& model, GV_Events&) { GV_Open_Gates(model); }

}  // namespace

Uint32 GV_Play_Set_Up::Frame(Uint32 now) {
  if (done) return 0;
  if (!shown) {
    const bool drawn = GV_Draw_If_No_Banner([this] {
      map->SetXOffset(0);
      map->SetYOffset(0);
      map->Reset(model->GrimsyVypra.Get_Level());
      GV_Show_Whole_Board(*model, map);
    });
    // The input thread wakes the main thread when the banner goes.
    if (!drawn) return GV_Wait_Forever;
    shown = true;
    countdown.Begin(model->GrimsyVypra.Get_Level());
  }
  const Uint32 due_in = countdown.Frame(now);
  if (!countdown.Done()) return due_in;
  // Play begins once the countdown is over: a key pressed from now on turns the snake
  // at its first move (the gates used to open only with that move, and a quick press
  // in the first period was lost).
  GV_Play_Keyed(*model, map, Open_Gates);
  done = true;
  return 0;
}

void GV_Won_Shown::Begin(const GV_Model& won, SDL_Thread*& thread) {
  model = &won;
  input_thread = &thread;
  escapes_before = GV_Escape_Presses;
  shown = false;
  done = false;
}

Uint32 GV_Won_Shown::Frame(Uint32) {
  if (done) return 0;
  if (!shown) {
    shown = GV_Draw_If_No_Banner([] {
      GV_Set_Key(win);
      GV_Draw(win, 208, 150);
      GV_Screen_Push_Whole();
    });
    if (!shown) return GV_Wait_Forever;
    GV_Store_High_Score(model->Player_One_Snake().Get_Score());
  }
  // Events are collected between the frames but left for the input thread, which keeps
  // its keys working and counts the Escape presses it takes.
  if (GV_Escape_Presses == escapes_before && !GV_Key_Held(SDLK_ESCAPE) && !GV_Quit_Requested) return GV_Wait_Forever;
  GV_Input_Stop(*input_thread);
  done = true;
  return 0;
}

void GV_Move_Phases::Begin(GV_Model& played, Map* shown_on, SDL_Thread*& thread) {
  model = &played;
  map = shown_on;
  input_thread = &thread;
  ticked = Tick_Played;
  GV_Erase_Moving(played, shown_on);
  // The computer decides on the board as the last move left it, before the move begins.
  part.Begin(played, shown_on, GV_Begin_Move, true);
  stage = Stage::Move_Begun;
}

Uint32 GV_Move_Phases::Frame(Uint32 now) {
  while (stage != Stage::Done) {
    const Stage before = stage;
    const Uint32 due_in = Play_Stage(now);
    if (stage == before) return due_in;
  }
  return 0;
}

Uint32 GV_Move_Phases::Play_Stage(Uint32 now) {
  switch (stage) {
    case Stage::Level_Banner: return Play_Out(level_banner, now);
    case Stage::Level_Begun: return Play_Out(level_begun, now);
    case Stage::Won: return Play_Out(congratulations, now);
    case Stage::Done: return 0;
    default: return Play_Out(part, now);
  }
}

Uint32 GV_Move_Phases::Play_Out(GV_Phase& phase, Uint32 now) {
  const Uint32 due_in = phase.Frame(now);
  if (phase.Done()) Next_Stage();
  return due_in;
}

void GV_Move_Phases::Next_Stage() {
  switch (stage) {
    case Stage::Move_Begun:
      if (!model->level_change_due) return End_Move();
      // The level is complete and its picture shows: the level changes, and the picture
      // stays until its time is up and no pause holds it.
      part.Begin(*model, map, GV_Change_Level);
      stage = Stage::Level_Changed;
      return;
    case Stage::Level_Changed: {
      std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
      map->Reset(model->GrimsyVypra.Get_Level());
      level_banner.Begin(Level_Banner_Ms);
      stage = Stage::Level_Banner;
      return;
    }
    case Stage::Level_Banner: return After_Level_Banner();
    case Stage::Level_Started:
      level_begun.Begin(*model, map);
      stage = Stage::Level_Begun;
      return;
    case Stage::Level_Begun: return End_Move();
    case Stage::Move_Ended: return Show_Frame();
    case Stage::Won: ticked = Tick_Won; break;
    case Stage::Done: break;
  }
  stage = Stage::Done;
}

void GV_Move_Phases::After_Level_Banner() {
  // A game ended meanwhile (a closed window, a signal) shows no next level.
  const bool going = Game;
  if (!(GV_Part_Keys ? GV_Part_Keys->Level_Goes_On(going) : going)) return End_Move();
  // The snakes are back at their starts on the next theme, and count down.
  part.Begin(*model, map, GV_Begin_Level);
  stage = Stage::Level_Started;
}

void GV_Move_Phases::End_Move() {
  part.Begin(*model, map, GV_End_Move);
  stage = Stage::Move_Ended;
}

void GV_Move_Phases::Show_Frame() {
  const bool won_game = part.Events().Has(Event_Win);
  const bool over = part.Events().Has(Event_Game_Over);
  GV_Show_Frame(*model, map);
  if (won_game) {
    congratulations.Begin(*model, *input_thread);
    stage = Stage::Won;
    return;
  }
  if (over) Game = false;
  stage = Stage::Done;
}
