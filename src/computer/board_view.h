#ifndef GV_COMPUTER_BOARD_VIEW_H
#define GV_COMPUTER_BOARD_VIEW_H

#include "model/board.h"

class GV_Model;
class GV_Snake;

// What a player sees of the board at the start of a move, from one snake's seat: the
// cells that kill (border, blocks in play, bodies) and when each body cell is free
// again, its own head, direction and length, and the men in play with their types.
class GV_Board_View {
 public:
  // A cell that never frees: the border or a block.
  static const int Wall = 1 << 20;
  static const int Max_Men = 5;
  // What a step in each direction code (up, right, left, down) adds to a cell index.
  static constexpr int Step_Offsets[4] = {-Grid_Columns, 1, -1, Grid_Columns};

  struct Man_Seen {
    int cell;
    int type;
    bool walled_in;  // in a dead end of border and blocks shorter than the snake
  };

  // Looks at the board for player `player` of `snakes` (both snakes, the men and the
  // blocks in play as the settings say).
  void Look(const GV_Model& model, int player);

  // Cell index of the column and row; the grid is the whole 40 x 30 window.
  static int Cell(int column, int row) { return row * Grid_Columns + column; }
  static int Column(int cell) { return cell % Grid_Columns; }
  static int Row(int cell) { return cell / Grid_Columns; }
  // The neighbour of `cell` one step in `direction` (codes 0 to 3).
  static int Step(int cell, int direction) { return cell + Step_Offsets[direction & 3]; }
  // The cell a head one step from `cell` in `direction` stands on: on a wrapped board a
  // step off one side of the playing area comes back on the other, as the head does.
  int Next(int cell, int direction) const {
    const int next = Step(cell, direction);
    return wrap ? Wrapped(next) : next;
  }

  // The first move after which the head may stand on `cell` (an index on the grid, the
  // head or a neighbour of a cell in the playing area) and live; 0 when it is free
  // now, Wall for the border and the blocks. `own_growth` lengthens the wait for the
  // cells of the own body, for a snake that grows on its way.
  int Free_After(int cell, int own_growth = 0) const {
    const int own = own_free[cell] > 0 ? own_free[cell] - 1 + own_growth : 0;
    return own > other_free[cell] ? own : other_free[cell];
  }
  // Free_After(cell, own_growth) for every cell of the grid, into `waits`.
  void Fill_Waits(int own_growth, int* waits) const;
  // True when `cell` is a cell of the own body (its tail end frees first).
  bool Own_Body(int cell) const { return own_free[cell] > 0; }
  // True when a man in play worth going for stands on `cell`.
  bool Man_At(int cell) const { return man_here[cell] != 0; }
  // True when a head that enters `cell` with the next move dies there.
  bool Deadly_Next(int cell) const { return Free_After(cell) > 1; }

  int head = 0;
  int direction = Dir_Right;
  int length = 0;             // index of the tail, as the snake counts it
  int man_growth = 0;         // extra segments a man gives besides his type
  bool head_to_head = false;  // two snakes in the game
  int men_count = 0;
  Man_Seen men[Max_Men] = {};
  // The board's edges wrap: the cells just past the playing area are seen on its other
  // side (first and last column and row of the playing area, on the grid).
  bool wrap = false;
  int first_column = 1, last_column = Area_Columns, first_row = 1, last_row = Area_Rows;

 private:
  // Forgets the last look: only what lies outside the board's playing area kills.
  void Clear(const GV_Board& board);
  // The cells of the dead end of border and blocks that `cell` lies in, counted up to
  // `cap`; `cap` when it is no dead end.
  int Dead_End_Cells(int cell, int cap) const;
  void Look_At_Snake(const GV_Snake& snake, bool own);
  // A cell just past the playing area, put on its other side; any other stays.
  int Wrapped(int cell) const;

  // For the cells of the own body, one more than the moves until the cell is free (the
  // tail's cell: 1, free at once unless the body grows); 0 elsewhere.
  int own_free[Grid_Columns * Grid_Rows] = {};
  int other_free[Grid_Columns * Grid_Rows] = {};
  unsigned char man_here[Grid_Columns * Grid_Rows] = {};
};

#endif
