#ifndef GV_CORE_RESPAWN_H
#define GV_CORE_RESPAWN_H

#include <SDL.h>

class GV_Snake;
class Map;

// The countdown pictures of the current theme: "ready", and the numbers 1, 2, 3 in
// entries 0, 1, 2. Set by GV_Level_Reset on the main thread.
extern SDL_Surface* ready;
extern SDL_Surface* largenum[3];

// Counts the death of `dead` (player `index`): takes a life, shows the lives, and
// brings snakes back by the mode's respawn rule. `map` is not used.
void GV_Snake_Die(GV_Snake* dead, GV_Snake* one, GV_Snake* two, int index, Map* map);

// The level's countdown: ready, 3, 2, 1 in the current theme, one second each, then a
// full redraw at the next frame.
void GV_Level_Reset(GV_Snake* one, GV_Snake* two);

#endif
