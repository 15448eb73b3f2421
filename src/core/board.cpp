/*
 * Picks random cells as pixel positions and reverses directions.
 */
#include "core/board.h"

#include <cstdlib>

void GV_Random_Cell(int& x, int& y) {
  // The remainder runs from 0 to Area_Columns - 1, so x is a cell's left edge.
  x = Area_Left + Cell_Size * (rand() % Area_Columns);
  y = Area_Top + Cell_Size * (rand() % Area_Rows);
}

int GV_Opposite(int direction) {
  switch (direction) {
    case Dir_Up: return Dir_Down;
    case Dir_Down: return Dir_Up;
    case Dir_Left: return Dir_Right;
    case Dir_Right: return Dir_Left;
    default: return direction;
  }
}
