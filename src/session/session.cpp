#include "session/session.h"

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/clock.h"
#include "session/driver.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/move_parts.h"
#include "session/replay.h"
#include "session/show.h"

void GV_Session::Begin(GV_Play_Driver& driving, GV_Model& played, Map* shown_on, SDL_Thread*& thread,
                       Start start) {
  driver = &driving;
  model = &played;
  map = shown_on;
  input_thread = &thread;
  stores_best = driving.Stores_Best_Score();
  // Every game played is kept as a replay, written when it ends however it ends.
  // A game going on is recorded as whoever began it there began its replay (a replay
  // taken over goes on with that one's).
  going_on = start == Start::Going_On;
  records = driving.Records_Game();
  if (records && !going_on) GV_Record_Begin(played);
  if (!going_on) set_up.Begin(played, shown_on);
  times = Move_Times();
  shown_only = false;
  moving = nullptr;
  outcome = Play_Over;
  stage = Stage::Setting_Up;
}

bool GV_Session::Hears_Own_Events() const { return driver && driver->Hears_Own_Events(); }

Uint32 GV_Session::Frame(Uint32 now) {
  if (driver->Hears_Own_Events()) driver->Hear_Events();
  wait_begun_now = false;
  Uint32 due_in = 0;
  for (;;) {
    bool moved_on = false;
    switch (stage) {
      case Stage::Setting_Up: moved_on = Set_Up(now, due_in); break;
      case Stage::Waiting: moved_on = Wait(due_in); break;
      case Stage::Moving: moved_on = Move(now, due_in); break;
      case Stage::Done: return 0;
    }
    if (!moved_on) return due_in;
  }
}

bool GV_Session::Set_Up(Uint32 now, Uint32& due_in) {
  if (!going_on) {
    due_in = set_up.Frame(now);
    if (!set_up.Done()) return false;
  }
  Begin_Wait();
  return true;
}

void GV_Session::Begin_Wait() {
  if (!shown_only) times.start = GV_Ticks();
  stage = Stage::Waiting;
  wait_begun_now = true;
}

bool GV_Session::Wait(Uint32& due_in) {
  // A move in phases plays on to its end once begun, even when the game ended in it;
  // no next one begins.
  if (!Game) {
    End(Play_Over);
    return true;
  }
  const int waited = driver->Look_For_Move(*model, times.start, times.end - times.move, due_in);
  if (waited == Wait_Pending) return false;
  // A move due at once after the one before waits for one collection of events first,
  // however late play runs: the keys pressed meanwhile reach the input thread.
  if (waited == Wait_Move && wait_begun_now) {
    due_in = 0;
    return false;
  }
  if (waited == Wait_Broken) {
    End(Play_Broken);
    return true;
  }
  const bool play = waited == Wait_Move;
  if (play) times.move = GV_Ticks();
  moving = driver->Begin_Phased_Tick(*model, map, play, *input_thread);
  if (moving) {
    stage = Stage::Moving;
    return true;
  }
  Moved(driver->Play_Tick(*model, map, play, *input_thread));
  return true;
}

bool GV_Session::Move(Uint32 now, Uint32& due_in) {
  due_in = moving->Frame(now);
  if (!moving->Done()) return false;
  moving = nullptr;
  Moved(driver->End_Phased_Tick(*model));
  return true;
}

void GV_Session::Moved(int ticked) {
  if (ticked == Tick_Won) return End(Play_Won);
  shown_only = ticked == Tick_Shown;
  if (!shown_only) {
    driver->After_Tick(*model);
    times.end = GV_Ticks();
  }
  Begin_Wait();
}

void GV_Session::End(int how) {
  outcome = how;
  stage = Stage::Done;
  // The won game's congratulations stopped the input thread already. Otherwise it stops
  // before the game-over picture shows: a Return pressed once it shows must reach the
  // wait for the next game, not the input thread's last event wait.
  if (how != Play_Won) GV_Input_Stop(*input_thread);
  if (records) GV_Record_End(*model, stores_best);
  if (how == Play_Over && driver->Shows_Game_Over()) GV_End_Game(*model, map);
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

int GV_Run_Session(GV_Session& session) {
  for (;;) {
    const Uint32 due_in = session.Frame(GV_Ticks());
    if (session.Done()) return session.Outcome();
    if (session.Hears_Own_Events()) {
      GV_Sleep_Or_Event(due_in);
    } else {
      GV_Sleep(due_in);
    }
  }
}
