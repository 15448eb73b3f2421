// The floor for the whole-process measurements: a bare SDL 1.2 program that opens the
// same full-screen 800x600x16 display, waits in 10 ms steps like the game, replays the
// game's own pushes at their times, and does nothing else.
//   bench_floor --replay TRACE [--waiter] [--music FILE]
// A replay trace holds lines "OFFSET_MS KIND A B" (R: A cells in one call, W: the
// whole window, P: an A x B rectangle, F: a flip). After a 2 s warm-up the replay runs
// and the floor prints "floor_cpu_seconds S peak_kib K" for the replay alone.
// Two parts of the game can be added to the floor, to show what each costs: --waiter
// starts a second thread that sleeps in SDL_WaitEvent as the game's input thread does,
// and --music FILE opens the audio as the game does and loops that track.
#include "app/compat_defaults.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dirent.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const Uint32 Warm_Up_Ms = 2000;
const int Grid_Columns = 40;
const int Grid_Rows = 30;

struct Push {
  Uint32 offset;
  char kind;
  int a;
  int b;
};

SDL_Surface* screen = nullptr;
SDL_Rect cells[Grid_Columns * Grid_Rows];  // the rectangles of one push
int frame = 0;                             // moves the pushed cells about the window

// Waits like the game's tick wait: 10 ms sleeps, events collected after each.
void Wait_Until(Uint32 start, Uint32 offset) {
  do {
    SDL_Delay(10);
    SDL_PumpEvents();
  } while (SDL_GetTicks() - start < offset);
}

void Push_Cells(int count) {
  if (count > Grid_Columns * Grid_Rows) count = Grid_Columns * Grid_Rows;
  for (int i = 0; i < count; i++) {
    cells[i].x = static_cast<Sint16>(20 * ((i + frame) % Grid_Columns));
    cells[i].y = static_cast<Sint16>(20 * ((i + frame) / Grid_Columns % Grid_Rows));
    cells[i].w = cells[i].h = 20;
  }
  if (count > 0) SDL_UpdateRects(screen, count, cells);
  frame++;
}

void Replay_One(const Push& push) {
  switch (push.kind) {
    case 'R': Push_Cells(push.a); break;
    case 'P':
      if (push.a > 0 && push.b > 0) SDL_UpdateRect(screen, 0, 0, static_cast<Uint32>(push.a), static_cast<Uint32>(push.b));
      break;
    case 'W': SDL_UpdateRect(screen, 0, 0, 0, 0); break;
    case 'F': SDL_Flip(screen); break;
    default: break;
  }
}

// CPU time of all the program's threads, as the scheduler counts it to the nanosecond
// (the tick-sampled user and system times are too coarse for a program that wakes for
// a moment every 10 ms).
double Cpu_Seconds() {
  double seconds = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 0;
  while (dirent* task = readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    const std::string path = std::string("/proc/self/task/") + task->d_name + "/schedstat";
    FILE* file = fopen(path.c_str(), "r");
    unsigned long long ns = 0;
    if (file && fscanf(file, "%llu", &ns) == 1) seconds += ns / 1e9;
    if (file) fclose(file);
  }
  closedir(tasks);
  return seconds;
}

long Peak_Kib() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::vector<Push> Read_Trace(const char* name) {
  std::vector<Push> pushes;
  FILE* file = fopen(name, "r");
  if (!file) return pushes;
  Push push;
  unsigned offset;
  while (fscanf(file, "%u %c %d %d", &offset, &push.kind, &push.a, &push.b) == 4) {
    push.offset = offset;
    pushes.push_back(push);
  }
  fclose(file);
  return pushes;
}

// The waiter runs while this is 1; main() clears it and wakes the thread with an event.
std::atomic<bool> Waiting{true};

int Wait_For_Events(void*) {
  SDL_Event event;
  while (Waiting) SDL_WaitEvent(&event);
  return 0;
}

// The extra parts asked for on the command line, running for the whole replay.
struct Extras {
  SDL_Thread* waiter = nullptr;
  Mix_Music* music = nullptr;
};

Extras Start_Extras(int argc, char** argv) {
  Extras extras;
  for (int i = 3; i < argc; i++) {
    if (strcmp(argv[i], "--waiter") == 0) extras.waiter = SDL_CreateThread(Wait_For_Events, nullptr);
    if (strcmp(argv[i], "--music") == 0 && i + 1 < argc && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
        Mix_OpenAudio(22050, AUDIO_S16MSB, 2, 1024) == 0) {
      extras.music = Mix_LoadMUS(argv[i + 1]);
      if (extras.music) Mix_PlayMusic(extras.music, -1);
    }
  }
  return extras;
}

void Stop_Extras(Extras& extras) {
  if (extras.waiter) {
    Waiting = false;
    SDL_Event wake;
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
    SDL_WaitThread(extras.waiter, nullptr);
  }
  if (extras.music) {
    Mix_HaltMusic();
    Mix_FreeMusic(extras.music);
    Mix_CloseAudio();
  }
}

int Replay(const char* trace) {
  const std::vector<Push> pushes = Read_Trace(trace);
  if (pushes.empty()) {
    fprintf(stderr, "bench_floor: no pushes in %s\n", trace);
    return 1;
  }
  Wait_Until(SDL_GetTicks(), Warm_Up_Ms);
  const double cpu_before = Cpu_Seconds();
  const Uint32 start = SDL_GetTicks();
  for (const Push& push : pushes) {
    if (SDL_GetTicks() - start < push.offset) Wait_Until(start, push.offset);
    Replay_One(push);
  }
  printf("floor_cpu_seconds %.3f peak_kib %ld\n", Cpu_Seconds() - cpu_before, Peak_Kib());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || strcmp(argv[1], "--replay") != 0) {
    fprintf(stderr, "usage: bench_floor --replay TRACE [--waiter] [--music FILE]\n");
    return 2;
  }
  GV_Set_Compat_Defaults();  // the game's settings, so both run the runtime alike
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  screen = SDL_SetVideoMode(800, 600, 16, SDL_FULLSCREEN);
  if (!screen) return 1;
  SDL_WM_SetCaption("floor", nullptr);
  Extras extras = Start_Extras(argc, argv);
  const int status = Replay(argv[2]);
  Stop_Extras(extras);
  SDL_Quit();
  return status;
}
