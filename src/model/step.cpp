#include "model/step.h"

#include "model/deaths.h"
#include "model/events.h"
#include "model/model.h"
#include "model/rules.h"

namespace {

const int Last_Level = 3;
const int Max_Lives = 9;
const int Max_Difficulty = 9;

// Each snake takes the direction recorded for this move, then the players may choose
// the next one.
void Apply_Directions(GV_Model& model) {
  for (int p = 0; p < GV_Model::Max_Players; p++) model.snakes[p].Set_Current_Direction(model.directions[p]);
  GV_Open_Gates(model);
}

// Last move's bubbles are gone.
void Clear_Bubbles(GV_Model& model) {
  for (int m = 0; m < model.GrimsyVypra.Get_Men(); m++) {
    if (model.HottMen[m].Get_Ouch() == 1) model.HottMen[m].Set_Ouch(0, 0, 0);
  }
}

void Move_Snakes(GV_Model& model) {
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    GV_Snake& snake = model.snakes[p];
    if (!snake.Get_Alive()) continue;
    snake.Move(snake.Get_Current_Direction());
    model.board.Wrap(snake.parts[0].x, snake.parts[0].y);
  }
}

// The pieces each playing snake shows in the frame about to be drawn; a dead snake is
// still shown, so that it shrinks in sight.
void Choose_Frame_Pieces(GV_Model& model) {
  for (int p = 0; p < model.Players(); p++) {
    GV_Snake& snake = model.snakes[p];
    snake.Choose_Pieces(snake.Get_Current_Direction(), model.last_directions[p]);
  }
}

// A dead snake loses its tail every second move down to its head, then gets the codes
// 99 (shrunk) and 98 (death counted) one move apart.
void Shrink_Dying(GV_Model& model, GV_Events& events) {
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    GV_Snake& snake = model.snakes[p];
    if (!snake.Get_Alive() && snake.Get_Length() == 1) {
      snake.Rem_Piece(1);
      model.directions[p] = Dir_Shrunk;
      snake.Set_Current_Direction(Dir_Shrunk);
    } else if (snake.Get_Current_Direction() == Dir_Shrunk) {
      snake.Set_Current_Direction(Dir_Counted);
      model.directions[p] = Dir_Counted;
      GV_Snake_Die(model, events, p);
    }
    const int active = model.GrimsyVypra.Get_Active();
    if (!snake.Get_Alive() && snake.Get_Length() > 1 && active % 2 == 0 && active >= 2) snake.Rem_Piece(1);
  }
}

void Blink(GV_Model& model) {
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    GV_Snake& snake = model.snakes[p];
    if (snake.Get_Blink() > 0) {
      snake.Set_Blink(snake.Get_Blink() - 1);
      snake.Switch_Alpha();
    }
  }
}

// After the third theme play returns to the first, one difficulty harder, and a lone
// player earns a life.
void Advance_Level(GV_Model& model) {
  GV_Game& settings = model.GrimsyVypra;
  settings.Set_Level_Points(settings.Get_Level_Points() - Level_Points_Needed);
  settings.Set_Level(settings.Get_Level() + 1);
  if (settings.Get_Level() != Last_Level + 1) return;
  settings.Set_Level(1);
  GV_Snake& one = model.Player_One_Snake();
  if (settings.Get_Players() == 1 && one.Get_Lives() <= Max_Lives - 1) one.Set_Lives(one.Get_Lives() + 1);
  if (settings.Get_Difficulty() <= Max_Difficulty - 1) settings.Set_Difficulty(settings.Get_Difficulty() + 1);
}

// The formation steps at each level change; formation 1 wraps back to 0, so the
// random formation stays in play.
void Advance_Formation(GV_Game& settings) {
  int formation = settings.Get_Obstacle_Formation() + 1;
  if (formation == 1) formation = 0;
  settings.Set_Obstacle_Formation(formation);
}

void Arrange_Blocks(GV_Model& model) {
  const GV_Game& settings = model.GrimsyVypra;
  GV_Arrange_Obstacles(model.Ob, settings.Get_Obstacles(), settings.Get_Obstacle_Formation(), model.tape, model.board);
  GV_Men_Off_Blocks(model);
}

}  // namespace

