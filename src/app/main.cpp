#include "app/main.h"

#include "app/compat_defaults.h"
#include "app/menu.h"
#include "app/options.h"
#include "gfx/bitmap.h"
#include "gfx/block_look.h"
#include "gfx/man_look.h"
#include "gfx/map.h"
#include "gfx/snake_look.h"
#include "platform/audio.h"
#include "platform/screen.h"
#include "platform/wake.h"
#include "session/assets.h"
#include "session/bindings.h"
#include "session/boards.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/files.h"
#include "session/game.h"
#include "session/gamepad.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/music.h"
#include "session/settings.h"
#include "session/steer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>


namespace {

// The sound device is opened by the first game and kept for the whole run. Without one,
// the game ends unless its starter (the launcher, scripts/play) set GV_SILENT_FALLBACK
// to let it play silently: a player without speakers still gets to play. With the
// fallback, the game's notice line stands in for the sound libraries' complaints.
void Open_Audio() {
  const char* fallback = getenv("GV_SILENT_FALLBACK");
  const bool may_fall_back = fallback && strcmp(fallback, "1") == 0;
  if (may_fall_back ? GV_Audio_Open_Holding_Library_Lines() : GV_Audio_Open()) return;
  if (may_fall_back && GV_Audio_Open_Silent()) {
    fprintf(stderr, "No sound device could be opened; the game plays silently.\n");
    return;
  }
  printf("Unable to open audio!\n");
  exit(1);
}

// No direction is taken before the first tick of the game opens the gates.
void Reset_Handshake(bool gates_shut) {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    Control_Input[p] = gates_shut;
    Current_Directions[p] = Dir_Right;
    Last_Directions[p] = Dir_Right;
  }
  GV_Pads.Release();
  GV_Forget_Kept_Turns();
}

// A switch between window and whole screen is kept for the next run.
void Remember_Screen(bool window) {
  GV_Current_Settings.window = window;
  GV_Settings_Store();
}

// The short breath between the menu and the first countdown.
const Uint32 Menu_To_Play_Ms = 250;

// After a game only Return and keypad Enter do anything: each asks for a fresh game.
// True for a new game, false when the program is to end (a window closed during play
// or here ends it as the menu's Exit does).
bool Wait_For_Next_Game() {
  for (;;) {
    const int answer = GV_Quit_Requested ? Restart_Quit : GV_Restart_Wait();
    if (answer == Restart_Quit) return false;
    if (answer == Restart_New_Game) return true;
  }
}

}  // namespace

int GV_Restart_Answer(const SDL_Event& after_game) {
  if (after_game.type == SDL_QUIT) return Restart_Quit;
  if (GV_Is_Switch_Key(after_game)) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Switch();
    return Restart_Nothing;
  }
  // Return held with Alt is the switch's, never a new game.
  if (SDL_GetModState() & KMOD_ALT) return Restart_Nothing;
  if (GV_Key_Pressed(after_game, SDLK_RETURN) || GV_Key_Pressed(after_game, SDLK_KP_ENTER)) return Restart_New_Game;
  return Restart_Nothing;
}

int GV_Restart_Wait() {
  SDL_Event local_event;
  // The pending event taken first may itself be the quit or the start: it is not dropped.
  int answer = SDL_PollEvent(&local_event) == 1 ? GV_Restart_Answer(local_event) : Restart_Nothing;
  GV_Wait_Event(&local_event, GV_Wait_Forever);
  const int waited = GV_Restart_Answer(local_event);
  // Ending the program wins over a new game.
  return answer > waited ? answer : waited;
}

namespace {

// False, with one line saying where the game looked and how to start it, when the
// folder it was started from holds no pictures: the game would open a black screen.
bool Pictures_Folder_Found() {
  struct stat info;
  if (stat("pixmaps", &info) == 0 && S_ISDIR(info.st_mode)) return true;
  char here[PATH_MAX];
  const char* where = getcwd(here, sizeof here) ? here : ".";
  fprintf(stderr,
          "gv: no pictures folder %s/pixmaps: start the game from the folder that holds pixmaps/ and music/ "
          "(scripts/play does, and so does the installed grimsy-vypra)\n",
          strcmp(where, "/") == 0 ? "" : where);
  return false;
}

// Every picture play can show is read before the menu, once a run: nothing is read
// from disk during play, and a damaged file is told at start.
void Load_Play_Pictures() {
  GV_Man_Look::Load_Sprites_Once();
  for (int player = 1; player <= GV_Model::Max_Players; player++) GV_Load_Snake_Looks(player);
  GV_Block_Look::Load_Images_Once();
  Map::Load_Theme_Images();
  GV_Load_Countdowns();
}

}  // namespace

