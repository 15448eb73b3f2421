#ifndef GV_SESSION_ASSETS_H
#define GV_SESSION_ASSETS_H

// The game's sounds, loaded with its pictures (gfx/pictures.h, which says how long
// each lives) by every game's load phase.
#include "gfx/pictures.h"

struct GV_Track;
struct GV_Effect;

// The sounds of a game, kept in globals; each is null when its file could not be
// loaded, and playing a null one does nothing. Written by the main thread's load phase.
extern GV_Track* music[4];    // 0 menu tune, 1 grass, 2 snow, 3 desert
extern GV_Effect* sfx[4];     // 0 death, 1 man eaten, 2 level complete, 3 game over

// Loads the four music streams and the four effects, freeing those of the game before.
void GV_Load_Sounds();
// Frees the sounds (program end).
void GV_Free_Sounds();

// Plays effect n once on the first free channel.
void GV_Play_Sfx(int n);

#endif
