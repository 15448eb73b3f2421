#ifndef GV_COMPUTER_BOARD_VIEW_H
#define GV_COMPUTER_BOARD_VIEW_H

#include "core/board.h"

class GV_Snake;

// What a player sees of the board at the start of a move, from one snake's seat: the
// cells that kill (border, blocks in play, bodies) and when each body cell is free
// again, its own head, direction and length, and the men in play with their types.
class GV_Board_View {
 public:
  // A cell that never frees: the border or a block.
  static const int Wall = 1 << 20;
  static const int Max_Men = 5;

  struct Man_Seen {
    int cell;
    int type;
  };

  // Looks at the board for player `player` of `snakes` (both snakes, the men and the
  // blocks in play as the settings say).
  void Look(GV_Snake* snakes, int player);

  // Cell index of the column and row; the grid is the whole 40 x 30 window.
  static int Cell(int column, int row) { return row * Grid_Columns + column; }
  static int Column(int cell) { return cell % Grid_Columns; }
  static int Row(int cell) { return cell / Grid_Columns; }
  // The neighbour of `cell` one step in `direction` (codes 0 to 3).
  static int Step(int cell, int direction);

  // The first move after which the head may stand on `cell` and live; 0 when it is free
  // now, Wall for the border and the blocks. `own_growth` lengthens the wait for the
  // cells of the own body, for a snake that grows on its way.
  int Free_After(int cell, int own_growth = 0) const;
  // True when a head that enters `cell` with the next move dies there.
  bool Deadly_Next(int cell) const { return Free_After(cell) > 1; }

  int head = 0;
  int direction = Dir_Right;
  int length = 0;      // index of the tail, as the snake counts it
  int man_growth = 0;  // extra segments a man gives besides his type
  int men_count = 0;
  Man_Seen men[Max_Men] = {};

 private:
  void Clear();
  void Look_At_Snake(GV_Snake& snake, bool own);

  int own_free[Grid_Columns * Grid_Rows] = {};
  int other_free[Grid_Columns * Grid_Rows] = {};
};

#endif
