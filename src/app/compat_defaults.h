#ifndef GV_APP_COMPAT_DEFAULTS_H
#define GV_APP_COMPAT_DEFAULTS_H

#include <cstdlib>

// Settings of the SDL 1.2 compatibility layer, applied only where the player set none:
// only the main thread collects events and presents the screen (the input thread's
// screen pushes become requests the main thread carries out), and a scaled screen
// keeps the pixel art sharp. Called before SDL_Init by the game and by every program
// that must run the runtime as the game does (the storm watcher, the bench floor).
inline void GV_Set_Compat_Defaults() {
  setenv("SDL12COMPAT_ALLOW_THREADED_PUMPS", "0", 0);
  setenv("SDL12COMPAT_ALLOW_THREADED_DRAWS", "0", 0);
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
}

#endif
