#ifndef GV_MODEL_BOARD_H
#define GV_MODEL_BOARD_H

// The board every rule plays on: its cells, the playing area inside the border, where
// the snakes start, and the direction codes. Leaf header: it depends on nothing.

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

// Where a snake's head starts (and comes back): it lies in a row to the left of its head
// and heads right.
struct GV_Start {
  int x;
  int y;
};

// The most snakes a board seats.
const int Board_Most_Snakes = 2;

// A board to play on, as one value a game is given: its playing area (the cell corners
// a head may stand on, inside its border) and where each snake starts.
struct GV_Board {
  int left;
  int top;
  int right;
  int bottom;
  GV_Start starts[Board_Most_Snakes];

  int Columns() const { return (right - left) / Cell_Size + 1; }
  int Rows() const { return (bottom - top) / Cell_Size + 1; }
  // A cell corner of the playing area: a head anywhere else has hit the border.
  bool Inside(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  // The row of a snake's start, where a block would kill it on spawn.
  bool On_Start_Row(int y) const;
  bool operator==(const GV_Board& other) const;
  bool operator!=(const GV_Board& other) const { return !(*this == other); }
};

// The open field inside the one-cell border, player 1 starting on its upper row and
// player 2 on its lower: the board of every game so far.
constexpr GV_Board GV_Open_Field = {
    Area_Left, Area_Top, Area_Right, Area_Bottom, {{140, 100}, {140, 400}}};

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
