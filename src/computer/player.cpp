#include "computer/player.h"

#include <climits>

namespace {

const int Cells = Grid_Columns * Grid_Rows;
// Moves without a meal after which a computer asks for no more room than its body.
const int Starving_Moves = 150;
// A man that walks (types 1 and 3 step with the snakes, type 2 at random) is about this
// many times as far as he looks.
const int Walker_Slowdown[4] = {0, 8, 16, 8};

// Work space of the flood fills; main thread only (every computer decides there).
int Reached_At[Cells];
int Queue[Cells];
int Flood_Mark = 0;
int Seen_Mark[Cells];

// The cost of reaching a man `steps` away: steps for a weak hunter; for a skilled one,
// steps (stretched for a walker) divided by what he is worth.
int Man_Cost(int steps, int type, bool weigh_worth) {
  if (!weigh_worth) return steps * 64;
  const int slow = Walker_Slowdown[type & 3];
  const int stretched = steps * 64 + (slow ? steps * 64 / slow : 0);
  return stretched / (type + 1) + steps * 8;
}

}  // namespace

int GV_Reverse(int direction) {
  switch (direction) {
    case Dir_Up:
      return Dir_Down;
    case Dir_Down:
      return Dir_Up;
    case Dir_Left:
      return Dir_Right;
    case Dir_Right:
      return Dir_Left;
    default:
      return direction;
  }
}

GV_Computer_Player::GV_Computer_Player(int skill_level, uint32_t seed)
    : skill(skill_level < 1   ? 1
            : skill_level > 9 ? 9
                              : skill_level),
      random_state(seed ? seed : 0x9e3779b9u) {}

uint32_t GV_Computer_Player::Next_Random() {
  // xorshift32: small, fast and the computer's own.
  random_state ^= random_state << 13;
  random_state ^= random_state >> 17;
  random_state ^= random_state << 5;
  return random_state;
}

// A breadth-first flood from the cell the move enters, one step a ring; a cell joins
// only once the body on it has moved off by the time the head gets there. The men on
// the way give the move its cost. A move onto a man grows the body that follows.
GV_Computer_Player::Move_Check GV_Computer_Player::Check_Move(const GV_Board_View& view, int direction,
                                                              bool weigh_worth) {
  Move_Check check;
  const int start = GV_Board_View::Step(view.head, direction);
  if (view.Deadly_Next(start)) return check;
  check.safe = true;
  int growth = 0;
  for (int m = 0; m < view.men_count; m++) {
    if (view.men[m].cell == start) growth += view.men[m].type + view.man_growth;
  }
  if (++Flood_Mark == INT_MAX) Flood_Mark = 1;
  int first = 0;
  int last = 0;
  Queue[last++] = start;
  Seen_Mark[start] = Flood_Mark;
  Reached_At[start] = 1;
  while (first < last) {
    const int cell = Queue[first++];
    for (int d = 0; d < 4; d++) {
      const int next = GV_Board_View::Step(cell, d);
      if (next < 0 || next >= Cells || Seen_Mark[next] == Flood_Mark) continue;
      if (view.Free_After(next, growth) > Reached_At[cell] + 1) continue;
      Seen_Mark[next] = Flood_Mark;
      Reached_At[next] = Reached_At[cell] + 1;
      Queue[last++] = next;
    }
  }
  check.room = last;
  check.cost = INT_MAX;
  for (int m = 0; m < view.men_count; m++) {
    const int cell = view.men[m].cell;
    if (Seen_Mark[cell] != Flood_Mark) continue;
    const int cost = Man_Cost(Reached_At[cell], view.men[m].type, weigh_worth);
    if (cost < check.cost) check.cost = cost;
  }
  return check;
}

int GV_Computer_Player::Comfort_Room(const GV_Board_View& view) const {
  const int need = Room_Needed(view);
  const int hunger = hungry_moves < Starving_Moves ? hungry_moves : Starving_Moves;
  return need + need * (Starving_Moves - hunger) / Starving_Moves;
}

// The best move of the first tier that has one: moves with comfortable room, then moves
// with room for the body, then the largest room (a snake already shut in plays for time).
// Within a tier the cheapest man wins; then going straight on, then more room.
int GV_Computer_Player::Choose(const GV_Board_View& view, const Move_Check* checks) {
  int largest = 0;
  for (int d = 0; d < 4; d++) {
    if (checks[d].safe && checks[d].room > largest) largest = checks[d].room;
  }
  const int tiers[3] = {Comfort_Room(view), Room_Needed(view), largest};
  for (int floor : tiers) {
    int best = -1;
    for (int d = 0; d < 4; d++) {
      const Move_Check& c = checks[d];
      if (!c.safe || c.room < floor || c.room < 1) continue;
      if (best < 0) {
        best = d;
        continue;
      }
      const Move_Check& b = checks[best];
      if (c.cost != b.cost) {
        if (c.cost < b.cost) best = d;
      } else if ((d == view.direction) != (best == view.direction)) {
        if (d == view.direction) best = d;
      } else if (c.room > b.room) {
        best = d;
      }
    }
    if (best >= 0) return best;
  }
  return view.direction;
}

int GV_Computer_Player::Decide(const GV_Board_View& view) {
  hungry_moves++;
  const bool weigh_worth = skill >= 5;
  Move_Check checks[4];
  for (int d = 0; d < 4; d++) {
    if (d != GV_Reverse(view.direction)) checks[d] = Check_Move(view, d, weigh_worth);
  }
  // A slow hand: now and then a weak computer keeps on straight while that is roomy.
  const bool late = Next_Random() % 100 < static_cast<uint32_t>((9 - skill) * 6);
  const Move_Check& ahead = view.direction >= 0 && view.direction < 4 ? checks[view.direction] : checks[0];
  if (late && ahead.safe && ahead.room >= Comfort_Room(view)) return view.direction;
  return Choose(view, checks);
}
