#ifndef GV_MODEL_TAPE_H
#define GV_MODEL_TAPE_H

#include <memory>
#include <vector>

// The random numbers a game drew, in the order it drew them. rand() stays the game's one
// source: a draw past the end of the record calls it and keeps the value. A copy of the
// game shares the record and keeps its own place on it, so a copy that plays moves
// again takes the values the game drew then, and only moves never played before call
// rand(): the same moves give the same game, and the generator is not disturbed.
class GV_Tape {
 public:
  // A fresh record, empty: the next draw calls rand().
  GV_Tape();
  // The next value of the game's sequence of draws.
  int Draw();
  // How many values this game (or copy) has drawn.
  long Place() const { return static_cast<long>(place); }

 private:
  std::shared_ptr<std::vector<int>> drawn;
  size_t place = 0;
};

#endif
