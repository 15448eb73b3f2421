#ifndef GV_BENCH_LAY_H
#define GV_BENCH_LAY_H

// Boards the benches lay out by hand: long snakes wound along the rows of the playing
// area, so a figure is taken on a crowded board that play would take minutes to reach.

#include <vector>

class GV_Snake;

// The corner of a cell of the playing area, in pixels.
struct Cell {
  int x, y;
};

// A path through the playing area (columns 1 to 38, rows 1 to 25), row by row, the first
// row left to right and each next one back, turning at the ends: from the top row down,
// or with `upward` from the bottom row up. Snakes laid along it touch neither themselves
// nor each other.
std::vector<Cell> GV_Winding_Path(bool upward);

// The direction that leads from a cell to the next one of a path.
int GV_Direction_Between(Cell from, Cell to);

// Lays a living snake, with three lives and not blinking, wearing `player`'s pieces (1 or
// 2): its head on path[head], its tail (index `length`) `length` cells behind. Returns
// the direction that leads on along the path from the head.
int GV_Lay_Snake(GV_Snake& snake, const std::vector<Cell>& path, int head, int length, int player);

#endif
