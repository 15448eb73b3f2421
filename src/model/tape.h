#ifndef GV_MODEL_TAPE_H
#define GV_MODEL_TAPE_H

#include <memory>
#include <vector>

// One value of a game's sequence of draws, and the modulus its readers took it by (the
// least common multiple of theirs; 0 when the whole value counts). A replay keeps the
// value reduced by that modulus: every reader then still finds what it found in play.
struct GV_Kept_Draw {
  int value;
  int modulus;
};

// The random numbers a game drew, in the order it drew them. rand() stays the game's one
// source: a draw past the end of the record calls it and keeps the value. A copy of the
// game shares the record and keeps its own place on it, so a copy that plays moves
// again takes the values the game drew then, and only moves never played before call
// rand(): the same moves give the same game, and the generator is not disturbed.
// A replay's record is made beforehand from the values its game drew.
class GV_Tape {
 public:
  // A fresh record, empty: the next draw calls rand().
  GV_Tape();
  // A replay's record: its values are taken in order. A draw it cannot answer (past its
  // end, or by a modulus its value was not kept for) is told by Strayed().
  explicit GV_Tape(std::vector<GV_Kept_Draw> kept);
  // The next value of the game's sequence of draws, taken modulo `below` (from 0 to
  // below - 1), as rand() % below.
  int Draw(int below);
  // The next value whole, as rand() gives it.
  int Draw() { return Take(0); }
  // How many values this game (or copy) has drawn.
  long Place() const { return static_cast<long>(place); }
  // The first `count` values of the record, as its readers took them.
  std::vector<GV_Kept_Draw> Drawn(long count) const;
  // A replay's record was asked for a draw it does not hold: the game went apart from it.
  bool Strayed() const { return record->strayed; }
  // The record begins again for a new game: a fresh one, or a replay's from its start.
  void Rewind();
  // A replay's game goes on as a game of its own (taken over at a move): the values
  // drawn so far stay as they were kept, the next ones come fresh from rand() and are
  // kept. Copies made before keep the replay's record.
  void Go_On_Fresh();

 private:
  struct Record {
    std::vector<GV_Kept_Draw> draws;
    bool kept = false;
    bool strayed = false;
  };
  // The next value reduced modulo `below`, or whole when it is 0.
  int Take(int below);

  std::shared_ptr<Record> record;
  size_t place = 0;
};

#endif
