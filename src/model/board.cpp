/*
 * Works on cell corners in pixels and turns them into the column and row numbers that the wall
 * bits use. Random places take their draws from the tape, and a place that falls on a wall can
 * then be walked on to an open cell. Two boards are equal only when their edges, wrapping, walls
 * and all six starts match.
 */
#include "model/board.h"

#include "model/tape.h"

void GV_Random_Cell(const GV_Board& board, GV_Tape& tape, int& x, int& y) {
  x = board.left + Cell_Size * tape.Draw(board.Columns());
  y = board.top + Cell_Size * tape.Draw(board.Rows());
}

bool GV_Walls::None() const {
  for (uint64_t word : words) {
    if (word != 0) return false;
  }
  return true;
}

bool GV_Walls::operator==(const GV_Walls& other) const {
  for (int w = 0; w < int(sizeof words / sizeof words[0]); w++) {
    if (words[w] != other.words[w]) return false;
  }
  return true;
}

bool GV_Board::Wall_At(int x, int y) const {
  // The range test has to come first, since the bit lookup checks nothing; corner (760, 500) gives
  // column 37, row 24.
  if (x < Area_Left || y < Area_Top || x > Area_Right || y > Area_Bottom) return false;
  return walls.At((x - Area_Left) / Cell_Size, (y - Area_Top) / Cell_Size);
}

void GV_Board::Wrap(int& x, int& y) const {
  if (!wrap) return;
  // A step past an edge lands on the opposite edge: with right at 760, x 780 becomes left.
  if (x < left) x = right;
  if (x > right) x = left;
  if (y < top) y = bottom;
  if (y > bottom) y = top;
}

void GV_Board::Step_Off_Walls(int& x, int& y) const {
  // A board's file is refused without an open cell, so the walk ends.
  for (int tries = 0; tries < Columns() * Rows() && Wall_At(x, y); tries++) {
    x += Cell_Size;
    if (x <= right) continue;
    x = left;
    // After the last row the walk goes on from the top, so it can reach cells before its first
    // one.
    y = y >= bottom ? top : y + Cell_Size;
  }
}

bool GV_Board::On_Start_Row(int y) const {
  for (int s = 0; s < Board_Seated_Snakes; s++) {
    if (y == starts[s].y) return true;
  }
  return false;
}

bool GV_Board::operator==(const GV_Board& other) const {
  if (left != other.left || top != other.top || right != other.right || bottom != other.bottom) return false;
  if (wrap != other.wrap || !(walls == other.walls)) return false;
  for (int s = 0; s < Board_Most_Snakes; s++) {
    const GV_Start& mine = starts[s];
    const GV_Start& theirs = other.starts[s];
    if (mine.x != theirs.x || mine.y != theirs.y || mine.heading != theirs.heading) return false;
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
