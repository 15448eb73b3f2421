#ifndef GV_MODEL_BOARD_H
#define GV_MODEL_BOARD_H

// The board every rule plays on: its cells, the playing area inside the border, where
// the snakes start, and the direction codes. Leaf header: it depends on nothing but
// the standard library.

#include <cstdint>

// One cell of the grid is a square of this many pixels; sprites are drawn at cell corners.
const int Cell_Size = 20;
// The window is a grid of 40 columns and 30 rows of cells.
const int Grid_Columns = 40;
const int Grid_Rows = 30;

// The playing area: the cell corners a head may stand on, inside the one-cell border
// (x 20 to 760, y 20 to 500; the rows below the area hold the score panel).
const int Area_Left = 20;
const int Area_Top = 20;
const int Area_Right = 760;
const int Area_Bottom = 500;
const int Area_Columns = (Area_Right - Area_Left) / Cell_Size + 1;  // 38
const int Area_Rows = (Area_Bottom - Area_Top) / Cell_Size + 1;     // 25

// A snake that starts or comes back blinks for this many ticks, immune to bodies and blocks.
const int Blink_Ticks = 14;

// Direction codes: 0 up, 1 right, 2 left, 3 down; 99 a dead snake has shrunk to its
// head, 98 its death has been counted.
const int Dir_Up = 0;
const int Dir_Right = 1;
const int Dir_Left = 2;
const int Dir_Down = 3;
const int Dir_Shrunk = 99;
const int Dir_Counted = 98;

// Where a snake's head starts (and comes back), and the way the board's file says it
// heads; the game still lays every snake in a row to the left of its head, heading right.
struct GV_Start {
  int x;
  int y;
  int heading = Dir_Right;
};

// The most snakes a board has starts for.
const int Board_Most_Snakes = 6;
// The snakes a game seats: the first starts of a board; the others wait for more players.
const int Board_Seated_Snakes = 2;

// The walls of a board: one bit for each cell of the 38 x 25 playing area, row by row,
// so that a game copied by rollback or a replay carries its board for a few words.
class GV_Walls {
 public:
  static const int Cells = Area_Columns * Area_Rows;
  // The cell at column and row of the playing area (both from 0).
  bool At(int column, int row) const {
    const int cell = row * Area_Columns + column;
    return (words[cell / 64] >> (cell % 64)) & 1u;
  }
  void Set(int column, int row) {
    const int cell = row * Area_Columns + column;
    words[cell / 64] |= uint64_t{1} << (cell % 64);
  }
  bool None() const;
  bool operator==(const GV_Walls& other) const;

  uint64_t words[(Cells + 63) / 64] = {};
};

// A board to play on, as one value a game is given: its playing area (the cell corners
// a head may stand on, inside its border), its walls, whether its edges wrap round, and
// where each snake starts.
struct GV_Board {
  int left;
  int top;
  int right;
  int bottom;
  GV_Start starts[Board_Most_Snakes];
  // No border: a head leaving one side comes back on the other.
  bool wrap = false;
  GV_Walls walls = {};

  int Columns() const { return (right - left) / Cell_Size + 1; }
  int Rows() const { return (bottom - top) / Cell_Size + 1; }
  // A cell corner of the playing area: a head anywhere else has hit the border.
  bool Inside(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  // A wall stands on the cell corner (never outside the playing area).
  bool Wall_At(int x, int y) const;
  // A head may stand on the cell corner and live, as far as the board goes.
  bool Open(int x, int y) const { return Inside(x, y) && !Wall_At(x, y); }
  // On a wrapped board, a head that left one side is put on the other.
  void Wrap(int& x, int& y) const;
  // Moves a cell corner on a wall, row by row, to the next open cell of the playing area;
  // an open cell stays where it is, so the open field's places are its draws.
  void Step_Off_Walls(int& x, int& y) const;
  // The row of a seated snake's start, where a block would kill it on spawn.
  bool On_Start_Row(int y) const;
  bool operator==(const GV_Board& other) const;
  bool operator!=(const GV_Board& other) const { return !(*this == other); }
};

// The open field inside the one-cell border, player 1 starting on its upper row and
// player 2 on its lower: the board of every game so far. The starts of snakes 3 to 6 lie
// between and to the right of them, each with the room of a start row.
constexpr GV_Board GV_Open_Field = {Area_Left,
                                    Area_Top,
                                    Area_Right,
                                    Area_Bottom,
                                    {{140, 100}, {140, 400}, {140, 200}, {140, 300}, {460, 100}, {460, 400}}};

// The direction each of a player's four direction keys asks for, in the order of the bits
// that hold them (up, down, left, right): when two keys are held the earlier wins.
const int Held_Key_Directions[4] = {Dir_Up, Dir_Down, Dir_Left, Dir_Right};

// The reverse of a direction: up and down, right and left (the codes are not "plus
// two"); any other code is its own. A turn onto it is never taken.
int GV_Opposite(int direction);

class GV_Tape;

// A random cell corner of the board's playing area for a man or a block: the column is
// drawn first, then the row. The order of the draws fixes a seeded game, so every
// random place goes through here.
void GV_Random_Cell(const GV_Board& board, GV_Tape& tape, int& x, int& y);

#endif
