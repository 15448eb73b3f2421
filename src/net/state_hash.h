#ifndef GV_NET_STATE_HASH_H
#define GV_NET_STATE_HASH_H

#include <cstdint>

class GV_Snake;

// Folds values into one 32-bit hash (FNV-1a): two games that are in step have the same.
class GV_State_Hash {
 public:
  void Add(int32_t value);
  uint32_t Value() const { return hash; }

 private:
  uint32_t hash = 2166136261u;
};

// The hash of everything a tick decides: both snakes (every segment in play, score,
// lives, state), the men, the blocks in play, the level, its points, the men's cycle,
// the win flag and the directions recorded for the next move.
uint32_t GV_Hash_Game(GV_Snake* snakes);

#endif
