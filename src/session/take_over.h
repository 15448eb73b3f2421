#ifndef GV_SESSION_TAKE_OVER_H
#define GV_SESSION_TAKE_OVER_H

#include "session/loop.h"

class GV_Model;
class GV_Replay_Wind;
class Map;
struct GV_Replay;

// A replay taken over at a move (T while watching): the game goes on from there as a
// new game of the player's, player 1 at the keys and every other seat at the computer,
// with its own score and its own replay, which plays back from the recorded game's start
// through the moves taken over and on as the new game went. Main thread.
class GV_Take_Over : public GV_Local_Play {
 public:
  // The program's game made `replay`'s at `move` (wound by `wind`, shown on `map` as
  // the game showed it) and handed to the players, its replay going on from there.
  // A session going on from there (session/session.h Start::Going_On, with this driver
  // and an input thread for the player's keys) plays the new game.
  void Begin(const GV_Replay& replay, const GV_Replay_Wind& wind, long move, GV_Model& model, Map* map);
  // A game taken over from its start is a game of the mode like any other; from a later
  // move it is not the player's alone, and its score is never a best score.
  bool Stores_Best_Score() const override { return from_start; }

 private:
  bool from_start = true;
};

#endif
