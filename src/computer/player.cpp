#include "computer/player.h"

#include <climits>

namespace {

const int Cells = Grid_Columns * Grid_Rows;
// From this skill on the computer weighs the men by their worth and keeps room for growth.
const int Skilled = 5;
// How many cells of room a computer of skill 1 to 8 sees per point of skill; at 9 it
// sees the whole field. A weak one may go into a room larger than it sees but smaller
// than its body, and find itself shut in later.
const int Sight_Per_Skill = 25;
// Moves without a meal after which a computer asks for no more room than its body.
const int Starving_Moves = 150;
// A computer grows bolder once a head-to-head game has gone this many moves without a
// death (some two minutes at the fastest pace), or once it has gone this long without a
// meal (a man it cannot reach safely, in any game), one degree more each Bold_Step
// moves: up to Spareless its spare room shrinks to none, from there the room it asks for
// shrinks below its body, and at the last degree it heads for the men as the crow flies.
const int Calm_Moves = 1200;
const int Desperate_Moves = 1000;
const int Bold_Step = 120;
const int Spareless = 4;
// A man who walks (types 1 and 3 step with the snakes, type 2 at random) may step away
// on the way to him: his distance counts one n-th more, n by type.
const int Walker_Slowdown[4] = {0, 8, 16, 8};

// Work space of the flood fills; main thread only (every computer decides there). A
// flood starts from the wait of each cell and marks the cells it takes with Taken, so
// one look tells whether a neighbour joins.
const int Taken = INT_MAX;
int Queue[Cells];
int Waits[Cells];

// The cost of reaching a man `steps` away: steps for a weak hunter; for a skilled one,
// steps (stretched for a walker) divided by what he is worth.
int Man_Cost(int steps, int type, bool weigh_worth) {
  if (!weigh_worth) return steps * 64;
  const int slow = Walker_Slowdown[type & 3];
  const int stretched = steps * 64 + (slow ? steps * 64 / slow : 0);
  return stretched / (type + 1) + steps * 8;
}

int Cell_Distance(int from, int to) {
  const int columns = GV_Board_View::Column(from) - GV_Board_View::Column(to);
  const int rows = GV_Board_View::Row(from) - GV_Board_View::Row(to);
  return (columns < 0 ? -columns : columns) + (rows < 0 ? -rows : rows);
}

// How bold `moves` make a computer that grows bold from `from` moves on.
int Degree(int moves, int from) {
  if (moves < from) return 0;
  const int degree = 1 + (moves - from) / Bold_Step;
  return degree < GV_Computer_Player::Boldest ? degree : GV_Computer_Player::Boldest;
}

// The least any man still unmet can cost once the flood has come `step` steps: man m
// (when unmet_from[m] is not 0) lies at least unmet_from[m] steps away.
int Least_Cost(const GV_Board_View& view, const int* unmet_from, int step, bool weigh_worth) {
  int least = INT_MAX;
  for (int m = 0; m < view.men_count; m++) {
    if (unmet_from[m] == 0) continue;
    const int cost = Man_Cost(unmet_from[m] > step ? unmet_from[m] : step, view.men[m].type, weigh_worth);
    if (cost < least) least = cost;
  }
  return least;
}

}  // namespace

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
// only once the body on it has moved off by the time the head gets there, and the body
// is taken to grow by a meal on the way, so its tail moves off later. The men on the way
// give the move its cost. The flood stops once it has found room enough (`enough`) and
// no man still unmet could be cheaper than the best one met.
GV_Computer_Player::Move_Check GV_Computer_Player::Check_Move(const GV_Board_View& view, int direction,
                                                              int skill, int enough, int focus) {
  const bool weigh_worth = skill >= Skilled;
  Move_Check check;
  const int start = view.Next(view.head, direction);
  if (start < 0 || start >= Cells) return check;
  // A man eaten with this move grows the body at once, so the tail does not move off its
  // cell: a man on the cell, or a walking one beside it who may step onto it.
  int growth = 0;
  for (int m = 0; m < view.men_count; m++) {
    const int cell = view.men[m].cell;
    const bool beside =
        view.men[m].type != 0 && (cell == start - 1 || cell == start + 1 || cell == start - Grid_Columns ||
                                  cell == start + Grid_Columns);
    if (cell == start || beside) growth += view.men[m].type + view.man_growth;
  }
  if (view.Free_After(start, growth) > 1) return check;
  check.safe = true;
  check.cost = INT_MAX;
  // A skilled computer keeps room for the next meal's growth too.
  const int later_growth = growth + (skill >= Skilled ? view.man_growth + 1 : 0);
  view.Fill_Waits(later_growth, Waits);
  // The men the flood may still meet, each no sooner than as the crow flies: once the
  // best man met costs no more than any of them can, nothing cheaper is left.
  int unmet_from[GV_Board_View::Max_Men];
  for (int m = 0; m < view.men_count; m++) {
    const bool counts =
        view.Man_At(view.men[m].cell) && view.men[m].cell != start && (focus < 0 || m == focus);
    unmet_from[m] = counts ? 1 + Cell_Distance(start, view.men[m].cell) : 0;
  }
  int least_unmet = 0;
  int least_at_step = 0;  // the step least_unmet was worked out for; 0: out of date
  // Breadth first, a ring of cells a step: the ring of `step` ends at ring_end.
  int first = 0;
  int last = 0;
  Queue[last++] = start;
  Waits[start] = Taken;
  int step = 2;
  int ring_end = last;
  while (first < last) {
    if (first == ring_end) {
      step++;
      ring_end = last;
    }
    const int cell = Queue[first++];
    if (last >= enough) {
      if (step != least_at_step) {
        least_unmet = Least_Cost(view, unmet_from, step, weigh_worth);
        least_at_step = step;
      }
      if (check.cost <= least_unmet) break;
    }
    for (int d = 0; d < 4; d++) {
      const int next = view.Next(cell, d);
      if (Waits[next] > step) continue;
      Waits[next] = Taken;
      Queue[last++] = next;
      if (!view.Man_At(next)) continue;
      for (int m = 0; m < view.men_count; m++) {
        if (view.men[m].cell != next || (focus >= 0 && m != focus)) continue;
        unmet_from[m] = 0;
        least_at_step = 0;
        const int cost = Man_Cost(step, view.men[m].type, weigh_worth);
        if (cost < check.cost) check.cost = cost;
      }
    }
  }
  for (int m = 0; m < view.men_count; m++) {
    if (view.men[m].cell == start) check.cost = Man_Cost(1, view.men[m].type, weigh_worth);
  }
  if (focus >= 0 && Waits[view.men[focus].cell] != Taken) check.cost = INT_MAX;
  check.room = last;
  return check;
}

