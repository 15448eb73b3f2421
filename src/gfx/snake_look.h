#ifndef GV_GFX_SNAKE_LOOK_H
#define GV_GFX_SNAKE_LOOK_H

#include <SDL.h>

class GV_Snake;

// How the snakes are shown: each player's set of pieces, read from disk the first time a
// snake of that player is shown and kept for the run, and the shared see-through blank.
// Main thread only.

// Shows the snake as its pieces were last chosen, in its player's set, blended as the
// snake says (a blink), onto `screen`.
void GV_Blit_Snake(const GV_Snake& snake);
// The picture of a piece (GV_Snake_Sprite, or Sprite_Blank) in the snake's set; null for
// a snake that wears no set yet, a set not read (GV_Load_Snake_Looks) or a piece whose
// file was missing. Nothing is read from disk while a snake is drawn.
SDL_Surface* GV_Snake_Piece_Image(const GV_Snake& snake, int piece);
// The see-through piece of segments that have not come out yet, shared by all snakes.
SDL_Surface* GV_Blank_Piece_Image();
// Reads the shared blank and the player's set now, unless they were read before: a game
// reads what it will show before play starts, so a damaged file is told at once.
void GV_Load_Snake_Looks(int player);
// Frees both players' sets and the shared blank (program end: a snake shown later loads
// them again).
void GV_Unload_Snake_Sprites();

#endif