int GV_Entry(const GV_Run& run) {
  if (!Pictures_Folder_Found()) return 1;
  GV_Set_Compat_Defaults();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) {
    printf("Unable to init SDL: %s\n", SDL_GetError());
    return 1;
  }
  atexit(SDL_Quit);
  // A closed terminal (SIGHUP) would otherwise end the program on the spot and lose the
  // game's score: it asks to quit, as SIGTERM does.
  GV_Wake_On_Quit_Signals();
  if (!GV_Screen_Has_Display()) {
    printf("Unable to init SDL: no display to open the window on\n");
    return 1;
  }
  SDL_Surface* icon = GV_Load("pixmaps/icon.png");
  if (icon) SDL_WM_SetIcon(icon, nullptr);
  GV_Free(icon);  // the window keeps its own copy
  SDL_WM_SetCaption("Grimsy Vypra 0.7.0", nullptr);
  // The command line chooses for this run; without it the settings file does.
  GV_Settings_Load();
  if (GV_Command_Line.Board_File()) GV_Choose_Board_File(GV_Command_Line.Board_File(), stderr);
  GV_Current_Settings.Give_Menu_Choices();
  const int asked = GV_Command_Line.Screen();
  const bool window = asked == GV_Options::Screen_Unset ? GV_Current_Settings.window : asked == GV_Options::Screen_Window;
  if (!GV_Screen_Set_Mode(window)) {
    printf("Unable to set 800x600x16 video: %s\n", SDL_GetError());
    return 1;
  }
  GV_Screen_Set_Switch_Listener(Remember_Screen);
  GV_Screen_Redraw_On_Expose();
  GV_Pads.Open();
  GV_Wake_Setup(GV_Pads.Any_Open());
  keys = SDL_GetKeyState(nullptr);
  if (run.instead_of_play) {
    run.instead_of_play();
    GV_Quit();
  }
  for (;;) {
    const int played = Play_Game(run.choose_game);
    if (played == Game_Exit || (played == Game_Over && !Wait_For_Next_Game())) break;
    GV_Game_Reset();
  }
  GV_Quit();
}

void GV_Load_Phase() {
  Open_Audio();
  GV_Load_Sounds();
  GV_Music_Start_Menu();
  srand(static_cast<unsigned>(time(nullptr)));
  SDL_ShowCursor(0);
  GV_Snap_Count(0, 0);
  GV_Program.Set_Snap(g);
  Reset_Handshake(true);
  GV_Load_Images();
  Load_Play_Pictures();
}

void GV_New_Round(GV_Round& round) {
  for (GV_Snake& snake : GV_Program_Model.snakes) snake = GV_Snake();
  // The menu, the demo and a watched replay play the open field; a game chosen in the
  // menu is laid on the chosen board as it starts.
  GV_Program_Model.board = GV_Open_Field;
  round.snakes = GV_Program_Model.snakes;
  round.map = std::make_unique<Map>(GrimsyVypra.Get_Level());
}

int GV_Play_Round(GV_Round& round) {
  GV_Music_Start_Level(GrimsyVypra.Get_Level());
  GV_Computer_Take_Menu_Seats();
  // Network play keeps to the open field, the board both computers know.
  if (GV_Command_Line.Net_Role() == GV_Options::Net_None) GV_Lay_Chosen_Board(GV_Program_Model, *round.map);
  SDL_Thread* input_thread = GV_Input_Start();
  GV_Delay(Menu_To_Play_Ms);
  return GV_Play(GV_Program_Model, round.map.get(), input_thread);
}

int Play_Game(int (*choose_game)()) {
  GV_Load_Phase();
  GV_Round round;
  GV_New_Round(round);
  if (choose_game() == Menu_Exit) return Game_Exit;
  const int played = GV_Play_Round(round);
  if (played == Play_Broken) return Game_Again;
  return played == Play_Won ? Game_Exit : Game_Over;
}

void GV_Unload_Run_Assets() {
  GV_Free_Images();
  GV_Unload_Snake_Sprites();
  GV_Man_Look::Unload_Sprites();
  GV_Block_Look::Unload_Images();
  Map::Unload_Theme_Images();
  GV_Unload_Countdowns();
}

void GV_Quit() {
  GV_Unload_Run_Assets();
  GV_Free_Sounds();
  GV_Audio_Close();
  SDL_Quit();
  printf("GV safely exited\n");
  // A clean quit is a success; only the start-up failures end with status 1.
  exit(0);
}

void GV_Game_Reset() {
  Game = true;
  GrimsyVypra.Set_Level(1);
  GV_Program.Set_Music(Music_Menu);
  GrimsyVypra.Set_Win(0);
  GrimsyVypra.Set_Active(0);
  GrimsyVypra.Set_Players(1);
  GrimsyVypra.Set_Mode(Mode_Adventure);
  GrimsyVypra.Set_Difficulty(1);
  GrimsyVypra.Set_Respawn(0);
  GrimsyVypra.Set_Obstacle_Formation(0);
  GrimsyVypra.Set_Level_Points(0);
  GV_Program.Set_Menu_Location(0);
  // The menu opens on the choices of the game before.
  GV_Current_Settings.Give_Menu_Choices();
  Reset_Handshake(false);
  Move_Now = false;
}
