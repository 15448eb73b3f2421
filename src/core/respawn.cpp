#include "core/respawn.h"

#include "core/board.h"
#include "core/countdown.h"
#include "core/game.h"
#include "core/turns.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "platform/screen.h"
#include "snake/snake.h"

namespace {

// Without instant respawn the snakes come back together once every death is counted.
void Respawn_Together(GV_Snake* one, GV_Snake* two) {
  const bool two_players = GrimsyVypra.Get_Players() == 2;
  if (one->Get_Alive() || two->Get_Alive()) return;
  if (two_players && (one->Get_Current_Direction() != Dir_Counted || two->Get_Current_Direction() != Dir_Counted)) {
    return;
  }
  if (one->Get_Lives() > 0) GV_Respawn(one, 0);
  if (two_players && two->Get_Lives() > 0) GV_Respawn(two, 1);
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    // The start rows, where the snakes are drawn again at the next frame.
    for (int p = 0; p < 2; p++) GV_Screen_Push_Area(2 * Cell_Size, Start_Y[p], 6 * Cell_Size, Cell_Size);
  }
  GV_Level_Reset(one, two);
}

}  // namespace

void GV_Snake_Die(GV_Snake* dead, GV_Snake* one, GV_Snake* two, int index, Map*) {
  dead->Set_Lives(dead->Get_Lives() - 1);
  GV_Show_Panel_Lives(one, two);
  if (one->Get_Lives() == 0 && two->Get_Lives() == 0) return;
  if (GrimsyVypra.Get_Respawn() == 1) {
    GV_Snake* snake = index == 0 ? one : two;
    if (snake->Get_Lives() > 0) GV_Respawn(snake, index);
    return;
  }
  dead->Set_Alive(0);
  Respawn_Together(one, two);
}

void GV_Respawn(GV_Snake* snake, int player) {
  snake->Set_Alive(1);
  snake->Set_Blink(Blink_Ticks);
  snake->Reset(Start_X, Start_Y[player], 1, player + 1);
  snake->Set_Current_Direction(Dir_Right);
  // The gate stays shut until the first move after the countdown, as at a game's start:
  // a key pressed during the countdown is not taken as a turn.
  GV_Record_Direction(player, Dir_Right, true);
  Last_Directions[player] = Dir_Right;
}
