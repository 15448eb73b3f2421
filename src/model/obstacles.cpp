#include "model/obstacles.h"

#include "model/board.h"
#include "model/tape.h"

namespace {

// The fixed formation: a symmetric layout whose first 5, 7, ... 19 blocks suit the
// block counts of difficulties 1 to 8. None lies on a snake's start row.
struct Block_Place {
  int x;
  int y;
};
const Block_Place Fixed_Formation[] = {
    {220, 260}, {560, 260}, {380, 140}, {380, 380}, {380, 260}, {20, 20},   {760, 20},
    {20, 500},  {760, 500}, {300, 200}, {460, 320}, {300, 320}, {460, 200}, {120, 380},
    {660, 140}, {120, 140}, {660, 380}, {40, 260},  {740, 260},
};
const int Fixed_Formation_Blocks = sizeof Fixed_Formation / sizeof Fixed_Formation[0];

}  // namespace

void GV_Obstacles::Draw_First_Place(const GV_Board& board) {
  GV_Tape draws;
  Arange(0, 0, draws, board);
}

void GV_Obstacles::Set_X(int value) { x = value; }
int GV_Obstacles::Get_X() const { return x; }
void GV_Obstacles::Set_Y(int value) { y = value; }
int GV_Obstacles::Get_Y() const { return y; }
void GV_Obstacles::Set_Coords(int x_pos, int y_pos) {
  x = x_pos;
  y = y_pos;
}

void GV_Obstacles::Arange(int formation, int index, GV_Tape& tape, const GV_Board& board) {
  if (formation == 0) {
    GV_Random_Cell(board, tape, x, y);
    if (board.On_Start_Row(y)) y = 300;
  } else if (formation == 1 && index >= 0 && index < Fixed_Formation_Blocks) {
    Set_Coords(Fixed_Formation[index].x, Fixed_Formation[index].y);
  }
  // Blocks stand only on open cells; a wall took the place.
  board.Step_Off_Walls(x, y);
}

void GV_Arrange_Obstacles(GV_Obstacles* blocks, int count, int formation, GV_Tape& tape, const GV_Board& board) {
  for (int k = 0; k < count; k++) blocks[k].Arange(formation, k, tape, board);
}

bool GV_Block_At(const GV_Obstacles* blocks, int count, int x, int y) {
  for (int k = 0; k < count; k++) {
    if (blocks[k].Get_X() == x && blocks[k].Get_Y() == y) return true;
  }
  return false;
}

void GV_Step_Off_Blocks(const GV_Obstacles* blocks, int count, int& x, int& y, const GV_Board& board) {
  // At most 22 blocks stand among the open cells of a board (a board's file with too few
  // for them is refused): a free cell is always found.
  const int cells = board.Columns() * board.Rows();
  for (int tries = 0; tries < cells && (GV_Block_At(blocks, count, x, y) || board.Wall_At(x, y)); tries++) {
    x += Cell_Size;
    if (x <= board.right) continue;
    x = board.left;
    y = y >= board.bottom ? board.top : y + Cell_Size;
  }
}
