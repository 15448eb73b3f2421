#ifndef GV_MODEL_MODEL_H
#define GV_MODEL_MODEL_H

#include <cstdint>

#include "model/board.h"
#include "model/game.h"
#include "model/man.h"
#include "model/obstacles.h"
#include "model/snake.h"
#include "model/tape.h"

// A game of play as one plain value: everything its outcome depends on, and nothing of
// how it is shown, heard or timed. It can be copied (a copy shares the record of random
// draws and keeps its own place on it), compared and hashed. model/step.h plays it.
class GV_Model {
 public:
  static const int Men_Count = 5;
  static const int Blocks_Count = 22;
  // Snakes the game has room for; the settings' `players` say how many play.
  static const int Max_Players = 2;
  // The seat whose score is the best score and who alone can win; the lone player's.
  static const int Player_One = 0;

  // The settings record: the menu's choices and the level, its points, the men's cycle
  // and the win.
  GV_Game GrimsyVypra;
  // The board the game is played on: its playing area, walls, wrap and each snake's start.
  GV_Board board = GV_Open_Field;
  // The men, of which the settings' `men` are in play.
  GV_Man HottMen[Men_Count];
  // The blocks, of which the settings' `obstacles` are in play.
  GV_Obstacles Ob[Blocks_Count];
  // Each seat's snake, player 1's first; the settings' `players` of them are in play.
  GV_Snake snakes[Max_Players];
  // The direction each snake had in the previous frame: the neck's corner piece and the
  // men's steps follow it.
  int last_directions[Max_Players] = {Dir_Right, Dir_Right};
  // The direction each snake takes at the next move (or the codes of a dying snake).
  int directions[Max_Players] = {Dir_Right, Dir_Right};
  // True while a player's turn for the next move is taken, or the player's input is shut.
  bool gates_shut[Max_Players] = {true, true};
  // The last move completed the level; the level changes before the move ends.
  bool level_change_due = false;
  // The game's random draws.
  GV_Tape tape;

  // The program's first game: the men's places and types, then the blocks' places, in
  // index order, straight from rand() before the generator is seeded. A model built
  // otherwise draws nothing.
  void Draw_First_Places();

  // Two games are equal when every part is, their places on the draws included.
  bool operator==(const GV_Model& other) const;
  bool operator!=(const GV_Model& other) const { return !(*this == other); }
  // The blocks in play, and how many there are.
  const GV_Obstacles* Blocks() const { return Ob; }
  int Blocks_In_Play() const;
  int Men_In_Play() const;
  int Players() const;
  GV_Snake& Player_One_Snake() { return snakes[Player_One]; }
  const GV_Snake& Player_One_Snake() const { return snakes[Player_One]; }
};

static_assert(Board_Seated_Snakes == GV_Model::Max_Players && Board_Seated_Snakes <= Board_Most_Snakes,
              "a board has a start for every snake the game seats");

// Folds values into one 32-bit hash (FNV-1a): two games that are in step have the same.
class GV_State_Hash {
 public:
  void Add(int32_t value);
  uint32_t Value() const { return hash; }

 private:
  uint32_t hash = 2166136261u;
};

// The hash of everything a move decides: both snakes (every segment in play, score,
// lives, state), the men, the blocks in play, the level, its points, the men's cycle,
// the win flag, the difficulty and each snake's directions.
uint32_t GV_Hash_Model(const GV_Model& model);

#endif
