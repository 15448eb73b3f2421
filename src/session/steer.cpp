#include "session/steer.h"

#include "computer/board_view.h"
#include "computer/player.h"
#include "model/model.h"
#include "model/snake.h"
#include "model/step.h"
#include "session/game.h"
#include "session/input.h"

#include <ctime>

namespace {

// The seated players, what each last saw of its score (a rise is a meal) and its latest
// look at the board; main thread only, set by GV_Computer_Seat and played by
// GV_Computer_Turns.
GV_Computer_Player Seated[GV_Model::Max_Players];
int Last_Score[GV_Model::Max_Players] = {};
bool Was_Alive[GV_Model::Max_Players] = {};  // each snake at the latest turns, to see a death
GV_Board_View Views[GV_Model::Max_Players];

}  // namespace

void GV_Computer_Seat(int skill, uint32_t seed) {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    Seated[p] = GV_Computer_Player(skill, seed + 7919u * static_cast<uint32_t>(p));
    Last_Score[p] = 0;
    Was_Alive[p] = false;
  }
}

void GV_Computer_Turns(GV_Model& model) {
  GV_Snake* snakes = model.snakes;
  const int players = model.GrimsyVypra.Get_Players() < 2 ? model.GrimsyVypra.Get_Players() : 2;
  bool died[GV_Model::Max_Players] = {};
  for (int p = 0; p < players; p++) {
    died[p] = Was_Alive[p] && !snakes[p].Get_Alive();
    Was_Alive[p] = snakes[p].Get_Alive();
  }
  for (int p = 0; p < players; p++) {
    if (died[0] || died[1]) Seated[p].Saw_Death(died[p]);
    if (!GV_Computer_Steers[p]) continue;
    GV_Snake& snake = snakes[p];
    if (snake.Get_Score() != Last_Score[p]) Seated[p].Fed();
    Last_Score[p] = snake.Get_Score();
    if (!snake.Get_Alive() || model.gates_shut[p]) continue;
    Views[p].Look(model, p);
    GV_Take_Model_Turn(model, p, Seated[p].Decide(Views[p]));
  }
}

void GV_Computer_Take_Menu_Seats() {
  GV_Computer_Steers[0] = false;
  GV_Computer_Steers[1] = GrimsyVypra.Get_Players() == 2 && GrimsyVypra.Get_Opponent() == Opponent_Computer;
  GV_Computer_Seat(GrimsyVypra.Get_Difficulty(), static_cast<uint32_t>(time(nullptr)));
}

const GV_Computer_Player& GV_Computer_Seated(int player) { return Seated[player & 1]; }

const GV_Board_View& GV_Computer_View(int player) { return Views[player & 1]; }
