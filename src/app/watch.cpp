#include "app/watch.h"

#include <cstdio>

#include "app/main.h"
#include "gfx/bitmap.h"
#include "gfx/map.h"
#include "platform/screen.h"
#include "session/bindings.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/music.h"
#include "session/replay.h"

namespace {

// The replay being watched; read once before the window opens. Main thread.
GV_Replay Watched;
// Right is held (four times faster); P paused it; Escape or a closed window left it.
// Main thread.
bool Fast = false;
bool Paused = false;
bool Left = false;

const Uint32 Fast_Factor = 4;

// What one event asks of the replay: the keys of watching, screenshots and the window
// switch; Escape and a closed window leave.
void Answer(const SDL_Event& watch_event) {
  if (watch_event.type == SDL_QUIT) Left = true;
  if (watch_event.type == SDL_KEYUP && watch_event.key.keysym.sym == SDLK_RIGHT) Fast = false;
  if (watch_event.type != SDL_KEYDOWN) return;
  const SDLKey key = watch_event.key.keysym.sym;
  if (GV_Is_Switch_Key(watch_event)) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Switch();
  } else if (key == SDLK_ESCAPE) {
    Left = true;
  } else if (key == SDLK_RIGHT) {
    Fast = true;
  } else if (key == SDLK_p) {
    Paused = !Paused;
  } else if (key == SDLK_F12) {
    GV_Screenshot();
  }
}

void Take_Pending() {
  SDL_Event watch_event;
  while (SDL_PollEvent(&watch_event) == 1) Answer(watch_event);
}

// The countdowns and level changes listen here, as no input thread runs.
bool Listen_While_Held() {
  Take_Pending();
  if (Left || GV_Quit_Requested) Game = false;
  return !Left;
}

// True for the Return (or keypad Enter) that the game-over picture asks for.
bool Is_Enter(const SDL_Event& watch_event) {
  if (watch_event.type != SDL_KEYDOWN || GV_Is_Switch_Key(watch_event)) return false;
  return watch_event.key.keysym.sym == SDLK_RETURN || watch_event.key.keysym.sym == SDLK_KP_ENTER;
}

// The game-over picture stays until Enter (as it says), Escape or a closed window: a
// replay watched on its own has no menu to go back to, so the watching ends.
void Wait_For_Leaving() {
  SDL_Event watch_event;
  while (!Left && !GV_Quit_Requested) {
    if (!GV_Wait_Event(&watch_event, GV_Wait_Forever)) continue;
    if (Is_Enter(watch_event)) Left = true;
    Answer(watch_event);
  }
}

// A watched replay drives its game from the replay's keys, with no input thread (the
// watcher's events are taken here): a move each period after the last (four times faster while Right is held, none while paused), the watcher's keys
// heard in the countdowns and level changes too, the game stopped where it went apart
// from its record. Nothing is recorded and no score is a best score.
class Watch_Driver : public GV_Local_Play {
 public:
  explicit Watch_Driver(const GV_Replay& replay) : check(replay) {}
  GV_Replay_Check check;

  bool Hears_Own_Events() const override { return true; }
  void Hear_Events() override { Listen_While_Held(); }
  // The next move is due a period after the wait began (a quarter of it while Right is
  // held), never while paused.
  int Look_For_Move(const GV_Model&, Uint32 wait_start, Uint32, Uint32& due_in) override {
    if (Left || GV_Quit_Requested) return Wait_Broken;
    const Uint32 period = static_cast<Uint32>(GrimsyVypra.Get_Speed()) / (Fast ? Fast_Factor : 1);
    const Uint32 waited = GV_Ticks() - wait_start;
    if (Paused) {
      due_in = GV_Wait_Forever;
      return Wait_Pending;
    }
    due_in = waited < period ? period - waited : 0;
    return due_in > 0 ? Wait_Pending : Wait_Move;
  }
  void Move_Played(GV_Model& model) override {
    if (!check.Moved(model)) Game = false;
  }
  bool Holds_Go_On() override { return Listen_While_Held(); }
  bool Records_Game() const override { return false; }
  bool Shows_Game_Over() const override { return !Left && !GV_Quit_Requested; }
  bool Stores_Best_Score() const override { return false; }
};

}  // namespace

bool GV_Watch_Load(const char* path) {
  const std::string why = GV_Read_Replay_File(path, Watched);
  if (why.empty()) return true;
  fprintf(stderr, "gv: the replay %s is refused: %s\n", path, why.c_str());
  return false;
}

void GV_Watch() {
  GV_Load_Phase();
  GV_Round round;
  GV_New_Round(round);
  GV_Model& model = GV_Program_Model;
  GV_Replay_Start(Watched, model);
  // A game played silent is watched silent.
  GV_Program.Set_Music(Watched.music);
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    Current_Directions[p] = model.directions[p];
    Control_Input[p] = true;
    GV_Computer_Steers[p] = false;
  }
  Game = true;
  GV_Replay_Keys keys(Watched, true);
  GV_Part_Keys = &keys;
  Watch_Driver watching(Watched);
  GV_Driving driving(&watching);
  GV_Music_Start_Level(GrimsyVypra.Get_Level());
  SDL_Thread* no_thread = nullptr;
  const int played = GV_Play(model, round.map.get(), no_thread);
  GV_Part_Keys = nullptr;
  if (Left || GV_Quit_Requested || played != Play_Over) return;
  printf("%s\n", watching.check.Verdict(model).c_str());
  fflush(stdout);
  Wait_For_Leaving();
}
