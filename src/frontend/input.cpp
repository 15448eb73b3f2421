#include "frontend/input.h"

#include "core/assets.h"
#include "core/game.h"
#include "frontend/files.h"
#include "gfx/bitmap.h"

#include <SDL_mixer.h>

#include <cstdio>

std::atomic<bool> Control_Input[2] = {{true}, {true}};
std::atomic<int> Current_Directions[2] = {{Dir_Right}, {Dir_Right}};
int Last_Directions[2] = {Dir_Right, Dir_Right};
bool Move_Now = false;
Uint8* keys = nullptr;
SDL_Event event;
std::mutex GV_Direction_Lock;
std::atomic<bool> GV_Quit_Requested{false};

namespace {

// One direction key of a player, in the order the keys are tried.
struct Direction_Key {
  int sym;
  int code;
};

// Up, down, left, right for each player: when two keys are held the earlier wins.
const Direction_Key Player_Keys[2][4] = {
    {{SDLK_UP, Dir_Up}, {SDLK_DOWN, Dir_Down}, {SDLK_LEFT, Dir_Left}, {SDLK_RIGHT, Dir_Right}},
    {{SDLK_w, Dir_Up}, {SDLK_s, Dir_Down}, {SDLK_a, Dir_Left}, {SDLK_d, Dir_Right}},
};

const int Screenshot_Limit = 998;

// Up and down are opposites, and so are right and left; the codes are not "plus two".
int GV_Opposite(int direction) {
  switch (direction) {
    case Dir_Up: return Dir_Down;
    case Dir_Down: return Dir_Up;
    case Dir_Left: return Dir_Right;
    case Dir_Right: return Dir_Left;
    default: return direction;
  }
}

// Takes at most one turn for a player whose gate is open: the first held key that is
// neither the current direction nor its reverse.
void GV_Take_Direction(int player) {
  std::lock_guard<std::mutex> lock(GV_Direction_Lock);
  if (Control_Input[player]) return;
  const int current = Current_Directions[player];
  for (const Direction_Key& key : Player_Keys[player]) {
    if (!GV_Key_Held(key.sym)) continue;
    if (key.code == current || key.code == GV_Opposite(current)) continue;
    Control_Input[player] = true;
    Current_Directions[player] = key.code;
    return;
  }
}

// The banner of the hold in progress and its place; null while nothing holds the game.
// Guarded by GV_Screen_Lock.
struct Held_Banner {
  SDL_Surface* image = nullptr;
  short x = 0;
  short y = 0;
} Held;

// Shows a banner over the playfield and pushes the whole screen.
void GV_Show_Banner(SDL_Surface* banner, short x, short y) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  Held = {banner, x, y};
  GV_Draw(banner, x, y);
  SDL_UpdateRect(screen, 0, 0, 0, 0);
}

// Holds the game until `answer` says the hold is over. The wait also ends when the
// game itself has ended, so a stopping game never waits on a player.
template <typename Answer>
void GV_Hold_Game(Answer answer) {
  GrimsyVypra.Set_Pause(1);
  SDL_Event hold_event;
  while (GrimsyVypra.Get_Pause() == 1) {
    SDL_WaitEvent(&hold_event);
    if (answer() || !Game) {
      std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
      Held = {};
      GrimsyVypra.Set_Pause(0);
      GrimsyVypra.Set_Update(1);
    }
  }
}

void GV_Pause() {
  GV_Show_Banner(paused, 208, 150);
  GV_Hold_Game([] { return GV_Key_Held(SDLK_r); });
}

void GV_Quit_Prompt() {
  GV_Show_Banner(quit, 180, 150);
  GV_Hold_Game([] {
    if (GV_Key_Held(SDLK_y)) {
      Game = false;
      return true;
    }
    return GV_Key_Held(SDLK_n);
  });
}

void GV_Toggle_Music() {
  if (GrimsyVypra.Get_Music() <= 3) {
    Mix_HaltMusic();
    GrimsyVypra.Set_Music(4);
  } else {
    const int level = GrimsyVypra.Get_Level();
    GrimsyVypra.Set_Music(level);
    if (level >= 1 && level <= 3) Mix_FadeInMusic(music[level], -1, 3000);
  }
}

}  // namespace

bool GV_Key_Held(int sym) {
  if (!keys || sym < 0 || sym >= SDLK_LAST) return false;
  // The main thread rewrites the key state while it collects events under this lock.
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  return keys[sym] != 0;
}

void GV_Redraw_Held_Banner() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  if (Held.image) GV_Draw(Held.image, Held.x, Held.y);
}

void GV_Screenshot() {
  // A counter file beyond the last number (even beyond int) starts again from 0 rather
  // than overflowing.
  const int last = GrimsyVypra.Get_Snap();
  GrimsyVypra.Set_Snap(last >= Screenshot_Limit ? 0 : last + 1);
  char name[64];
  snprintf(name, sizeof name, "snaps/snap%d.bmp", GrimsyVypra.Get_Snap());
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    // Without a writable snaps/ folder there is no file to write; the number still advances.
    SDL_RWops* file = SDL_RWFromFile(name, "wb");
    if (file) SDL_SaveBMP_RW(screen, file, 1);
  }
  GV_Snap_Count(1, GrimsyVypra.Get_Snap());
}

void handleKey(SDL_KeyboardEvent key) {
  switch (key.keysym.sym) {
    case SDLK_m: GV_Toggle_Music(); break;
    case SDLK_p: GV_Pause(); break;
    case SDLK_ESCAPE: GV_Quit_Prompt(); break;
    case SDLK_F12: GV_Screenshot(); break;
    default: break;
  }
}

void GV_Handle_Input_Event(const SDL_Event& input_event) {
  if (input_event.type == SDL_QUIT) {
    GV_Quit_Requested = true;
    Game = false;
  }
  if (input_event.type == SDL_KEYDOWN) handleKey(input_event.key);
  GV_Take_Direction(0);
  GV_Take_Direction(1);
}

int GV_Control_Check(void*) {
  if (!Game) return 1;
  while (Game) {
    SDL_WaitEvent(&event);
    GV_Handle_Input_Event(event);
  }
  return 0;
}

SDL_Thread* GV_Input_Start() { return SDL_CreateThread(GV_Control_Check, nullptr); }

void GV_Input_Stop(SDL_Thread*& thread) {
  if (!thread) return;
  Game = false;
  // The thread sleeps in its event wait; a user event wakes it to see that play is over.
  SDL_Event wake_up;
  wake_up.type = SDL_USEREVENT;
  wake_up.user.code = 0;
  wake_up.user.data1 = nullptr;
  wake_up.user.data2 = nullptr;
  SDL_PushEvent(&wake_up);
  SDL_WaitThread(thread, nullptr);
  thread = nullptr;
}
