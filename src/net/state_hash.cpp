/*
 * Reduces the running game to one 32-bit number. GV_Hash_Game feeds the snakes, men, obstacles and
 * level state through Add, which applies FNV-1a. Each step builds on the hash so far, so two
 * computers agree only when they add equal values in the same order.
 */
#include "net/state_hash.h"

#include "core/game.h"
#include "core/turns.h"
#include "frontend/input.h"
#include "playfield/man.h"
#include "playfield/obstacles.h"
#include "snake/snake.h"

void GV_State_Hash::Add(int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; i++) {
    // Taking the low byte first by shifting keeps the result independent of the machine's byte
    // order.
    hash ^= (bits >> (8 * i)) & 0xFFu;
    hash *= 16777619u;
  }
}

namespace {

void Add_Snake(GV_State_Hash& hash, GV_Snake& snake) {
  hash.Add(snake.Get_Score());
  hash.Add(snake.Get_Lives());
  hash.Add(snake.Get_Alive());
  hash.Add(snake.Get_Blink());
  hash.Add(snake.Get_Current_Direction());
  const int length = snake.Get_Length();
  hash.Add(length);
  // The length itself is included, so a length of 3 adds four parts, up to Capacity.
  for (int k = 0; k <= length && k < GV_Snake::Capacity; k++) {
    hash.Add(snake.parts[k].x);
    hash.Add(snake.parts[k].y);
    hash.Add(snake.parts[k].full);
  }
}

}  // namespace

uint32_t GV_Hash_Game(GV_Snake* snakes) {
  GV_State_Hash hash;
  for (int p = 0; p < 2; p++) {
    Add_Snake(hash, snakes[p]);
    hash.Add(Current_Directions[p]);
    hash.Add(Last_Directions[p]);
  }
  for (GV_Man& man : HottMen) {
    hash.Add(man.Get_X());
    hash.Add(man.Get_Y());
    hash.Add(man.Get_Type());
  }
  for (int k = 0; k < GrimsyVypra.Get_Obstacles() && k < 22; k++) {
    hash.Add(Ob[k].Get_X());
    hash.Add(Ob[k].Get_Y());
  }
  hash.Add(GrimsyVypra.Get_Level());
  hash.Add(GrimsyVypra.Get_Level_Points());
  hash.Add(GrimsyVypra.Get_Active());
  hash.Add(GrimsyVypra.Get_Win());
  hash.Add(GrimsyVypra.Get_Difficulty());
  return hash.Value();
}
