/*
 * Places random cells inside the border and reverses directions, keeping no state.
 */
#include "model/board.h"

#include "model/tape.h"

void GV_Random_Cell(GV_Tape& tape, int& x, int& y) {
  // A draw of 3 gives x = 20 + 20 * 3 = 80.
  x = Area_Left + Cell_Size * tape.Draw(Area_Columns);
  y = Area_Top + Cell_Size * tape.Draw(Area_Rows);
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
