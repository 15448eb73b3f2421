#ifndef GV_SESSION_DRIVER_H
#define GV_SESSION_DRIVER_H

#include <SDL.h>

class GV_Model;
class GV_Phase;
class Map;

// How play ended: the game-over picture shows, or the won game's congratulations were
// closed (the program is to end).
const int Play_Over = 0;
const int Play_Won = 1;
// A network game broke off (the other computer was lost, or the two disagreed): no
// game-over picture, straight back to the menu.
const int Play_Broken = 2;

// What the wait before a move ended in: the move is to be played; only what came
// meanwhile is to be shown (the move's time is still to come); play breaks off; or,
// looked at without sleeping, nothing is due yet.
const int Wait_Move = 0;
const int Wait_Show = 1;
const int Wait_Broken = 2;
const int Wait_Pending = 3;

// Who drives the games in play: the wait before each move, the move itself, and what the
// input thread's keys and the holds of play (countdowns, the level change) answer to.
// This computer's own keys and clock drive a game when nobody registered a driver
// (session/loop.h GV_Local_Play); network play, the demo and a watched replay register
// theirs for as long as they play. One object, registered once, in place of a hook per
// step.
class GV_Play_Driver {
 public:
  virtual ~GV_Play_Driver() = default;
  // Waits until the next move is due (`carry_over` late from the tick before, which
  // began at `tick_start`): session/loop.h Wait_Move, Wait_Show or Wait_Broken. `shown`
  // is the game as shown. Main thread.
  virtual int Wait_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over) = 0;
  // The same wait looked at once, never asleep: Wait_Pending with `due_in` set to the
  // milliseconds until the next look (GV_Wait_Forever, session/clock.h: until an input),
  // or as Wait_For_Move answers. By default (network play) it is Wait_For_Move. Main
  // thread.
  virtual int Look_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32& due_in);
  // Whether the driver takes the window's events itself, with no input thread (the demo,
  // a watched replay): the session hands them over at each frame (Hear_Events), and
  // whoever runs it wakes for an event queued. Main thread.
  virtual bool Hears_Own_Events() const { return false; }
  virtual void Hear_Events() {}
  // The tick after the wait, with the move (`play`) or only what came meanwhile shown:
  // session/loop.h Tick_Played, Tick_Won or Tick_Shown. Main thread.
  virtual int Play_Tick(GV_Model& shown, Map* map, bool play, SDL_Thread*& input_thread) = 0;
  // The tick after the wait as a phase that never sleeps, for a driver that plays its
  // ticks so (this computer's own, and those built on it): the play loop plays its frames
  // as they come due, asleep only between them, then End_Phased_Tick. Null (network
  // play): Play_Tick plays the tick whole. Main thread.
  virtual GV_Phase* Begin_Phased_Tick(GV_Model&, Map*, bool /*play*/, SDL_Thread*&) { return nullptr; }
  // The phased tick is done: as Play_Tick answers. Main thread.
  virtual int End_Phased_Tick(GV_Model&) { return 0; }
  // A tick was played (benches and tests listen). Main thread.
  virtual void After_Tick(const GV_Model&) {}
  // Asked while a countdown or a level change holds play: false once play is to end
  // (the demo's key, the other computer gone back to its menu). Main thread.
  virtual bool Holds_Go_On() { return true; }
  // Whether the game is recorded as a replay kept in replays/ (not the demo's, not a
  // replay being watched, whose keys come from their replays). Main thread.
  // A replay keeps no board yet: by default a game on another board than the open field
  // is not kept, since it would play back on the open field.
  virtual bool Records_Game() const;
  // Whether the game-over picture shows when the game ends (not in the demo, which goes
  // back to the menu; not once the watcher of a replay left). Main thread.
  virtual bool Shows_Game_Over() const { return true; }
  // Whether player 1's score of this game may be a best score (not on the network's
  // joiner, not in a watched replay; by default only a game on the open field, whose
  // best scores and best games the number files and best replays keep). Main thread.
  virtual bool Stores_Best_Score() const;
  // Offered a player's held direction keys (bits up, down, left, right) before the turn
  // rule takes them: true when taken here (network play plays them on both computers).
  // Input thread.
  virtual bool Take_Turn_Keys(int /*player*/, unsigned /*pressed*/) { return false; }
  // Offered the quit key before the quit prompt opens: true when taken here (a network
  // game not begun on both computers goes back to the menus instead). Input thread.
  virtual bool Take_Quit_Key() { return false; }
};

// Registers the driver of the games played from now on; null gives them back to this
// computer's own keys and clock. Main thread, while no input thread runs or before the
// driver's game starts.
void GV_Drive_Play(GV_Play_Driver* driver);

// A driver registered for as long as this lives: the one before comes back after (the
// demo in the menu between two network games gives network play back its games).
class GV_Driving {
 public:
  explicit GV_Driving(GV_Play_Driver* driver);
  ~GV_Driving();
  GV_Driving(const GV_Driving&) = delete;
  GV_Driving& operator=(const GV_Driving&) = delete;

 private:
  GV_Play_Driver* before;
};

// The driver registered, or null. Any thread.
GV_Play_Driver* GV_Play_Driven();

// Whether the game in play may store a best score: unless its driver says no, or (with
// none) the game is on another board than the open field.
bool GV_Play_Stores_Best_Score();

#endif
