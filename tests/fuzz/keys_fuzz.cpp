// Fuzzes the input thread's handling of one event: the input is a list of steps, each
// a snapshot of the held keys and an event, with now and then a move of the snakes in
// between. After every step a player's direction has changed only while the player's
// gate was open, at most once per opening, never onto itself or its reverse, and to
// the first pressed key (held, or pressed by the event) of the player that allows it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "gfx/bitmap.h"
#include "gfx/snake_look.h"
#include "session/game.h"
#include "session/input.h"

namespace {

// The keys a step can hold or press; the last entry is a key the game ignores.
const SDLKey Step_Keys[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_w,      SDLK_s,
                            SDLK_a,  SDLK_d,    SDLK_p,    SDLK_r,     SDLK_ESCAPE, SDLK_y,
                            SDLK_n,  SDLK_m,    SDLK_F12,  SDLK_x};
const int Step_Key_Count = sizeof Step_Keys / sizeof Step_Keys[0];

// Each player's keys in the order they are tried, and the direction each one takes.
const SDLKey Player_Keys[2][4] = {{SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}, {SDLK_w, SDLK_s, SDLK_a, SDLK_d}};
const int Key_Direction[4] = {Dir_Up, Dir_Down, Dir_Left, Dir_Right};

Uint8 Held[SDLK_LAST];

bool Reverse(int a, int b) {
  return (a == Dir_Up && b == Dir_Down) || (a == Dir_Down && b == Dir_Up) || (a == Dir_Left && b == Dir_Right) ||
         (a == Dir_Right && b == Dir_Left);
}

// A key counts as pressed while it is held and at its own press event.
bool Pressed(SDLKey sym, const SDL_Event& step_event) {
  return Held[sym] || (step_event.type == SDL_KEYDOWN && step_event.key.keysym.sym == sym);
}

// The direction a pass over `step_event` must leave for player p.
int Expected_Direction(int p, int current, bool gate_open, const SDL_Event& step_event) {
  if (!gate_open) return current;
  for (int k = 0; k < 4; k++) {
    const int code = Key_Direction[k];
    if (Pressed(Player_Keys[p][k], step_event) && code != current && !Reverse(code, current)) return code;
  }
  return current;
}

void Check(bool ok, const char* what, int p) {
  if (ok) return;
  fprintf(stderr, "keys: player %d: %s\n", p + 1, what);
  abort();
}

// The game loop's move: each snake takes its direction and a live one's gate reopens.
void Move_Snakes(const bool alive[2], int turns[2]) {
  for (int p = 0; p < 2; p++) {
    if (!alive[p]) continue;
    Control_Input[p] = false;
    turns[p] = 0;
  }
}

// A pause or the quit prompt takes the next event as its answer: make sure an answer is
// held, or that the game has ended, before that event comes.
void Let_Hold_End(const SDL_Event& step_event, Uint8 choice) {
  if (step_event.type != SDL_KEYDOWN) return;
  const SDLKey sym = step_event.key.keysym.sym;
  if (sym != SDLK_p && sym != SDLK_ESCAPE) return;
  const bool answered = sym == SDLK_p ? Held[SDLK_r] : (Held[SDLK_y] || Held[SDLK_n]);
  if (!answered && (choice & 1)) {
    Held[sym == SDLK_p ? SDLK_r : ((choice & 2) ? SDLK_y : SDLK_n)] = 1;
  } else if (!answered) {
    Game = false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Screenshots and the counter file land in a folder of their own (no snaps/ in it,
  // so no pictures are written).
  char folder[] = "/tmp/gv-fuzz-keys-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) abort();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) abort();
  screen = SDL_SetVideoMode(800, 600, 16, 0);
  if (!screen) abort();
  for (int player = 1; player <= GV_Model::Max_Players; player++) GV_Load_Snake_Looks(player);
  Mix_OpenAudio(22050, AUDIO_S16MSB, 2, 1024);
  keys = Held;
  return 0;
}

// Four bytes a step: flags (bit 0 a move first, bits 1-2 a player's death, bits 3-4
// how a hold is answered), two bytes of held keys and the event.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input starts with nothing queued and nothing held (a screenshot or the music
  // may have queued something).
  SDL_Event drain;
  while (SDL_PollEvent(&drain)) {
  }
  GV_Hold_Lift();
  for (Uint8& key : Held) key = 0;
  bool alive[2] = {true, (size & 1) != 0};
  int turns[2] = {0, 0};
  for (int p = 0; p < 2; p++) {
    Control_Input[p] = true;
    Current_Directions[p] = Dir_Right;
  }
  GV_Program.Set_Pause(0);

  for (size_t at = 0; at + 4 <= size; at += 4) {
    const Uint8 flags = data[at];
    const unsigned held = data[at + 1] | data[at + 2] << 8;
    const Uint8 chosen = data[at + 3];
    Game = true;
    if (flags & 1) Move_Snakes(alive, turns);
    for (int p = 0; p < 2; p++) {
      if (flags & (2 << p)) {
        alive[p] = false;  // the collision that kills a snake shuts its gate
        Control_Input[p] = true;
      }
    }
    for (int k = 0; k < Step_Key_Count; k++) Held[Step_Keys[k]] = (held >> k) & 1;

    SDL_Event step_event = {};
    const int kind = chosen >> 4;
    if (kind < 12) {
      step_event.type = kind < 8 ? SDL_KEYDOWN : SDL_KEYUP;
      step_event.key.type = step_event.type;
      step_event.key.keysym.sym = Step_Keys[chosen & 15];
    } else {
      step_event.type = kind < 14 ? SDL_USEREVENT : SDL_MOUSEMOTION;
    }
    Let_Hold_End(step_event, flags >> 3);

    int before[2];
    bool open[2];
    for (int p = 0; p < 2; p++) {
      before[p] = Current_Directions[p];
      open[p] = !Control_Input[p];
    }
    GV_Handle_Input_Event(step_event);
    // The hold ends at the next event, as the input thread's next event ends it.
    if (GV_Program.Get_Pause() == 1) {
      SDL_Event next = {};
      next.type = SDL_USEREVENT;
      GV_Handle_Input_Event(next);
    }
    Check(GV_Program.Get_Pause() == 0, "a hold did not end", 0);
    for (int p = 0; p < 2; p++) {
      const int after = Current_Directions[p];
      Check(after == Expected_Direction(p, before[p], open[p], step_event), "not the first allowed pressed key", p);
      if (after == before[p]) continue;
      Check(open[p], "turned while the gate was shut", p);
      Check(!Reverse(after, before[p]), "reversed onto itself", p);
      Check(Control_Input[p], "took a turn and left the gate open", p);
      Check(++turns[p] <= 1, "two turns in one move", p);
    }
  }
  return 0;
}
