#ifndef GV_SESSION_SESSION_H
#define GV_SESSION_SESSION_H

#include <SDL.h>

#include "session/move_phases.h"
#include "session/phase.h"

class GV_Model;
class GV_Play_Driver;
class Map;

// One game from its set-up to its end, as a phase that never sleeps: the set-up and
// first countdown, then for each move the wait until it is due (as its driver has it)
// and the move in phases (its countdowns, level change and congratulations among them),
// then the end: the input thread stopped, the replay written, the game-over picture.
// Whoever runs it (the desktop's loop, the page's frame callback) asks it what is due
// and sleeps, or gives the browser back its frame, for as long as it says. Main thread.
class GV_Session : public GV_Phase {
 public:
  // How a game begins: set up from its start, with the first countdown; or going on
  // from a game in play (a replay wound to one of its moves) as it stands, its board
  // already shown, with no countdown; its replay, if it keeps one, already begun.
  enum class Start { Set_Up, Going_On };
  // A game on `model`, shown on `map`, driven by `driver`; `input_thread` (null where
  // no input thread runs) is stopped at its end. The model's game is set up here, the
  // board shows at the first frame (neither, when it goes on).
  void Begin(GV_Play_Driver& driver, GV_Model& model, Map* map, SDL_Thread*& input_thread,
             Start start = Start::Set_Up);
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return stage == Stage::Done; }
  // Once done: session/loop.h Play_Over, Play_Won or Play_Broken.
  int Outcome() const { return outcome; }
  // True once its set-up and first countdown are over, until it is done: the players'
  // keys steer.
  bool Playing() const { return stage == Stage::Waiting || stage == Stage::Moving; }
  // Whether its driver takes the window's events itself (no input thread): whoever runs
  // it wakes for an event queued.
  bool Hears_Own_Events() const;

 private:
  // The set-up and first countdown, the wait before a move, a move in phases, done.
  enum class Stage { Setting_Up, Waiting, Moving, Done };
  // Each plays what its stage has due at `now`: true when the stage moved on and the
  // next one is to be looked at in the same frame; else `due_in` says when to look again.
  bool Set_Up(Uint32 now, Uint32& due_in);
  bool Wait(Uint32& due_in);
  bool Move(Uint32 now, Uint32& due_in);
  // A move ended with its driver's answer (session/loop.h Tick_Played, Tick_Won or
  // Tick_Shown): the next wait, or the end of a won game.
  void Moved(int ticked);
  void Begin_Wait();
  void End(int how);

  // Timing of the move before, carried into the next one's wait.
  struct Move_Times {
    Uint32 start = 0;
    Uint32 move = 0;
    Uint32 end = 0;
  };

  GV_Play_Driver* driver = nullptr;
  GV_Model* model = nullptr;
  Map* map = nullptr;
  SDL_Thread** input_thread = nullptr;
  Stage stage = Stage::Done;
  bool records = false;     // the game is kept as a replay
  bool stores_best = false;  // player 1's score may be a best score
  bool going_on = false;     // the game was in play already: no set-up
  GV_Play_Set_Up set_up;
  Move_Times times;
  bool shown_only = false;     // the move before showed only what came: the move is still due
  bool wait_begun_now = false;  // the wait began in the frame under way, after a move
  GV_Phase* moving = nullptr;  // the move in phases, while Stage::Moving
  int outcome = 0;
};

// Shows the game-over picture over the whole board as the game ended, after storing a
// better score of player 1; only the score when the program was asked to end.
void GV_End_Game(const GV_Model& model, Map* map);

// Runs a session to its end, asleep between its frames (the desktop's loop): woken by
// an event queued when its driver takes them itself. Its outcome.
int GV_Run_Session(GV_Session& session);

#endif