void GV_Setup_Game(GV_Model& model) {
  GV_Game& settings = model.GrimsyVypra;
  model.tape.Rewind();
  model.level_change_due = false;
  Arrange_Blocks(model);
  for (int p = 0; p < settings.Get_Players(); p++) {
    GV_Snake& snake = model.snakes[p];
    snake.Set_Score(0);
    snake.Set_Lives(3);
    snake.Set_Alive(1);
    snake.Set_Blink(Blink_Ticks);
  }
  if (settings.Get_Mode() == Mode_Longest) {
    for (int m = 0; m < settings.Get_Men(); m++) model.HottMen[m].Set_Type(0);
    model.Player_One_Snake().Set_Lives(1);
  }
  for (int p = 0; p < settings.Get_Players(); p++) {
    const GV_Start& start = model.board.starts[p];
    model.snakes[p].Reset(start.x, start.y, Dir_Right, p + 1);
  }
  Choose_Frame_Pieces(model);
}

void GV_Open_Gates(GV_Model& model) {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    if (model.snakes[p].Get_Alive()) model.gates_shut[p] = false;
  }
}

bool GV_Turn_Allowed(bool gate_shut, int direction, int code) {
  return !gate_shut && code != direction && code != GV_Opposite(direction);
}

bool GV_Take_Model_Turn(GV_Model& model, int player, int code) {
  if (!GV_Turn_Allowed(model.gates_shut[player], model.directions[player], code)) return false;
  model.gates_shut[player] = true;
  model.directions[player] = code;
  return true;
}

int GV_Held_Turn(int direction, unsigned held) {
  for (int k = 0; k < 4; k++) {
    const int code = Held_Key_Directions[k];
    if ((held & (1u << k)) && GV_Turn_Allowed(false, direction, code)) return code;
  }
  return -1;
}

unsigned GV_Second_Turn_Keys(int direction, unsigned this_move, unsigned pressed) {
  const int taken = GV_Held_Turn(direction, this_move);
  if (taken < 0) return 0;
  const int second = GV_Held_Turn(taken, pressed);
  for (int k = 0; k < 4; k++) {
    if (second >= 0 && Held_Key_Directions[k] == second) return 1u << k;
  }
  return 0;
}

bool GV_Take_Held_Model_Turn(GV_Model& model, int player, unsigned held) {
  const int code = GV_Held_Turn(model.directions[player], held);
  return code >= 0 && GV_Take_Model_Turn(model, player, code);
}

void GV_Step(GV_Model& model, GV_Events& events) {
  GV_Begin_Move(model, events);
  if (model.level_change_due) {
    GV_Change_Level(model, events);
    GV_Begin_Level(model, events);
  }
  GV_End_Move(model, events);
}

void GV_Begin_Move(GV_Model& model, GV_Events& events) {
  GV_Game& settings = model.GrimsyVypra;
  Apply_Directions(model);
  Clear_Bubbles(model);
  Move_Snakes(model);
  GV_Eat_Pass(model, events);
  GV_Step_Men(model);
  settings.Set_Active(settings.Get_Active() + 1);
  GV_Eat_Pass(model, events);
  GV_Body_Test(model, events);
  GV_Obstacle_Test(model, events);
  GV_Border_Test(model, events);
  if (!GV_Level_Complete(settings)) return;
  // The level-complete picture shows the board as the rules left it.
  Choose_Frame_Pieces(model);
  model.level_change_due = true;
  events.Add(Event_Music_Fade);
  events.Add(Event_Sound, 2);
  events.Add(Event_Level_Complete);
}

void GV_Change_Level(GV_Model& model, GV_Events&) {
  // A snake still shrinking when the level ends has died all the same: its life is taken
  // before the next level shows the lives, and its remains go with the old level.
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) GV_Count_Unfinished_Death(model, p);
  Advance_Level(model);
  Advance_Formation(model.GrimsyVypra);
  Arrange_Blocks(model);
  model.level_change_due = false;
}

void GV_Begin_Level(GV_Model& model, GV_Events& events) {
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    if (model.snakes[p].Get_Lives() > 0) GV_Respawn(model, events, p);
  }
  Choose_Frame_Pieces(model);
}

void GV_End_Move(GV_Model& model, GV_Events& events) {
  Shrink_Dying(model, events);
  Blink(model);
  Choose_Frame_Pieces(model);
  for (int p = 0; p < model.GrimsyVypra.Get_Players(); p++) {
    if (model.snakes[p].Get_Alive()) model.last_directions[p] = model.snakes[p].Get_Current_Direction();
  }
  if (model.GrimsyVypra.Get_Win() == 1) {
    events.Add(Event_Win);
    return;
  }
  if (GV_Game_Over(model)) {
    events.Add(Event_Music_Fade);
    events.Add(Event_Sound, 3);
    events.Add(Event_Game_Over);
  }
}
