#include "core/board.h"

#include <cstdlib>

void GV_Random_Cell(int& x, int& y) {
  x = Area_Left + Cell_Size * (rand() % Area_Columns);
  y = Area_Top + Cell_Size * (rand() % Area_Rows);
}
