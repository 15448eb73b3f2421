// The program-wide objects whose construction order matters. The model holds the
// settings record first, then the men, then the obstacles: the men and obstacles draw
// their first places from rand() in this order before the generator is seeded, and no
// other object built at start-up draws any.
#include "session/game.h"

namespace {

GV_Model With_First_Places() {
  GV_Model model;
  model.Draw_First_Places();
  return model;
}

}  // namespace

GV_Model GV_Program_Model = With_First_Places();
GV_Game& GrimsyVypra = GV_Program_Model.GrimsyVypra;
GV_Man (&HottMen)[5] = GV_Program_Model.HottMen;
GV_Obstacles (&Ob)[22] = GV_Program_Model.Ob;
int (&Last_Directions)[GV_Model::Max_Players] = GV_Program_Model.last_directions;

GV_Program_State GV_Program;

// Written by both threads; the loop and the input thread run while it is 1.
std::atomic<bool> Game{true};
bool Move_Now = false;
