// A two-player game (instant head to head, difficulty 9) in a real window, played by
// the key storm of test_key_storm.sh: the real input thread takes the keys, the real
// loop ticks at the game's own pace, and after every tick this watcher checks that no
// live snake moved back onto its own neck and that no direction was replaced by its
// reverse. Lives are topped up and player 1's score is held below the winning score,
// so play lasts the whole storm.
//   gv_storm_watch SECONDS
// Prints "storm: TICKS ticks, TURNS turns" and exits 0; a reversal prints
// "REVERSAL: ..." and exits 1. Run it in a folder that holds pixmaps/, music/, snaps/.
#include "app/compat_defaults.h"
#include "app/main.h"
#include "gfx/bitmap.h"
#include "gfx/map.h"
#include "model/snake.h"
#include "platform/audio.h"
#include "platform/screen.h"
#include "session/clock.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const int Players = 2;
const int Score_Ceiling = 1000;  // well below the winning score, which would end play

// Where a live snake stood before a tick: its head, its neck and the way it moved.
struct Before_Tick {
  bool alive = false;
  int head_x = 0, head_y = 0;
  int neck_x = 0, neck_y = 0;
  int direction = 0;
};

bool Opposite(int a, int b) {
  return (a == Dir_Up && b == Dir_Down) || (a == Dir_Down && b == Dir_Up) || (a == Dir_Left && b == Dir_Right) ||
         (a == Dir_Right && b == Dir_Left);
}

Before_Tick Record(GV_Snake& snake) {
  Before_Tick before;
  before.alive = snake.Get_Alive() == 1 && snake.Get_Length() >= 1;
  before.head_x = snake.parts[0].x;
  before.head_y = snake.parts[0].y;
  before.neck_x = snake.parts[1].x;
  before.neck_y = snake.parts[1].y;
  before.direction = snake.Get_Current_Direction();
  return before;
}

// True when the snake turned back: its head now lies where its neck was, or the
// direction it moved in is the reverse of the one before.
bool Reversed(const Before_Tick& before, GV_Snake& snake) {
  const bool moved = snake.parts[0].x != before.head_x || snake.parts[0].y != before.head_y;
  if (!before.alive || !moved) return false;
  const bool onto_neck = snake.parts[0].x == before.neck_x && snake.parts[0].y == before.neck_y;
  return onto_neck || Opposite(before.direction, snake.Get_Current_Direction());
}

// Keeps the game going for the whole storm.
void Keep_Playing(GV_Snake* snakes) {
  for (int p = 0; p < Players; p++) {
    if (snakes[p].Get_Lives() < 2) snakes[p].Set_Lives(3);
  }
  if (snakes[0].Get_Score() > Score_Ceiling) snakes[0].Set_Score(0);
}

void Open_Window() {
  GV_Set_Compat_Defaults();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
    printf("FAIL: no SDL: %s\n", SDL_GetError());
    exit(2);
  }
  SDL_WM_SetCaption("Grimsy Vypra storm", nullptr);
  if (!GV_Screen_Set_Mode(false)) {
    printf("FAIL: no window: %s\n", SDL_GetError());
    exit(2);
  }
  keys = SDL_GetKeyState(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const Uint32 seconds = argc > 1 ? static_cast<Uint32>(atoi(argv[1])) : 60;
  Open_Window();
  GV_Game_Reset();
  GV_Load_Phase();
  GrimsyVypra.Set_Mode(Mode_Instant_Head_To_Head);
  GrimsyVypra.Set_Difficulty(9);
  GV_Round round;
  GV_New_Round(round);
  GV_Snake* snakes = round.snakes;
  Map& map = *round.map;
  // The watcher runs its own wait and tick loop, rather than the game's, to judge
  // every move; the input thread is the game's own.
  SDL_Thread* input_thread = GV_Input_Start();
  GV_Setup_Play(GV_Program_Model, &map);
  printf("storm: play begins\n");
  fflush(stdout);

  const Uint32 end = GV_Ticks() + seconds * 1000;
  long ticks = 0, turns = 0;
  Uint32 tick_start = GV_Ticks();
  while (Game && GV_Ticks() < end) {
    GV_Wait_For_Move(GV_Program_Model, tick_start, 0);
    tick_start = GV_Ticks();
    Before_Tick before[Players] = {Record(snakes[0]), Record(snakes[1])};
    const int level = GrimsyVypra.Get_Level();
    GV_Tick(GV_Program_Model, &map, input_thread);
    ticks++;
    // A level change puts every snake back at its start: no move to judge then.
    if (GrimsyVypra.Get_Level() != level) continue;
    for (int p = 0; p < Players; p++) {
      if (before[p].alive && snakes[p].Get_Current_Direction() != before[p].direction) turns++;
      if (!Reversed(before[p], snakes[p])) continue;
      printf("REVERSAL: player %d at tick %ld moved %d after %d, head (%d,%d), neck was (%d,%d)\n", p + 1, ticks,
             snakes[p].Get_Current_Direction(), before[p].direction, snakes[p].parts[0].x, snakes[p].parts[0].y,
             before[p].neck_x, before[p].neck_y);
      return 1;
    }
    Keep_Playing(snakes);
  }
  const bool still_playing = Game;
  GV_Input_Stop(input_thread);
  printf("storm: %ld ticks, %ld turns\n", ticks, turns);
  if (!still_playing) {
    printf("FAIL: play ended before the storm did\n");
    return 1;
  }
  GV_Audio_Close();
  SDL_Quit();
  return 0;
}
