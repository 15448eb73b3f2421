#ifndef GV_SESSION_LOOP_H
#define GV_SESSION_LOOP_H

#include <SDL.h>

#include <functional>

#include "model/events.h"
#include "session/driver.h"
#include "session/keys_tap.h"
#include "session/move_parts.h"
#include "session/move_phases.h"

class GV_Model;
class Map;

// This computer's own keys and clock driving play: the wait until each move is due,
// then the move played here and recorded. What plays when no other driver is registered;
// the demo, a watched replay and tests build on it. Its ticks play in phases
// (GV_Move_Phases); Play_Tick plays one whole, for those who wait on it (the page, tests).
class GV_Local_Play : public GV_Play_Driver {
 public:
  int Wait_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over) override;
  int Look_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32& due_in) override;
  int Play_Tick(GV_Model& shown, Map* map, bool play, SDL_Thread*& input_thread) override;
  GV_Phase* Begin_Phased_Tick(GV_Model& model, Map* map, bool play, SDL_Thread*& input_thread) override;
  int End_Phased_Tick(GV_Model& model) override;

 protected:
  // The move is about to begin; it was played and recorded (the demo's and a watched
  // replay's clocks and checks). Main thread.
  virtual void Move_Begins(GV_Model&) {}
  virtual void Move_Played(GV_Model&) {}

 private:
  GV_Move_Phases move;
};

// Plays a game as a session (session/session.h) run to its end, driven by the
// registered driver (or this computer's own keys and clock): play until the game ends,
// then the input thread stopped and the game-over picture; or, when the game is won,
// until the player closed the congratulations picture (the input thread stopped too).
int GV_Play(GV_Model& model, Map* map, SDL_Thread*& input_thread);

// The set-up of play run to its end (GV_Play_Set_Up): the model's game set up, the map,
// score panel and snakes shown, the first countdown, then the gates open.
void GV_Setup_Play(GV_Model& model, Map* map);

// Waits until the next move is due: `period - carry_over` after `tick_start`, never
// while paused; asleep meanwhile unless events arrive. Sets Move_Now.
void GV_Wait_For_Move(const GV_Model& model, Uint32 tick_start, Uint32 carry_over);

// Milliseconds until that move is due, held back `hold_back` more: 0 once it is due,
// GV_Wait_Forever (core/clock.h) while the game is paused.
Uint32 GV_Move_Due_In(const GV_Model& model, Uint32 tick_start, Uint32 carry_over, Uint32 hold_back = 0);

// One tick of play after its wait: the computer's keys, the move played on the model
// (in its parts, the level change between them), its events shown and heard, the frame
// and the push of the changed cells, the won game and the game over. Its phases
// (GV_Move_Phases) run to their end.
int GV_Tick(GV_Model& model, Map* map, SDL_Thread*& input_thread);

#endif
