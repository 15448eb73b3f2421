#include "core/main.h"

#include "core/assets.h"
#include "core/clock.h"
#include "core/compat_defaults.h"
#include "core/game.h"
#include "core/loop.h"
#include "frontend/files.h"
#include "frontend/input.h"
#include "frontend/menu.h"
#include "gfx/bitmap.h"
#include "playfield/map.h"
#include "snake/snake.h"

#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

void GV_Open_Audio() {
  if (Mix_OpenAudio(22050, AUDIO_S16MSB, 2, 1024) < 0) {
    printf("Unable to open audio!\n");
    exit(1);
  }
  Mix_AllocateChannels(5);
}

// No direction is taken before the first tick of the game opens the gates.
void GV_Reset_Handshake(bool gates_shut) {
  for (int p = 0; p < 2; p++) {
    Control_Input[p] = gates_shut;
    Current_Directions[p] = Dir_Right;
    Last_Directions[p] = Dir_Right;
  }
}

// A level track replaces whatever the menu played; music off stays off.
void GV_Start_Level_Music() {
  if (GrimsyVypra.Get_Music() == 4) return;
  Mix_HaltMusic();
  GrimsyVypra.Set_Music(GrimsyVypra.Get_Level());
  Mix_FadeInMusic(music[GrimsyVypra.Get_Level()], -1, 3000);
}

// After a game only Return and keypad Enter do anything: each starts a fresh game.
[[noreturn]] void GV_Restart_Loop() {
  for (;;) {
    // A window closed during play or here ends the program as the menu's Exit does.
    const int answer = GV_Quit_Requested ? Restart_Quit : GV_Restart_Wait();
    if (answer == Restart_Quit) GV_Quit();
    if (answer == Restart_New_Game) {
      GV_Game_Reset();
      Play_Game();
    }
  }
}

// What one event after a game asks for: Return or keypad Enter pressed (even if
// already released again when the event is handled), or the program's end.
int GV_Restart_Answer(const SDL_Event& after_game) {
  if (after_game.type == SDL_QUIT) return Restart_Quit;
  if (GV_Key_Pressed(after_game, SDLK_RETURN) || GV_Key_Pressed(after_game, SDLK_KP_ENTER)) return Restart_New_Game;
  return Restart_Nothing;
}

}  // namespace

int GV_Restart_Wait() {
  SDL_Event local_event;
  // The pending event taken first may itself be the quit or the start: it is not dropped.
  int answer = SDL_PollEvent(&local_event) == 1 ? GV_Restart_Answer(local_event) : Restart_Nothing;
  SDL_WaitEvent(&local_event);
  const int waited = GV_Restart_Answer(local_event);
  // Ending the program wins over a new game.
  return answer > waited ? answer : waited;
}

int GV_Entry() {
  GV_Set_Compat_Defaults();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
    printf("Unable to init SDL: %s\n", SDL_GetError());
    return 1;
  }
  atexit(SDL_Quit);
  SDL_Surface* icon = GV_Load("pixmaps/icon.png");
  if (icon) SDL_WM_SetIcon(icon, nullptr);
  SDL_WM_SetCaption("Grimsy Vypra 0.7.0", nullptr);
  screen = SDL_SetVideoMode(800, 600, 16, SDL_FULLSCREEN);
  if (!screen) {
    printf("Unable to set 800x600x16 video: %s\n", SDL_GetError());
    return 1;
  }
  keys = SDL_GetKeyState(nullptr);
  Play_Game();
  GV_Restart_Loop();
}

void GV_Load_Phase() {
  GV_Open_Audio();
  GV_Load_Sounds();
  Mix_FadeInMusic(music[0], -1, 3000);
  srand(static_cast<unsigned>(time(nullptr)));
  SDL_ShowCursor(0);
  GV_Snap_Count(0, 0);
  GrimsyVypra.Set_Snap(g);
  GV_Reset_Handshake(true);
  GV_Load_Images();
}

void Play_Game() {
  GV_Load_Phase();
  std::unique_ptr<GV_Snake[]> snakes(new GV_Snake[2]);
  Map map(GrimsyVypra.Get_Level());

  GV_Menu();

  GV_Start_Level_Music();
  SDL_Thread* input_thread = GV_Input_Start();
  GV_Delay(250);
  GV_Play(snakes.get(), &map, input_thread);
}

void GV_Quit() {
  GV_Free_Sounds();
  Mix_CloseAudio();
  SDL_Quit();
  printf("GV safely exited\n");
  // A clean quit is a success; only the start-up failures end with status 1.
  exit(0);
}

void GV_Game_Reset() {
  Game = true;
  GrimsyVypra.Set_Level(1);
  GrimsyVypra.Set_Music(0);
  GrimsyVypra.Set_Win(0);
  GrimsyVypra.Set_Active(0);
  GrimsyVypra.Set_Players(1);
  GrimsyVypra.Set_Mode(0);
  GrimsyVypra.Set_Difficulty(1);
  GrimsyVypra.Set_Respawn(0);
  GrimsyVypra.Set_Obstacle_Formation(0);
  GrimsyVypra.Set_Level_Points(0);
  GrimsyVypra.Set_Menu_Location(0);
  GV_Reset_Handshake(false);
  Move_Now = false;
}
