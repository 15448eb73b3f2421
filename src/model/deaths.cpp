#include "model/deaths.h"

#include "model/events.h"
#include "model/model.h"
#include "model/rules.h"

namespace {

// Without instant respawn the snakes come back together once every death is counted.
void Respawn_Together(GV_Model& model, GV_Events& events) {
  const GV_Snake& one = model.snakes[0];
  const GV_Snake& two = model.snakes[1];
  const bool two_players = model.GrimsyVypra.Get_Players() == 2;
  if (one.Get_Alive() || two.Get_Alive()) return;
  if (two_players && (one.Get_Current_Direction() != Dir_Counted || two.Get_Current_Direction() != Dir_Counted)) {
    return;
  }
  if (one.Get_Lives() > 0) GV_Respawn(model, events, 0);
  if (two_players && two.Get_Lives() > 0) GV_Respawn(model, events, 1);
  events.Add(Event_Countdown);
}

void Show_Lives(const GV_Model& model, GV_Events& events) {
  events.Add(Event_Lives_Shown, model.snakes[0].Get_Lives(), model.snakes[1].Get_Lives());
}

// Player 1 is out of the round: the computer's snake leaves the board as it is, alive
// (no life lost) or still shrinking from a death of its own (whose life it loses now),
// so that both stand as counted deaths and come back together.
void End_Round_Against_Computer(GV_Model& model, GV_Events& events) {
  GV_Snake& computer = model.snakes[1];
  const int first = static_cast<int>(events.cells.size());
  for (int k = 0; k <= computer.Get_Length(); k++) events.Add_Cell(computer.parts[k].x, computer.parts[k].y);
  events.Add(Event_Snake_Erased, 1, first, computer.Get_Length() + 1);
  if (!computer.Get_Alive()) {
    GV_Count_Unfinished_Death(model, 1);
    Show_Lives(model, events);
  }
  computer.Set_Alive(0);
  computer.Set_Current_Direction(Dir_Counted);
  model.directions[1] = Dir_Counted;
}

}  // namespace

void GV_Snake_Die(GV_Model& model, GV_Events& events, int index) {
  GV_Snake& dead = model.snakes[index];
  dead.Set_Lives(dead.Get_Lives() - 1);
  Show_Lives(model, events);
  if (GV_Game_Over(model)) return;
  if (model.GrimsyVypra.Get_Respawn() == 1) {
    if (dead.Get_Lives() > 0) GV_Respawn(model, events, index);
    return;
  }
  dead.Set_Alive(0);
  if (index == 0 && GV_Against_Computer(model.GrimsyVypra)) End_Round_Against_Computer(model, events);
  Respawn_Together(model, events);
}

void GV_Count_Unfinished_Death(GV_Model& model, int player) {
  GV_Snake& snake = model.snakes[player];
  if (snake.Get_Alive() || snake.Get_Current_Direction() == Dir_Counted) return;
  snake.Set_Lives(snake.Get_Lives() - 1);
  if (snake.Get_Length() > 0) snake.Rem_Piece(snake.Get_Length());
  snake.Set_Current_Direction(Dir_Counted);
  model.directions[player] = Dir_Counted;
}

void GV_Respawn(GV_Model& model, GV_Events& events, int player) {
  GV_Snake& snake = model.snakes[player];
  snake.Set_Alive(1);
  snake.Set_Blink(Blink_Ticks);
  snake.Reset(Start_X, Start_Y[player], 1, player + 1);
  snake.Set_Current_Direction(Dir_Right);
  model.directions[player] = Dir_Right;
  model.gates_shut[player] = true;
  model.last_directions[player] = Dir_Right;
  events.Add(Event_Respawned, player);
}
