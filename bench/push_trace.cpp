// Preloaded into the game by bench/cpu_per_minute.sh: records every push to the window
// (time, kind, number of cells) so the floor program can replay exactly the same
// pushes. It only watches; each call goes on to the real SDL.
//   LD_PRELOAD=libgv_push_trace.so GV_PUSH_TRACE=FILE gv
// Lines: "MILLISECONDS R COUNT 0" for SDL_UpdateRects, "MILLISECONDS W 0 0" for a
// whole window SDL_UpdateRect, "MILLISECONDS P WIDTH HEIGHT" for a partial one,
// "MILLISECONDS F 0 0" for SDL_Flip. Milliseconds are wall-clock time since the epoch, as `date +%s%3N` prints.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

FILE* Trace_File() {
  static FILE* file = [] {
    const char* name = getenv("GV_PUSH_TRACE");
    FILE* opened = name ? fopen(name, "w") : nullptr;
    if (opened) setvbuf(opened, nullptr, _IOLBF, 0);  // a line per push survives a kill
    return opened;
  }();
  return file;
}

// Depth of the traced calls on this thread: a push that the runtime makes inside
// another one is the same push, recorded once.
thread_local int Depth = 0;

void Record(char kind, int a, int b) {
  FILE* file = Trace_File();
  if (!file || Depth > 1) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  fprintf(file, "%lld %c %d %d\n", ms, kind, a, b);
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_UpdateRects(SDL_Surface* surface, int count, SDL_Rect* rects) {
  static auto real = Real<void (*)(SDL_Surface*, int, SDL_Rect*)>("SDL_UpdateRects");
  Depth++;
  Record('R', count, 0);
  real(surface, count, rects);
  Depth--;
}

void SDL_UpdateRect(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 w, Uint32 h) {
  static auto real = Real<void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32)>("SDL_UpdateRect");
  const bool whole = x == 0 && y == 0 && w == 0 && h == 0;
  Depth++;
  Record(whole ? 'W' : 'P', static_cast<int>(w), static_cast<int>(h));
  real(surface, x, y, w, h);
  Depth--;
}

int SDL_Flip(SDL_Surface* surface) {
  static auto real = Real<int (*)(SDL_Surface*)>("SDL_Flip");
  Depth++;
  Record('F', 0, 0);
  const int result = real(surface);
  Depth--;
  return result;
}

}
