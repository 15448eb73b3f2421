#include "model/board.h"

#include "model/tape.h"

void GV_Random_Cell(const GV_Board& board, GV_Tape& tape, int& x, int& y) {
  x = board.left + Cell_Size * tape.Draw(board.Columns());
  y = board.top + Cell_Size * tape.Draw(board.Rows());
}

bool GV_Board::On_Start_Row(int y) const {
  for (const GV_Start& start : starts) {
    if (y == start.y) return true;
  }
  return false;
}

bool GV_Board::operator==(const GV_Board& other) const {
  if (left != other.left || top != other.top || right != other.right || bottom != other.bottom) return false;
  for (int s = 0; s < Board_Most_Snakes; s++) {
    const GV_Start& mine = starts[s];
    const GV_Start& theirs = other.starts[s];
    if (mine.x != theirs.x || mine.y != theirs.y) return false;
  }
  return true;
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
