#ifndef GV_SESSION_MOVE_PHASES_H
#define GV_SESSION_MOVE_PHASES_H

#include <SDL.h>

#include <cstddef>
#include <functional>

#include "model/events.h"
#include "session/countdown.h"
#include "session/phase.h"

class GV_Model;
class Map;

// Events of the model shown as a phase: a level-complete picture a banner holds back
// waits for the banner to go, and a countdown among them runs before the events after
// it. The caller fills Events() before Begin (it is cleared by no one else).
class GV_Events_Shown : public GV_Phase {
 public:
  GV_Events& Events() { return events; }
  const GV_Events& Events() const { return events; }
  // Shows Events() on `model` (the game as shown), drawn on `map`; the level-complete
  // picture shows `level_end` when given (the game as the level ended).
  void Begin(const GV_Model& model, Map* map, const GV_Model* level_end = nullptr);
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return done; }

 private:
  const GV_Model* model = nullptr;
  const GV_Model* level_end = nullptr;
  Map* map = nullptr;
  GV_Events events;
  std::size_t next = 0;  // the first event not shown yet
  GV_Countdown countdown;
  bool done = true;
};

// A part of a move (or any step of the model) played with the players' keys
// (session/loop.h GV_Play_Keyed), then its events shown as a phase (GV_Events_Shown).
class GV_Part_Shown : public GV_Phase {
 public:
  void Begin(GV_Model& model, Map* map, const std::function<void(GV_Model&, GV_Events&)>& part,
             bool computer_turns_first = false);
  Uint32 Frame(Uint32 now) override { return shown.Frame(now); }
  bool Done() const override { return shown.Done(); }
  const GV_Events& Events() const { return shown.Events(); }

 private:
  GV_Events_Shown shown;
};

// The next level begun as a phase: its music starts, the whole board shows once no
// banner holds it, and the snakes count down at their starts.
class GV_Level_Begun : public GV_Phase {
 public:
  void Begin(const GV_Model& model, Map* map);
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return counting && countdown.Done(); }

 private:
  const GV_Model* model = nullptr;
  Map* map = nullptr;
  bool counting = false;  // the board shows: the countdown plays
  GV_Countdown countdown;
};

// The set-up of play as a phase: the model's game set up (at Begin), the map, score
// panel and snakes shown once no banner holds them, the first countdown, then the gates
// open, so a key pressed from then on turns the snake at its first move.
class GV_Play_Set_Up : public GV_Phase {
 public:
  void Begin(GV_Model& model, Map* map);
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return done; }

 private:
  GV_Model* model = nullptr;
  Map* map = nullptr;
  bool shown = false;  // the board shows: the countdown plays
  GV_Countdown countdown;
  bool done = true;
};

// The won game as a phase: the congratulations picture once no banner holds it, player
// 1's score stored, then it stays until Escape (or a closed window), and the input
// thread stops.
class GV_Won_Shown : public GV_Phase {
 public:
  void Begin(const GV_Model& model, SDL_Thread*& input_thread);
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return done; }

 private:
  const GV_Model* model = nullptr;
  SDL_Thread** input_thread = nullptr;
  unsigned escapes_before = 0;  // only an Escape pressed once the picture shows ends it
  bool shown = false;
  bool done = true;
};

// One move of this computer's play as phases that never sleep, in the order of a tick:
// the moving things erased, the move's first part (the computer's turns taken first); a
// level change when it completed the level (the level-complete picture for
// Level_Banner_Ms, then the next level begun with its countdown); the move's last part
// (a countdown when the snakes come back together); the frame; the won game's
// congratulations, or the game over.
class GV_Move_Phases : public GV_Phase {
 public:
  void Begin(GV_Model& model, Map* map, SDL_Thread*& input_thread);
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return stage == Stage::Done; }
  // Once done: session/loop.h Tick_Played, or Tick_Won once the congratulations closed.
  int Ticked() const { return ticked; }

 private:
  // Where the move is: its first part shown, the level changed, its picture's time, the
  // next level's first part shown, the next level begun, the last part shown, the
  // congratulations, done.
  enum class Stage { Move_Begun, Level_Changed, Level_Banner, Level_Started, Level_Begun, Move_Ended, Won, Done };
  // Plays the stage's frame due: the stage moves on when it is over, else it stays and
  // the answer says when it is next due.
  Uint32 Play_Stage(Uint32 now);
  Uint32 Play_Out(GV_Phase& phase, Uint32 now);
  void Next_Stage();
  void After_Level_Banner();
  void End_Move();
  void Show_Frame();

  GV_Model* model = nullptr;
  Map* map = nullptr;
  SDL_Thread** input_thread = nullptr;
  Stage stage = Stage::Done;
  GV_Part_Shown part;
  GV_Play_Hold level_banner;
  GV_Level_Begun level_begun;
  GV_Won_Shown congratulations;
  int ticked = 0;  // Tick_Played until the congratulations closed
};

#endif
