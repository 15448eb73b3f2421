#ifndef GV_WEB_SDL12_H
#define GV_WEB_SDL12_H

// The browser's SDL speaks SDL 1.2 through newer headers: the few 1.2 names the game
// uses that those headers lack. Given to every source of the page by the build.
#include <SDL.h>

#define SDLK_FIRST 0

extern "C" Uint8* SDL_GetKeyState(int* numkeys);

// The page has no window that could be uncovered: no expose arrives to be filtered.
inline void SDL_SetEventFilter(int (*)(const SDL_Event*)) {}

#endif
