#ifndef GV_GFX_BITMAP_H
#define GV_GFX_BITMAP_H

#include <SDL.h>

#include <mutex>

// The 800x600x16 display surface; opened by the entry, drawn on by the main thread
// and, for the pause and quit banners and screenshots, by the input thread.
extern SDL_Surface* screen;

// Held by whichever thread draws on, pushes or reads `screen`, so the banners and
// screenshots of the input thread never interleave with a frame of the main thread.
extern std::recursive_mutex GV_Screen_Lock;

// Loads an image file; reports "Error: Couldn't load <path>" and returns null on failure.
SDL_Surface* GV_Load(const char* path);

// Blits the whole surface onto `screen` with its top-left corner at (x, y).
// A null surface draws nothing.
void GV_Draw(SDL_Surface* surface, short x, short y);

// Gives a sprite pure blue as its transparent colour; does nothing for a null surface.
void GV_Set_Key(SDL_Surface* surface);

// Frees a surface the caller owns and clears the pointer; null is fine.
void GV_Free(SDL_Surface*& surface);

#endif
