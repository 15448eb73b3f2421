#include "computer/board_view.h"

#include "model/model.h"
#include "model/man.h"
#include "model/obstacles.h"
#include "model/snake.h"

#include <algorithm>
#include <iterator>

namespace {

int Cell_Of(int x, int y) { return GV_Board_View::Cell(x / Cell_Size, y / Cell_Size); }

bool On_Grid(int x, int y) {
  return x >= 0 && y >= 0 && x < Grid_Columns * Cell_Size && y < Grid_Rows * Cell_Size;
}

// A board without snakes, men or blocks: its walls and everything outside its playing
// area kill (on a wrapped board no step lands outside it: see GV_Board_View::Next).
// Made when the board is first seen, copied at every look.
struct Empty_Board {
  GV_Board board = GV_Open_Field;
  int other_free[Grid_Columns * Grid_Rows];
  explicit Empty_Board(const GV_Board& of) { Make(of); }
  void Make(const GV_Board& of) {
    board = of;
    for (int row = 0; row < Grid_Rows; row++) {
      for (int column = 0; column < Grid_Columns; column++) {
        const bool open = of.Open(column * Cell_Size, row * Cell_Size);
        other_free[GV_Board_View::Cell(column, row)] = open ? 0 : GV_Board_View::Wall;
      }
    }
  }
};

// The empty board of the board seen last, per thread (the match runner plays games on
// several): games of one board make it once.
const Empty_Board& Empty_Of(const GV_Board& board) {
  static thread_local Empty_Board empty(GV_Open_Field);
  if (empty.board != board) empty.Make(board);
  return empty;
}

}  // namespace

void GV_Board_View::Clear(const GV_Board& board) {
  const Empty_Board& empty = Empty_Of(board);
  std::copy(std::begin(empty.other_free), std::end(empty.other_free), other_free);
  std::fill(std::begin(own_free), std::end(own_free), 0);
  std::fill(std::begin(man_here), std::end(man_here), 0);
}

int GV_Board_View::Wrapped(int cell) const {
  int column = Column(cell);
  int row = Row(cell);
  if (column < first_column) column = last_column;
  if (column > last_column) column = first_column;
  if (row < first_row) row = last_row;
  if (row > last_row) row = first_row;
  return Cell(column, row);
}

void GV_Board_View::Fill_Waits(int own_growth, int* __restrict waits) const {
  // Free_After for all cells, written so the compiler does four cells at a time.
  const int* __restrict own = own_free;
  const int* __restrict other = other_free;
  for (int cell = 0; cell < Grid_Columns * Grid_Rows; cell++) {
    const int grown = own[cell] > 0 ? own[cell] - 1 + own_growth : 0;
    waits[cell] = grown > other[cell] ? grown : other[cell];
  }
}

// A body cell kills until the segments behind it have passed: segment k of a snake
// whose tail is segment `length` stays deadly for length - k moves (the tail itself
// never kills, nor do the segments still to come out). A dead snake stands and loses
// a segment every second move.
void GV_Board_View::Look_At_Snake(const GV_Snake& snake, bool own) {
  const int length = snake.Get_Length();
  const int pace = snake.Get_Alive() ? 1 : 2;
  int* free_at = own ? own_free : other_free;
  // The own tail counts too: a meal taken on its cell keeps it there.
  const int last = own ? length : length - 1;
  for (int k = 0; k <= last && k < GV_Snake::Capacity; k++) {
    if (k > 0 && snake.Get_Blank(k)) continue;
    const Snake_Part& part = snake.parts[k];
    if (!On_Grid(part.x, part.y)) continue;
    const int cell = Cell_Of(part.x, part.y);
    const int wait = pace * (length - k) + (own ? 1 : 0);
    if (free_at[cell] < wait) free_at[cell] = wait;
  }
}

void GV_Board_View::Look(const GV_Model& model, int player) {
  const GV_Game& settings = model.GrimsyVypra;
  const GV_Snake* snakes = model.snakes;
  Clear(model.board);
  wrap = model.board.wrap;
  first_column = model.board.left / Cell_Size;
  last_column = model.board.right / Cell_Size;
  first_row = model.board.top / Cell_Size;
  last_row = model.board.bottom / Cell_Size;
  for (int k = 0; k < settings.Get_Obstacles(); k++) {
    const GV_Obstacles& block = model.Ob[k];
    if (On_Grid(block.Get_X(), block.Get_Y())) other_free[Cell_Of(block.Get_X(), block.Get_Y())] = Wall;
  }
  Look_At_Snake(snakes[player], true);
  for (int q = 0; q < model.Players(); q++) {
    if (q != player) Look_At_Snake(snakes[q], false);
  }
  const GV_Snake& own = snakes[player];
  head = On_Grid(own.parts[0].x, own.parts[0].y) ? Cell_Of(own.parts[0].x, own.parts[0].y) : 0;
  direction = own.Get_Current_Direction();
  length = own.Get_Length();
  man_growth = settings.Get_Man_Length() + 1;
  head_to_head = model.Players() > 1;
  men_count = 0;
  for (int m = 0; m < settings.Get_Men() && m < Max_Men; m++) {
    const GV_Man& man = model.HottMen[m];
    // Only a man in the playing area can be reached (a game not yet set up has its men on
    // the border's corner), and a blind alley is measured from inside it.
    if (!On_Grid(man.Get_X(), man.Get_Y()) || !model.board.Inside(man.Get_X(), man.Get_Y())) continue;
    const int cell = Cell_Of(man.Get_X(), man.Get_Y());
    // A man at the end of a blind alley too short for the body is left alone: going in
    // for him is death, and waiting at its mouth for ever is circling.
    const bool walled_in = Dead_End_Cells(cell, length + 1) <= length;
    men[men_count++] = {cell, man.Get_Type(), walled_in};
    if (!walled_in) man_here[cell] = 1;
  }
}

int GV_Board_View::Dead_End_Cells(int cell, int cap) const {
  int previous = -1;
  for (int cells = 1; cells < cap; cells++) {
    int open = 0;
    int next = -1;
    for (int d = 0; d < 4; d++) {
      const int neighbour = Next(cell, d);
      if (neighbour == previous || other_free[neighbour] == Wall) continue;
      open++;
      next = neighbour;
    }
    if (open != 1) return open == 0 ? cells : cap;
    previous = cell;
    cell = next;
  }
  return cap;
}
