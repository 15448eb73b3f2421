#include "model/rules.h"

#include "model/events.h"
#include "model/model.h"

namespace {

const int Winning_Score = 1337;
// At and beyond this x the bubble would leave the playing area, so none is shown.
const int Bubble_Limit_X = 740;
// Men step once in this many moves.
const int Men_Cycle = 8;

void Kill(GV_Model& model, GV_Events& events, int player) {
  events.Add(Event_Sound, 0);
  model.snakes[player].Set_Alive(0);
  model.gates_shut[player] = true;
}

bool Head_On(const GV_Snake& snake, int x, int y) { return snake.parts[0].y == y && snake.parts[0].x == x; }

// The eaten man reappears on a random cell of the playing area, x drawn first; a block
// or a wall drawn there wins and he takes the next free cell.
void Replace_Man(GV_Model& model, GV_Man& man) {
  int x = 0;
  int y = 0;
  GV_Random_Cell(model.board, model.tape, x, y);
  man.Set_X(x);
  man.Set_Y(y);
  man.Step_Off_Blocks(model.Blocks(), model.GrimsyVypra.Get_Obstacles(), model.board);
}

void Eat(GV_Model& model, GV_Events& events, int player, int eaten) {
  GV_Game& settings = model.GrimsyVypra;
  GV_Snake& snake = model.snakes[player];
  GV_Man& man = model.HottMen[eaten];
  const int head_x = snake.parts[0].x;
  const int head_y = snake.parts[0].y;
  const int type = man.Get_Type();
  events.Add(Event_Sound, 1);
  Replace_Man(model, man);
  if (head_x < Bubble_Limit_X) {
    events.Add(Event_Bubble, eaten, head_x + 20, head_y - 20);
    man.Set_Ouch(1, head_x + 20, head_y - 20);
  }
  snake.Add_Piece(type + settings.Get_Man_Length() + 1);
  snake.Set_Score(snake.Get_Score() + type + 1);
  snake.Set_Full(1);
  settings.Set_Level_Points(settings.Get_Level_Points() + type + 1);
  man.Set_Type(model.tape.Draw(4));
  if (settings.Get_Mode() == Mode_Longest) man.Set_Type(0);
  // Only player 1 can win, whoever ate the man.
  GV_Snake& one = model.Player_One_Snake();
  if (one.Get_Score() > Winning_Score - 1) {
    one.Set_Score(Winning_Score);
    settings.Set_Win(1);
  }
}

// Does the head of `hunter` lie on one of `body`'s grown segments, head and tail excluded?
int Body_Hits(const GV_Snake& hunter, const GV_Snake& body) {
  int hits = 0;
  for (int k = 1; k < body.Get_Length(); k++) {
    if (Head_On(hunter, body.parts[k].x, body.parts[k].y) && !body.Get_Blank(k)) hits++;
  }
  return hits;
}

// The hits of `hunter`'s head on the bodies of every other snake in play, living or dying.
int Other_Body_Hits(const GV_Model& model, int hunter) {
  int hits = 0;
  for (int q = 0; q < model.Players(); q++) {
    if (q != hunter) hits += Body_Hits(model.snakes[hunter], model.snakes[q]);
  }
  return hits;
}

// The men step the way the first living snake in seat order last went; -1 with none alive.
int Men_Reference(const GV_Model& model) {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    if (model.snakes[p].Get_Alive()) return model.last_directions[p];
  }
  return -1;
}

}  // namespace

void GV_Eat_Pass(GV_Model& model, GV_Events& events) {
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    if (!model.snakes[p].Get_Alive()) continue;
    for (int m = 0; m < model.GrimsyVypra.Get_Men(); m++) {
      if (Head_On(model.snakes[p], model.HottMen[m].Get_X(), model.HottMen[m].Get_Y())) Eat(model, events, p, m);
    }
  }
}

void GV_Step_Men(GV_Model& model) {
  GV_Game& settings = model.GrimsyVypra;
  if (settings.Get_Active() != Men_Cycle) return;
  settings.Set_Active(0);
  const int reference = Men_Reference(model);
  if (reference < 0) return;
  for (int m = 0; m < settings.Get_Men(); m++) {
    model.HottMen[m].Move(reference, model.tape, model.Blocks(), settings.Get_Obstacles(), model.board);
  }
}

void GV_Body_Test(GV_Model& model, GV_Events& events) {
  const int players = model.GrimsyVypra.Get_Players();
  for (int p = 0; p < players; p++) {
    const GV_Snake& snake = model.snakes[p];
    if (!snake.Get_Alive() || snake.Get_Blink() != 0) continue;
    // Each hit is a death sound; the loops run to their end even after a hit.
    const int hits = Body_Hits(snake, snake) + Other_Body_Hits(model, p);
    for (int h = 0; h < hits; h++) Kill(model, events, p);
  }
}

void GV_Obstacle_Test(GV_Model& model, GV_Events& events) {
  const int blocks = model.GrimsyVypra.Get_Obstacles();
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    const GV_Snake& snake = model.snakes[p];
    for (int k = 0; k < blocks; k++) {
      if (!snake.Get_Alive() || snake.Get_Blink() != 0) break;
      if (Head_On(snake, model.Ob[k].Get_X(), model.Ob[k].Get_Y())) Kill(model, events, p);
    }
  }
}

void GV_Border_Test(GV_Model& model, GV_Events& events) {
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    if (!model.snakes[p].Get_Alive()) continue;
    const int x = model.snakes[p].parts[0].x;
    const int y = model.snakes[p].parts[0].y;
    // A wall kills as the border does.
    if (!model.board.Open(x, y)) Kill(model, events, p);
  }
}

bool GV_Level_Complete(const GV_Game& settings) {
  return settings.Get_Level_Points() > Level_Points_Needed - 1 && settings.Get_Win() == 0 &&
         settings.Get_Mode() != Mode_Longest;
}

bool GV_Against_Computer(const GV_Game& settings) {
  return settings.Get_Players() == 2 && settings.Get_Opponent() == Opponent_Computer;
}

bool GV_Computers_Snake(const GV_Game& settings, int player) {
  return player != GV_Model::Player_One && GV_Against_Computer(settings);
}

bool GV_Game_Over(const GV_Model& model) {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    if (model.snakes[p].Get_Lives() != 0 && !GV_Computers_Snake(model.GrimsyVypra, p)) return false;
  }
  return true;
}

void GV_Men_Off_Blocks(GV_Model& model) {
  for (int m = 0; m < model.GrimsyVypra.Get_Men(); m++) {
    model.HottMen[m].Step_Off_Blocks(model.Blocks(), model.GrimsyVypra.Get_Obstacles(), model.board);
  }
}
