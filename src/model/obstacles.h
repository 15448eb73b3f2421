#ifndef GV_MODEL_OBSTACLES_H
#define GV_MODEL_OBSTACLES_H

struct GV_Board;
class GV_Tape;

// One deadly block on a cell of the playing area.
class GV_Obstacles {
 public:
  // A block made draws nothing: it stands on the top-left cell corner until it is
  // placed or copied into. Only the program's first blocks draw their places.
  GV_Obstacles() = default;
  // A random cell of the board straight from rand(), off the snakes' start rows.
  void Draw_First_Place(const GV_Board& board);

  void Set_X(int value);
  int Get_X() const;
  void Set_Y(int value);
  int Get_Y() const;
  void Set_Coords(int x, int y);
  // Places the block on the board: formation 0 random (never on the snakes' start rows,
  // drawn from `tape`), 1 fixed.
  void Arange(int formation, int index, GV_Tape& tape, const GV_Board& board);

 private:
  int x = 0;
  int y = 0;
};

// Places the first `count` blocks in `formation`.
void GV_Arrange_Obstacles(GV_Obstacles* blocks, int count, int formation, GV_Tape& tape, const GV_Board& board);

// True when one of the first `count` blocks stands on the cell at (x, y).
bool GV_Block_At(const GV_Obstacles* blocks, int count, int x, int y);
// Moves the cell corner (x, y) off the first `count` blocks: to the next cell of the
// board's playing area in reading order (along the row, then down, from the bottom-right
// corner round to the top-left) that holds none. Draws no random number, so the draws of
// a seeded game stay as they were.
void GV_Step_Off_Blocks(const GV_Obstacles* blocks, int count, int& x, int& y, const GV_Board& board);

#endif
