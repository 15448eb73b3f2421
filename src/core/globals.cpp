// The program-wide objects whose construction order matters: the settings record
// first, then the men, then the obstacles. The men and obstacles draw their first
// places from rand() in this order before the generator is seeded.
#include "core/game.h"
#include "playfield/man.h"
#include "playfield/obstacles.h"

GV_Game GrimsyVypra;
GV_Man HottMen[5];
GV_Obstacles Ob[22];
