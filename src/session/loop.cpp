#include "session/loop.h"

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "model/events.h"
#include "model/step.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/music.h"
#include "session/phase.h"
#include "session/replay.h"
#include "session/show.h"
#include "session/steer.h"

namespace {

// Timing of the previous tick, carried into the next one's wait.
struct Tick_Times {
  Uint32 start = 0;
  Uint32 move = 0;
  Uint32 end = 0;
};

void Open_Gates(GV_Model& model, GV_Events&) { GV_Open_Gates(model); }

}  // namespace

void GV_Show_Level_Begun(const GV_Model& model, Map* map) {
  GV_Level_Begun begun;
  begun.Begin(model, map);
  GV_Run_Phase(begun);
}

void GV_Won_Game(const GV_Model& model, SDL_Thread*& input_thread) {
  GV_Won_Shown won;
  won.Begin(model, input_thread);
  GV_Run_Phase(won);
}

void GV_Setup_Play(GV_Model& model, Map* map) {
  GV_Setup_Game(model);
  GV_Draw_Without_Banner([&] {
    map->SetXOffset(0);
    map->SetYOffset(0);
    map->Reset(model.GrimsyVypra.Get_Level());
    GV_Show_Whole_Board(model, map);
  });
  GV_Level_Reset(model.GrimsyVypra.Get_Level());
  // Play begins once the countdown is over: a key pressed from now on turns the snake
  // at its first move (the gates used to open only with that move, and a quick press
  // in the first period was lost).
  GV_Play_Keyed(model, map, Open_Gates);
}

Uint32 GV_Move_Due_In(const GV_Model& model, Uint32 tick_start, Uint32 carry_over, Uint32 hold_back) {
  if (GV_Program.Get_Pause() == 1) return GV_Wait_Forever;
  const Uint32 period = static_cast<Uint32>(model.GrimsyVypra.Get_Speed());
  if (period <= carry_over) carry_over = 0;
  const Uint32 due = period - carry_over + hold_back;
  const Uint32 waited = GV_Ticks() - tick_start;
  return waited < due ? due - waited : 0;
}

void GV_Wait_For_Move(const GV_Model& model, Uint32 tick_start, Uint32 carry_over) {
  // Asleep until the move is due, or for as long as a pause holds the game; a key or a
  // banner wakes the main thread early to hand it over or show it. The events are
  // collected at least once a move, however late it is.
  Uint32 due_in = GV_Move_Due_In(model, tick_start, carry_over);
  do {
    GV_Sleep(due_in);
    due_in = GV_Move_Due_In(model, tick_start, carry_over);
  } while (due_in > 0);
  Move_Now = true;
}

int GV_Tick(GV_Model& model, Map* map, SDL_Thread*& input_thread) {
  // One move at a time, on the main thread: its events keep their room from move to move.
  static GV_Move_Phases move;
  move.Begin(model, map, input_thread);
  GV_Run_Phase(move);
  return move.Ticked();
}

void GV_End_Game(const GV_Model& model, Map* map) {
  GV_Store_High_Score(model.Player_One_Snake().Get_Score());
  // A program asked to end (a closed window, a signal) ends at once: the game-over
  // picture would only flash before the window goes.
  if (GV_Quit_Requested) return;
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  // The board shows as the game ended: the quit prompt, lifted just before, gave back
  // what it covered when it came, which a move played meanwhile may have changed.
  GV_Draw_Board(model, map);
  GV_Draw(go, 160, 150);
  GV_Screen_Push_Whole();
}

int GV_Local_Play::Wait_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over) {
  GV_Wait_For_Move(shown, tick_start, carry_over);
  return Wait_Move;
}

GV_Phase* GV_Local_Play::Begin_Phased_Tick(GV_Model& model, Map* map, bool, SDL_Thread*& input_thread) {
  Move_Begins(model);
  move.Begin(model, map, input_thread);
  return &move;
}

int GV_Local_Play::End_Phased_Tick(GV_Model& model) {
  GV_Record_Move(model);
  Move_Played(model);
  return move.Ticked();
}

int GV_Local_Play::Play_Tick(GV_Model& model, Map* map, bool play, SDL_Thread*& input_thread) {
  GV_Run_Phase(*Begin_Phased_Tick(model, map, play, input_thread));
  return End_Phased_Tick(model);
}

namespace {

// What a turn of the play loop came to besides a tick's own answers: a tick going on in
// phases, or the wait broken off.
const int Tick_Phased = -1;
const int Tick_Broken = -2;

// A game in play as the play loop sees it: its driver, the timings its waits carry
// over, and the tick that plays in phases, between their frames.
struct Playing {
  GV_Play_Driver& driver;
  GV_Model& model;
  Map* map;
  SDL_Thread*& input_thread;
  Tick_Times times;
  bool shown_only = false;     // the tick before showed only what came: the move is still due
  GV_Phase* phased = nullptr;  // the tick in phases, null between ticks

  // The wait until the move is due, then its tick: begun in phases (Tick_Phased), or
  // played whole and answered as the driver's Play_Tick; Tick_Broken.
  int Wait_And_Tick() {
    if (!shown_only) times.start = GV_Ticks();
    const int waited = driver.Wait_For_Move(model, times.start, times.end - times.move);
    if (waited == Wait_Broken) return Tick_Broken;
    if (waited == Wait_Move) times.move = GV_Ticks();
    phased = driver.Begin_Phased_Tick(model, map, waited == Wait_Move, input_thread);
    if (phased) return Tick_Phased;
    return driver.Play_Tick(model, map, waited == Wait_Move, input_thread);
  }

  // The frame of the phased tick that is due, then asleep until its next one; once it
  // is done, its answer.
  int Phased_Frame() {
    const Uint32 due_in = phased->Frame(GV_Ticks());
    if (!phased->Done()) {
      GV_Sleep(due_in);
      return Tick_Phased;
    }
    phased = nullptr;
    return driver.End_Phased_Tick(model);
  }

  void After_Tick(int ticked) {
    shown_only = ticked == Tick_Shown;
    if (shown_only) return;
    driver.After_Tick(model);
    times.end = GV_Ticks();
  }
};

}  // namespace

int GV_Play(GV_Model& model, Map* map, SDL_Thread*& input_thread) {
  GV_Local_Play local;
  GV_Play_Driver& driver = GV_Play_Driven() ? *GV_Play_Driven() : local;
  const bool stores_best = driver.Stores_Best_Score();
  // Every game played is kept as a replay, written when it ends however it ends.
  const bool records = driver.Records_Game();
  if (records) GV_Record_Begin(model);
  GV_Setup_Play(model, map);
  // One loop for every driver: a tick in phases plays on to its end once begun, even
  // when the game ended in it.
  Playing playing{driver, model, map, input_thread, Tick_Times(), false, nullptr};
  while (Game || playing.phased) {
    const int ticked = playing.phased ? playing.Phased_Frame() : playing.Wait_And_Tick();
    if (ticked == Tick_Phased) continue;
    if (ticked == Tick_Broken) {
      GV_Input_Stop(input_thread);
      if (records) GV_Record_End(model, stores_best);
      return Play_Broken;
    }
    if (ticked == Tick_Won) {
      if (records) GV_Record_End(model, stores_best);
      return Play_Won;
    }
    playing.After_Tick(ticked);
  }
  // The input thread stops before the game-over picture shows: a Return pressed once it
  // shows must reach the wait for the next game, not the input thread's last event wait.
  GV_Input_Stop(input_thread);
  if (records) GV_Record_End(model, stores_best);
  if (driver.Shows_Game_Over()) GV_End_Game(model, map);
  return Play_Over;
}
