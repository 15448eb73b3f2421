#ifndef GV_SESSION_COUNTDOWN_H
#define GV_SESSION_COUNTDOWN_H

#include <SDL.h>

// The countdown pictures of the current theme: "ready", and the numbers 1, 2, 3 in
// entries 0, 1, 2. Set by GV_Level_Reset on the main thread.
extern SDL_Surface* ready;
extern SDL_Surface* largenum[3];

// The level's countdown: ready, 3, 2, 1 in the current theme, one second each, then a
// full redraw at the next frame. Shown at a game's start, after a level change and when
// the snakes of a head-to-head game come back together.
void GV_Level_Reset(int level);

// Waits `ms` while play stands still for a countdown or a level change, or less once
// play ends meanwhile (a closed window, a signal, a key that ends the demo), so the end
// comes at once rather than after the countdown. Main thread.
void GV_Play_Wait(Uint32 ms);

// Reads the countdown pictures of every theme, before the first frame (a theme not read
// yet is read at its first countdown). Main thread.
void GV_Load_Countdowns();
// Frees the countdown pictures of every theme (they are loaded once and kept).
void GV_Unload_Countdowns();

#endif
