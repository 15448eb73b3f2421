#include "model/man.h"

#include "model/board.h"
#include "model/obstacles.h"
#include "model/tape.h"

void GV_Man::Draw_First_Place(const GV_Board& board) {
  GV_Tape draws;
  GV_Random_Cell(board, draws, x, y);
  size = Cell_Size;
  type = draws.Draw(4);
}

void GV_Man::Set_X(int value) { x = value; }
int GV_Man::Get_X() const { return x; }
void GV_Man::Set_Y(int value) { y = value; }
int GV_Man::Get_Y() const { return y; }
void GV_Man::Set_Size(int value) { size = value; }
int GV_Man::Get_Size() const { return size; }
void GV_Man::Set_Type(int value) { type = value; }
int GV_Man::Get_Type() const { return type; }

void GV_Man::Move(int direction, GV_Tape& tape, const GV_Obstacles* blocks, int count, const GV_Board& board) {
  if (type == 2) direction = tape.Draw(4);  // one draw per move, even when blocked
  if (type != 1 && type != 2 && type != 3) return;
  // Followers and wanderers step the given way; fleers step against the reference
  // snake's direction.
  int step = direction;
  if (type == 3) {
    switch (direction) {
      case Dir_Up: step = Dir_Down; break;
      case Dir_Down: step = Dir_Up; break;
      case Dir_Left: step = Dir_Right; break;
      case Dir_Right: step = Dir_Left; break;
      default: return;
    }
  }
  // He may not step past the playing area: the cell corners he stands on at its top and
  // left edge, and the far edges of its last row and column.
  const int top_edge = board.top;
  const int bottom_edge = board.bottom + Cell_Size;
  const int left_edge = board.left;
  const int right_edge = board.right + Cell_Size;
  int next_x = x;
  int next_y = y;
  if (step == Dir_Up && y != top_edge)
    next_y -= size;
  else if (step == Dir_Down && y + size != bottom_edge)
    next_y += size;
  else if (step == Dir_Left && x != left_edge)
    next_x -= size;
  else if (step == Dir_Right && x + size != right_edge)
    next_x += size;
  // A block or a wall stops a man as the border does: on it he could be neither reached
  // nor eaten safely.
  if (GV_Block_At(blocks, count, next_x, next_y) || board.Wall_At(next_x, next_y)) return;
  x = next_x;
  y = next_y;
}

void GV_Man::Step_Off_Blocks(const GV_Obstacles* blocks, int count, const GV_Board& board) {
  GV_Step_Off_Blocks(blocks, count, x, y, board);
}

void GV_Man::Set_Ouch(int ouch, int x_pos, int y_pos) {
  ouch_shown = ouch;
  ouch_x = x_pos;
  ouch_y = y_pos;
}
int GV_Man::Get_Ouch() const { return ouch_shown; }
int GV_Man::Get_OuchX() const { return ouch_x; }
int GV_Man::Get_OuchY() const { return ouch_y; }
