#ifndef GV_CORE_COUNTDOWN_H
#define GV_CORE_COUNTDOWN_H

#include <SDL.h>

class GV_Snake;

// The countdown pictures of the current theme: "ready", and the numbers 1, 2, 3 in
// entries 0, 1, 2. Set by GV_Level_Reset on the main thread.
extern SDL_Surface* ready;
extern SDL_Surface* largenum[3];

// The level's countdown: ready, 3, 2, 1 in the current theme, one second each, then a
// full redraw at the next frame. Shown at a game's start, after a level change and when
// the snakes of a head-to-head game come back together.
void GV_Level_Reset(GV_Snake* one, GV_Snake* two);

// Frees the countdown pictures of every theme (they are loaded once and kept).
void GV_Unload_Countdowns();

#endif
