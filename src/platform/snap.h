#ifndef GV_PLATFORM_SNAP_H
#define GV_PLATFORM_SNAP_H

#include <SDL.h>

// Where a screenshot goes: a file on the desktop, a download in the page.

// Keeps `picture` (a copy of the screen) as the screenshot `name` ("snaps/snapN.bmp"). A
// screenshot that cannot be kept says why in one line; the game goes on either way.
void GV_Snap_Save(SDL_Surface* picture, const char* name);

#endif
