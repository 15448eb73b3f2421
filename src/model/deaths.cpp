#include "model/deaths.h"

#include "model/events.h"
#include "model/model.h"
#include "model/rules.h"

namespace {

bool Any_Snake_Alive(const GV_Model& model) {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    if (model.snakes[p].Get_Alive()) return true;
  }
  return false;
}

// A lone snake comes back as soon as it died; snakes together only once every one's
// death is counted.
bool Deaths_Counted(const GV_Model& model) {
  if (model.Players() == 1) return true;
  for (int p = 0; p < model.Players(); p++) {
    if (model.snakes[p].Get_Current_Direction() != Dir_Counted) return false;
  }
  return true;
}

// Without instant respawn the snakes come back together once every death is counted.
void Respawn_Together(GV_Model& model, GV_Events& events) {
  if (Any_Snake_Alive(model) || !Deaths_Counted(model)) return;
  for (int p = 0; p < model.Players(); p++) {
    if (model.snakes[p].Get_Lives() > 0) GV_Respawn(model, events, p);
  }
  events.Add(Event_Countdown);
}

// The panel shows every player's lives, whoever died.
void Show_Lives(const GV_Model& model, GV_Events& events) {
  for (int p = 0; p < model.Players(); p++) events.Add(Event_Lives_Shown, p, model.snakes[p].Get_Lives());
}

// A computer's snake leaves the board as it is, alive (no life lost) or still shrinking
// from a death of its own (whose life it loses now), and stands as a counted death.
void Take_Off_Computers_Snake(GV_Model& model, GV_Events& events, int player) {
  GV_Snake& computer = model.snakes[player];
  const int first = static_cast<int>(events.cells.size());
  for (int k = 0; k <= computer.Get_Length(); k++) events.Add_Cell(computer.parts[k].x, computer.parts[k].y);
  events.Add(Event_Snake_Erased, player, first, computer.Get_Length() + 1);
  if (!computer.Get_Alive()) {
    GV_Count_Unfinished_Death(model, player);
    Show_Lives(model, events);
  }
  computer.Set_Alive(0);
  computer.Set_Current_Direction(Dir_Counted);
  model.directions[player] = Dir_Counted;
}

// Player 1 is out of the round: the computer's snakes leave the board too, so that all
// stand as counted deaths and come back together.
void End_Round_Against_Computer(GV_Model& model, GV_Events& events) {
  for (int p = 0; p < model.Players(); p++) {
    if (GV_Computers_Snake(model.GrimsyVypra, p)) Take_Off_Computers_Snake(model, events, p);
  }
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
  if (index == GV_Model::Player_One && GV_Against_Computer(model.GrimsyVypra)) {
    End_Round_Against_Computer(model, events);
  }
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
  const GV_Start& start = model.board.starts[player];
  snake.Reset(start.x, start.y, Dir_Right, player + 1);
  snake.Set_Current_Direction(Dir_Right);
  model.directions[player] = Dir_Right;
  model.gates_shut[player] = true;
  model.last_directions[player] = Dir_Right;
  events.Add(Event_Respawned, player);
}
