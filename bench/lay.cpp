/*
 * Builds a serpentine list of 950 cells, then copies a stretch of it backwards from the head into
 * a snake's segments.
 */
#include "lay.h"

#include "model/board.h"
#include "model/snake.h"

std::vector<Cell> GV_Winding_Path(bool upward) {
  std::vector<Cell> path;
  for (int n = 0; n < 25; n++) {
    const int row = upward ? 25 - n : 1 + n;
    for (int i = 0; i < 38; i++) {
      const int column = n % 2 == 0 ? 1 + i : 38 - i;
      path.push_back({column * 20, row * 20});
    }
  }
  return path;
}

int GV_Direction_Between(Cell from, Cell to) {
  if (to.x > from.x) return Dir_Right;
  if (to.x < from.x) return Dir_Left;
  // Equal cells also give Dir_Up.
  return to.y > from.y ? Dir_Down : Dir_Up;
}

// Reads path[head - length] through path[head + 1], so head must be at least length and not the
// path's last index.
int GV_Lay_Snake(GV_Snake& snake, const std::vector<Cell>& path, int head, int length, int player) {
  snake.Reset(path[head].x, path[head].y, 1, player);
  snake.Add_Piece(length - 5);
  for (int k = 0; k <= length; k++) {
    snake.parts[k].x = path[head - k].x;
    snake.parts[k].y = path[head - k].y;
    snake.parts[k].sprite = Body_LR;
  }
  snake.Set_Alive(1);
  snake.Set_Lives(3);
  snake.Set_Blink(0);
  return GV_Direction_Between(path[head], path[head + 1]);
}