int GV_Computer_Player::Sight() const { return skill >= 9 ? Cells : Sight_Per_Skill * skill; }

int GV_Computer_Player::Room_Seen_Needed(const GV_Board_View& view) const {
  const int need = Room_Needed(view);
  return need < Sight() ? need : Sight();
}

int GV_Computer_Player::Boldness(const GV_Board_View& view) const {
  const int restless = Degree(view.head_to_head ? calm_moves : 0, Calm_Moves);
  const int desperate = Degree(hungry_moves, Desperate_Moves);
  return restless > desperate ? restless : desperate;
}

int GV_Computer_Player::Room_Asked(const GV_Board_View& view) const {
  const int left = Boldest - Boldness(view);
  const int share = left < Boldest - Spareless ? left : Boldest - Spareless;
  const int asked = Room_Seen_Needed(view) * share / (Boldest - Spareless);
  return asked > 1 ? asked : 1;
}

int GV_Computer_Player::Comfort_Room(const GV_Board_View& view) const {
  const int need = Room_Seen_Needed(view);
  const int hunger = hungry_moves < Starving_Moves ? hungry_moves : Starving_Moves;
  // A weak computer asks for no spare room at all.
  const int spare = need * (Starving_Moves - hunger) / Starving_Moves * (skill - 1) / 8;
  const int left = Spareless - Boldness(view);
  return Room_Asked(view) + (left > 0 ? spare * left / Spareless : 0);
}

// The best move of the first tier that has one: moves with comfortable room, then moves
// with room for the body, then the largest room (a snake already shut in plays for time).
// Within a tier the cheapest man wins; then going straight on, then more room.
int GV_Computer_Player::Choose(const GV_Board_View& view, const Move_Check* checks) {
  int largest = 0;
  for (int d = 0; d < 4; d++) {
    if (checks[d].safe && checks[d].room > largest) largest = checks[d].room;
  }
  const int tiers[3] = {Comfort_Room(view), Room_Asked(view), largest};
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

// When no flood found a man (his cell lies under a body, or behind one the snake keeps
// circling), the snake heads for the nearest one as the crow flies rather than going
// round for ever; so does a computer at its boldest, blind to the way there.
void GV_Computer_Player::Cost_As_The_Crow_Flies(const GV_Board_View& view, Move_Check* checks,
                                                bool weigh_worth, int focus, bool blind) {
  for (int d = 0; d < 4 && !blind; d++) {
    if (checks[d].safe && checks[d].cost != INT_MAX) return;
  }
  for (int d = 0; d < 4; d++) {
    if (!checks[d].safe) continue;
    checks[d].cost = INT_MAX;
    const int start = view.Next(view.head, d);
    for (int m = 0; m < view.men_count; m++) {
      if (view.men[m].walled_in || (focus >= 0 && m != focus)) continue;
      const int cost = Man_Cost(1 + Cell_Distance(start, view.men[m].cell), view.men[m].type, weigh_worth);
      if (cost < checks[d].cost) checks[d].cost = cost;
    }
  }
}

// A snake that has gone hungry long enough stops weighing every man and goes for one,
// another each time it has starved as long again: whatever kept it from the best one
// (a man who walks along with it, a loop of its own body) cannot hold it for ever.
int GV_Computer_Player::Focus(const GV_Board_View& view) const {
  if (hungry_moves < Starving_Moves || view.men_count == 0) return -1;
  const int first = (hungry_moves / Starving_Moves) % view.men_count;
  for (int i = 0; i < view.men_count; i++) {
    const int m = (first + i) % view.men_count;
    if (!view.men[m].walled_in) return m;
  }
  return -1;
}

int GV_Computer_Player::Decide(const GV_Board_View& view) {
  hungry_moves++;
  calm_moves++;
  const bool weigh_worth = skill >= Skilled;
  Move_Check* checks = last_checks;
  const int enough = Comfort_Room(view);
  const int focus = Focus(view);
  for (int d = 0; d < 4; d++) {
    checks[d] = d != GV_Opposite(view.direction) ? Check_Move(view, d, skill, enough, focus) : Move_Check();
    // Beyond its sight a weak computer takes all room for enough.
    if (checks[d].room > Sight()) checks[d].room = Sight();
  }
  Cost_As_The_Crow_Flies(view, checks, weigh_worth, focus, Boldness(view) == Boldest);
  // A slow hand: now and then a weak computer keeps on straight while that is roomy.
  const bool late = Next_Random() % 100 < static_cast<uint32_t>((9 - skill) * 6);
  const Move_Check& ahead = view.direction >= 0 && view.direction < 4 ? checks[view.direction] : checks[0];
  if (late && ahead.safe && ahead.room >= Comfort_Room(view)) return view.direction;
  return Choose(view, checks);
}
