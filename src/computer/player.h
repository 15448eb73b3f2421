#ifndef GV_COMPUTER_PLAYER_H
#define GV_COMPUTER_PLAYER_H

#include "computer/board_view.h"

#include <cstdint>

// The computer at the controls of one snake. It decides where to head next from what it
// sees (GV_Board_View), like a player at the keys:
// - it never moves where the next step kills when another move does not;
// - it weighs each move by the room it leaves (a flood fill that knows when the body in
//   the way moves off) and goes nowhere smaller than its body when a larger room exists;
// - among the moves with room it hunts the man worth most for the steps to him, and the
//   longer it goes hungry the less spare room it asks for;
// - the longer a head-to-head game goes without a death, or the computer without a meal,
//   the bolder it grows: it asks for less spare room, then for less room than its body,
//   and at last heads for the men as the crow flies, blind to the way there; so neither
//   two careful computers, nor one left alone by a rival out of lives, nor one whose
//   men stand where it cannot safely go play on for ever;
// - skill (1 to 9) lowers how well it hunts and how far it sees: a weak computer is slow
//   to react, goes for the nearest man whatever he is worth, asks for no spare room and
//   sees only a few cells of it, so it may wander into a dead end too small for its
//   body; but it never takes a move that kills at once while another one does not.
// Its chance comes from a generator of its own, so it never changes the game's draws.
class GV_Computer_Player {
 public:
  // What one look at the moves found, for the decision and for the match runner.
  struct Move_Check {
    bool safe = false;  // the next step does not kill
    int room = 0;       // cells the head can still reach from there
    int cost = 0;       // steps to the best man, weighed by his worth (lower is better)
  };

  explicit GV_Computer_Player(int skill = 9, uint32_t seed = 1);

  // The direction to take at the coming move (never the reverse of the current one).
  int Decide(const GV_Board_View& view);
  // Counts a man eaten: the computer is full again.
  void Fed() { hungry_moves = 0; }
  // Counts a death of either snake: the computer is calm again, and after its own death
  // no longer hungry either.
  void Saw_Death(bool own) {
    calm_moves = 0;
    if (own) hungry_moves = 0;
  }
  // How bold the computer has grown, 0 (calm) to Boldest.
  static constexpr int Boldest = 8;
  int Boldness(const GV_Board_View& view) const;
  int Skill() const { return skill; }
  // What the latest decision saw of each direction (the reverse stays unsafe).
  const Move_Check& Last_Check(int direction) const { return last_checks[direction & 3]; }

  // The room a snake needs to get out again: its whole body.
  static int Room_Needed(const GV_Board_View& view) { return view.length + 1; }
  // Looks at the move in `direction` from the view's head; the room counted stops at
  // `enough` once the best man is sure. With `focus` at 0 or more only that man counts.
  static Move_Check Check_Move(const GV_Board_View& view, int direction, int skill, int enough = 1 << 20,
                               int focus = -1);

 private:
  uint32_t Next_Random();
  // The room the computer asks for before it hunts: twice its body when fed, down to its
  // body alone once hungry or bold.
  int Comfort_Room(const GV_Board_View& view) const;
  // The most room the computer sees, and the room it asks for within that sight.
  int Sight() const;
  int Room_Seen_Needed(const GV_Board_View& view) const;
  // The least room it takes while a larger one is open: its body's, as far as it sees,
  // less once it has grown bold enough.
  int Room_Asked(const GV_Board_View& view) const;
  int Choose(const GV_Board_View& view, const Move_Check* checks);
  static void Cost_As_The_Crow_Flies(const GV_Board_View& view, Move_Check* checks, bool weigh_worth,
                                     int focus, bool blind);
  // The one man a starving computer goes for, or -1 to weigh them all.
  int Focus(const GV_Board_View& view) const;

  int skill;
  uint32_t random_state;
  int hungry_moves = 0;
  int calm_moves = 0;  // moves since the latest death it saw
  Move_Check last_checks[4];
};


#endif
