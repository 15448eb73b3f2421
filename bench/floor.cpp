// The floor for the whole-process measurements: a bare SDL 1.2 program that opens the
// same full-screen 800x600x16 display, waits in 10 ms steps like the game, and at each
// tick pushes the same number of 20x20 cells in one call, and does nothing else.
//   bench_floor PERIOD_MS CELLS SECONDS
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const Uint32 period = argc > 1 ? static_cast<Uint32>(atoi(argv[1])) : 130;
  const int cells = argc > 2 ? atoi(argv[2]) : 90;
  const Uint32 seconds = argc > 3 ? static_cast<Uint32>(atoi(argv[3])) : 60;
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_Surface* screen = SDL_SetVideoMode(800, 600, 16, SDL_FULLSCREEN);
  if (!screen) return 1;
  SDL_WM_SetCaption("floor", nullptr);
  SDL_Rect* rects = new SDL_Rect[cells];
  const Uint32 end = SDL_GetTicks() + seconds * 1000;
  Uint32 tick_start = SDL_GetTicks();
  int frame = 0;
  while (SDL_GetTicks() < end) {
    do {
      SDL_Delay(10);
      SDL_PumpEvents();
    } while (SDL_GetTicks() - tick_start < period);
    tick_start = SDL_GetTicks();
    for (int i = 0; i < cells; i++) {
      rects[i].x = static_cast<Sint16>(20 * ((i + frame) % 40));
      rects[i].y = static_cast<Sint16>(20 * ((i + frame) / 40 % 30));
      rects[i].w = rects[i].h = 20;
    }
    SDL_UpdateRects(screen, cells, rects);
    frame++;
  }
  delete[] rects;
  SDL_Quit();
  return 0;
}
