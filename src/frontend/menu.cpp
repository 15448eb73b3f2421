#include "frontend/menu.h"

#include <SDL_mixer.h>

#include "core/assets.h"
#include "core/game.h"
#include "core/main.h"
#include "frontend/files.h"
#include "frontend/input.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "platform/screen.h"

namespace {

// Menu rows, top to bottom.
const int Row_Difficulty = 0;
const int Row_Mode = 1;
const int Row_Music = 2;
const int Row_Start = 3;
const int Row_Exit = 4;

const int Music_Off = 4;

void GV_Difficulty_Up() {
  int difficulty = GrimsyVypra.Get_Difficulty();
  GrimsyVypra.Set_Difficulty(difficulty == 9 ? 1 : difficulty + 1);
}

void GV_Difficulty_Down() {
  int difficulty = GrimsyVypra.Get_Difficulty();
  GrimsyVypra.Set_Difficulty(difficulty == 1 ? 9 : difficulty - 1);
}

// A new mode changes the players and the respawn rule, and longest has its own
// preset, so the difficulty is applied again to fit the new mode.
void GV_Change_Mode(int mode) {
  GrimsyVypra.Set_Mode(mode);
  GrimsyVypra.Set_Difficulty(GrimsyVypra.Get_Difficulty());
}

void GV_Mode_Up() {
  int mode = GrimsyVypra.Get_Mode();
  GV_Change_Mode(mode <= 2 ? mode + 1 : 0);
}

void GV_Mode_Down() {
  int mode = GrimsyVypra.Get_Mode();
  GV_Change_Mode(mode > 0 ? mode - 1 : 3);
}

// Stops the current tune and starts the one of `value` at once, or stays silent for off.
void GV_Switch_Music(int value) {
  Mix_HaltMusic();
  if (value >= 0 && value < Music_Off) Mix_PlayMusic(music[value], -1);
  GrimsyVypra.Set_Music(value);
}

SDL_Surface* GV_Row_Label(int row, int location, SDL_Surface* plain, SDL_Surface* highlighted) {
  return row == location ? highlighted : plain;
}

SDL_Surface* GV_Mode_Image(int mode) {
  switch (mode) {
    case 0:
      return menu_adventure;
    case 1:
      return menu_longest;
    case 2:
      return menu_head_to_head;
    case 3:
      return menu_instant_head_to_head;
    default:
      return nullptr;
  }
}

SDL_Surface* GV_Music_Image(int value) {
  switch (value) {
    case 0:
      return menu_music_menu;
    case 1:
      return menu_music_grass;
    case 2:
      return menu_music_snow;
    case 3:
      return menu_music_desert;
    case 4:
      return menu_off;
    default:
      return nullptr;
  }
}

SDL_Surface* GV_Menu_Digit(int value) { return value >= 0 && value <= 9 ? menu_num[value] : nullptr; }

// Raises or lowers the value of a row; Start and Exit have none.
void GV_Row_Up(int row) {
  if (row == Row_Difficulty) GV_Difficulty_Up();
  if (row == Row_Mode) GV_Mode_Up();
  if (row == Row_Music) GV_Music_Up();
}

void GV_Row_Down(int row) {
  if (row == Row_Difficulty) GV_Difficulty_Down();
  if (row == Row_Mode) GV_Mode_Down();
  if (row == Row_Music) GV_Music_Down();
}

}  // namespace

void GV_Music_Up() {
  int value = GrimsyVypra.Get_Music();
  GV_Switch_Music(value >= 0 && value < Music_Off ? value + 1 : 0);
}

void GV_Music_Down() {
  int value = GrimsyVypra.Get_Music();
  GV_Switch_Music(value >= 1 && value <= Music_Off ? value - 1 : Music_Off);
}

void GV_Draw_Menu(int location) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  GV_Draw(menu, 0, 0);
  GV_Draw(GV_Row_Label(Row_Difficulty, location, menu_difficulty, menu_difficulty_alt), 140, 255);
  GV_Draw(GV_Menu_Digit(GrimsyVypra.Get_Difficulty()), 400, 255);
  GV_Draw(GV_Row_Label(Row_Mode, location, menu_players, menu_players_alt), 140, 315);
  GV_Draw(GV_Mode_Image(GrimsyVypra.Get_Mode()), 400, 315);
  GV_Draw(GV_Row_Label(Row_Music, location, menu_music, menu_music_alt), 140, 370);
  GV_Draw(GV_Music_Image(GrimsyVypra.Get_Music()), 400, 375);
  GV_Draw(GV_Row_Label(Row_Start, location, menu_start, menu_start_alt), 200, 430);
  GV_Draw(GV_Row_Label(Row_Exit, location, menu_exit, menu_exit_alt), 335, 490);
  GV_Draw(menu_high, 200, 550);
  // Read at every redraw, so the shown best score always belongs to the chosen mode.
  // A file without a number counts as 0, not as the mode shown before: that score
  // would otherwise be the one a game of this mode has to beat to be stored.
  f = 0;
  GV_High_Score(0, 0, GrimsyVypra.Get_Mode());
  GV_Score(f, 470, 500, 530, 560, 550, 1);
  GV_Screen_Push_Whole();
}

int GV_Menu_Pass(const SDL_Event& menu_event) {
  // Every test reads the held keys, so a key kept down acts again at each further
  // event; each acts on the row highlighted at that moment. The event's own key counts
  // as held too: on a slow machine a short press may be collected together with its
  // release, and it must not be lost.
  auto pressed = [&menu_event](int sym) { return GV_Key_Pressed(menu_event, sym); };
  if (pressed(SDLK_F12)) GV_Screenshot();
  for (int digit = 1; digit <= 9; ++digit) {
    if (pressed(SDLK_0 + digit)) GrimsyVypra.Set_Difficulty(digit);
  }
  if (pressed(SDLK_RETURN)) {
    const int row = GrimsyVypra.Get_Menu_Location();
    if (row == Row_Start) return 1;
    if (row == Row_Exit) GV_Quit();
    GV_Row_Up(row);
  }
  if (pressed(SDLK_ESCAPE)) GV_Quit();
  if (pressed(SDLK_RIGHT)) GV_Row_Up(GrimsyVypra.Get_Menu_Location());
  if (pressed(SDLK_LEFT)) GV_Row_Down(GrimsyVypra.Get_Menu_Location());
  if (pressed(SDLK_DOWN)) {
    int row = GrimsyVypra.Get_Menu_Location();
    GrimsyVypra.Set_Menu_Location(row == Row_Exit ? Row_Difficulty : row + 1);
  }
  if (pressed(SDLK_UP)) {
    int row = GrimsyVypra.Get_Menu_Location();
    GrimsyVypra.Set_Menu_Location(row == Row_Difficulty ? Row_Exit : row - 1);
  }
  GV_Draw_Menu(GrimsyVypra.Get_Menu_Location());
  return 0;
}

void GV_Menu() {
  keys = SDL_GetKeyState(nullptr);
  // The menu runs before the input thread exists, so it collects events itself. Key
  // presses from before it showed (the last moments of a game, the load) are not meant
  // for it and are dropped; a closed window is not.
  SDL_Event menu_event;
  while (SDL_PollEvent(&menu_event)) {
    if (menu_event.type == SDL_QUIT) GV_Quit();
  }
  GV_Draw_Menu(GrimsyVypra.Get_Menu_Location());
  for (;;) {
    SDL_WaitEvent(&menu_event);
    // Closing the window ends the program like the Exit row.
    if (menu_event.type == SDL_QUIT) GV_Quit();
    if (GV_Menu_Pass(menu_event)) return;
  }
}
