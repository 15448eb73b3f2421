// Fifty games in a row through the program's own restart loop, in one process, on
// the dummy drivers with a fake clock. A script thread plays the keyboard: it starts
// each game from the menu, lets the snake run into the wall until the game is over,
// and asks for the next game. After game 50 it compares the resident memory with
// that after game 2 and quits from the menu.
//   exit 0 and "GV safely exited": no crash, memory steady; exit 1: memory grew.
#include "app/main.h"
#include "session/clock.h"
#include "session/game.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const int Games = 50;
const long Allowed_Growth_Kb = 1024;

std::atomic<Uint32> Fake_Now{1000};  // the fake clock: it moves only when the game waits

Uint32 Fake_Ticks() { return Fake_Now; }
void Fake_Delay(Uint32 ms) { Fake_Now += ms; }

long Resident_Kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Presses and releases a key the way the game sees it: a press event with the key held,
// then a release event.
void Tap(int sym) {
  Uint8* state = SDL_GetKeyState(nullptr);
  SDL_Event key = {};
  key.type = SDL_KEYDOWN;
  key.key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = static_cast<SDLKey>(sym);
  state[sym] = 1;
  SDL_PushEvent(&key);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  state[sym] = 0;
  key.type = key.key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  SDL_PushEvent(&key);
}

// Waits until the game shows what the script waits for; a game that never does fails
// the run after half a minute.
void Wait_Until(bool (*condition)(), const char* what) {
  for (int i = 0; i < 6000 && !condition(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (condition()) return;
  printf("FAIL: %s\n", what);
  fflush(stdout);
  _exit(1);
}

// Presses a key once and waits until the game shows it was taken. A press made while
// the game still loads waits in the queue for the menu.
void Tap_And_Wait(int sym, bool (*taken)(), const char* what) {
  Tap(sym);
  Wait_Until(taken, what);
}

// The menu row the script expects next.
std::atomic<int> Target_Row{0};

void Start_Game_From_Menu() {
  for (int row = 1; row <= 3; row++) {
    Target_Row = row;
    Tap_And_Wait(SDLK_DOWN, [] { return GV_Program.Get_Menu_Location() == Target_Row; }, "Down moved no row");
  }
  // Play has begun once the level's music setting replaces the menu's.
  Tap_And_Wait(SDLK_RETURN, [] { return GV_Program.Get_Music() == 1; }, "Return started no game");
}

void Script() {
  long after_second = 0;
  Wait_Until([] { return SDL_GetVideoSurface() != nullptr; }, "no screen");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int game = 1; game <= Games; game++) {
    Start_Game_From_Menu();
    Wait_Until([] { return !Game.load(); }, "the game never ended");  // the snake meets the wall three times
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const long resident = Resident_Kb();
    if (game == 2) after_second = resident;
    printf("game %d over: resident %ld KiB\n", game, resident);
    fflush(stdout);
    if (game == Games) {
      const long growth = resident - after_second;
      printf("growth from game 2 to game %d: %ld KiB\n", Games, growth);
      fflush(stdout);
      if (growth > Allowed_Growth_Kb) {
        printf("FAIL: memory grew by more than %ld KiB\n", Allowed_Growth_Kb);
        fflush(stdout);
        _exit(1);
      }
    }
    Tap_And_Wait(SDLK_RETURN, [] { return Game.load(); }, "Return after a game started none");  // its menu shows
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Tap(SDLK_ESCAPE);
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The fake clock runs through the menu's idle time at once: no demo between the games.
  setenv("GV_DEMO_IDLE", "0", 1);
  GV_Set_Clock(Fake_Ticks, Fake_Delay);
  std::thread script(Script);
  script.detach();
  return GV_Entry();
}
