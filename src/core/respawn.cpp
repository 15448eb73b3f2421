#include "core/respawn.h"

#include "core/board.h"
#include "core/countdown.h"
#include "core/game.h"
#include "core/rules.h"
#include "core/turns.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "platform/screen.h"
#include "playfield/map.h"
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

// Player 1 is out of the round: the computer's snake leaves the board as it is, alive
// (no life lost) or still shrinking from a death of its own (whose life it loses now),
// so that both stand as counted deaths and come back together.
void End_Round_Against_Computer(GV_Snake* one, GV_Snake* computer, Map* map) {
  if (map) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Erase_Snake(*computer, map);
    GV_Screen_Push_Whole();
  }
  if (!computer->Get_Alive()) {
    GV_Count_Unfinished_Death(computer, 1);
    GV_Show_Panel_Lives(one, computer);
  }
  computer->Set_Alive(0);
  computer->Set_Current_Direction(Dir_Counted);
  GV_Record_Direction(1, Dir_Counted);
}

}  // namespace

void GV_Snake_Die(GV_Snake* dead, GV_Snake* one, GV_Snake* two, int index, Map* map) {
  dead->Set_Lives(dead->Get_Lives() - 1);
  GV_Show_Panel_Lives(one, two);
  if (one->Get_Lives() == 0 && (two->Get_Lives() == 0 || GV_Against_Computer())) return;
  if (GrimsyVypra.Get_Respawn() == 1) {
    GV_Snake* snake = index == 0 ? one : two;
    if (snake->Get_Lives() > 0) GV_Respawn(snake, index);
    return;
  }
  dead->Set_Alive(0);
  if (index == 0 && GV_Against_Computer()) End_Round_Against_Computer(one, two, map);
  Respawn_Together(one, two);
}

void GV_Count_Unfinished_Death(GV_Snake* snake, int player) {
  if (snake->Get_Alive() || snake->Get_Current_Direction() == Dir_Counted) return;
  snake->Set_Lives(snake->Get_Lives() - 1);
  if (snake->Get_Length() > 0) snake->Rem_Piece(snake->Get_Length());
  snake->Set_Current_Direction(Dir_Counted);
  GV_Record_Direction(player, Dir_Counted);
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
