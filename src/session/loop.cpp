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
#include "session/session.h"
#include "session/show.h"
#include "session/steer.h"

void GV_Setup_Play(GV_Model& model, Map* map) {
  GV_Play_Set_Up set_up;
  set_up.Begin(model, map);
  GV_Run_Phase(set_up);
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

int GV_Local_Play::Wait_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over) {
  GV_Wait_For_Move(shown, tick_start, carry_over);
  return Wait_Move;
}

int GV_Local_Play::Look_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32& due_in) {
  due_in = GV_Move_Due_In(shown, tick_start, carry_over);
  if (due_in > 0) return Wait_Pending;
  Move_Now = true;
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

int GV_Play(GV_Model& model, Map* map, SDL_Thread*& input_thread) {
  GV_Local_Play local;
  GV_Play_Driver& driver = GV_Play_Driven() ? *GV_Play_Driven() : local;
  GV_Session session;
  session.Begin(driver, model, map, input_thread);
  return GV_Run_Session(session);
}
