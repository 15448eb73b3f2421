#include "app/menu.h"

#include "app/demo.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/bindings.h"
#include "session/clock.h"
#include "session/files.h"
#include "session/game.h"
#include "session/gamepad.h"
#include "session/input.h"
#include "session/music.h"
#include "session/settings.h"

namespace {

// Menu rows, top to bottom.
const int Row_Difficulty = 0;
const int Row_Mode = 1;
const int Row_Music = 2;
const int Row_Start = 3;
const int Row_Exit = 4;

void Difficulty_Up() {
  int difficulty = GrimsyVypra.Get_Difficulty();
  GrimsyVypra.Set_Difficulty(difficulty == 9 ? 1 : difficulty + 1);
}

void Difficulty_Down() {
  int difficulty = GrimsyVypra.Get_Difficulty();
  GrimsyVypra.Set_Difficulty(difficulty == 1 ? 9 : difficulty - 1);
}

// A new mode changes the players and the respawn rule, and longest has its own
// preset, so the difficulty is applied again to fit the new mode.
void Change_Mode(int mode) {
  GrimsyVypra.Set_Mode(mode);
  GrimsyVypra.Set_Difficulty(GrimsyVypra.Get_Difficulty());
}

// The mode row's values in their order: the four modes, then the two head-to-head modes
// with the computer as player 2.
const int Mode_Choices = 6;
const int First_Computer_Choice = 4;

int Mode_Choice() {
  const int mode = GrimsyVypra.Get_Mode();
  const bool computer = GrimsyVypra.Get_Opponent() == Opponent_Computer && mode >= Mode_Head_To_Head;
  return computer ? mode - Mode_Head_To_Head + First_Computer_Choice : mode;
}

void Change_Choice(int choice) {
  const bool computer = choice >= First_Computer_Choice;
  GrimsyVypra.Set_Opponent(computer ? Opponent_Computer : Opponent_Human);
  Change_Mode(computer ? choice - First_Computer_Choice + Mode_Head_To_Head : choice);
}

void Mode_Up() { Change_Choice((Mode_Choice() + 1) % Mode_Choices); }

void Mode_Down() { Change_Choice((Mode_Choice() + Mode_Choices - 1) % Mode_Choices); }

SDL_Surface* Row_Label(int row, int location, SDL_Surface* plain, SDL_Surface* highlighted) {
  return row == location ? highlighted : plain;
}

SDL_Surface* Mode_Image(int mode) {
  if (GrimsyVypra.Get_Opponent() == Opponent_Computer) {
    if (mode == Mode_Head_To_Head) return menu_versus_computer;
    if (mode == Mode_Instant_Head_To_Head) return menu_instant_versus_computer;
  }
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

SDL_Surface* Music_Image(int value) {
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

SDL_Surface* Menu_Digit(int value) { return value >= 0 && value <= 9 ? menu_num[value] : nullptr; }

// Raises or lowers the value of a row; Start and Exit have none.
void Row_Up(int row) {
  if (row == Row_Difficulty) Difficulty_Up();
  if (row == Row_Mode) Mode_Up();
  if (row == Row_Music) GV_Music_Up();
}

void Row_Down(int row) {
  if (row == Row_Difficulty) Difficulty_Down();
  if (row == Row_Mode) Mode_Down();
  if (row == Row_Music) GV_Music_Down();
}

// The keypad's digits and Enter do what the main keys do.
int Main_Key(int sym) {
  if (sym >= SDLK_KP0 && sym <= SDLK_KP9) return SDLK_0 + (sym - SDLK_KP0);
  if (sym == SDLK_KP_ENTER) return SDLK_RETURN;
  return sym;
}

// Leaving the menu, whichever way, keeps its choices for the next run.
int Leave(int answer) {
  GV_Current_Settings.Take_Menu_Choices();
  GV_Settings_Store();
  return answer;
}

// How long the menu may still wait for a key before the demo plays.
Uint32 Idle_Left(Uint32 last_touch) {
  const Uint32 idle = GV_Demo_Idle_Ms();
  if (idle == GV_Wait_Forever) return GV_Wait_Forever;
  const Uint32 waited = GV_Ticks() - last_touch;
  return waited < idle ? idle - waited : 0;
}

// The demo plays; then the menu shows again as it was, or the window was closed.
int Play_Demo() {
  const int ended = GV_Demo_Play();
  GV_Draw_Menu(GV_Program.Get_Menu_Location());
  return ended == Demo_Quit ? Menu_Exit : Menu_Stay;
}

}  // namespace

void GV_Music_Up() {
  int value = GV_Program.Get_Music();
  GV_Music_Choose(value >= 0 && value < Music_Off ? value + 1 : 0);
}

void GV_Music_Down() {
  int value = GV_Program.Get_Music();
  GV_Music_Choose(value >= 1 && value <= Music_Off ? value - 1 : Music_Off);
}

void GV_Draw_Menu(int location) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  GV_Draw(menu, 0, 0);
  GV_Draw(Row_Label(Row_Difficulty, location, menu_difficulty, menu_difficulty_alt), 140, 255);
  GV_Draw(Menu_Digit(GrimsyVypra.Get_Difficulty()), 400, 255);
  GV_Draw(Row_Label(Row_Mode, location, menu_players, menu_players_alt), 140, 315);
  GV_Draw(Mode_Image(GrimsyVypra.Get_Mode()), 400, 315);
  GV_Draw(Row_Label(Row_Music, location, menu_music, menu_music_alt), 140, 370);
  GV_Draw(Music_Image(GV_Program.Get_Music()), 400, 375);
  GV_Draw(Row_Label(Row_Start, location, menu_start, menu_start_alt), 200, 430);
  GV_Draw(Row_Label(Row_Exit, location, menu_exit, menu_exit_alt), 335, 490);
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
  // The pad's D-pad and its A and B buttons act as the arrows, Return and Escape.
  const int pad_key = GV_Gamepads::Menu_Key(menu_event);
  if (pad_key != 0) {
    SDL_Event key_event = {};
    key_event.type = SDL_KEYDOWN;
    key_event.key.keysym.sym = static_cast<SDLKey>(pad_key);
    return GV_Menu_Pass(key_event);
  }
  // Each key press acts once, at its own event, on the row highlighted at that moment.
  // The held-key state would repeat a held key at every other event (a release, the next
  // key) and, on a machine that falls behind, miss a press already released.
  if (menu_event.type != SDL_KEYDOWN) return Menu_Stay;
  if (GV_Is_Switch_Key(menu_event)) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Switch();
    return Menu_Stay;
  }
  const int row = GV_Program.Get_Menu_Location();
  const int sym = Main_Key(menu_event.key.keysym.sym);
  if (sym >= SDLK_1 && sym <= SDLK_9) GrimsyVypra.Set_Difficulty(sym - SDLK_0);
  switch (sym) {
    case SDLK_F12: GV_Screenshot(); break;
    case SDLK_ESCAPE: return Menu_Exit;
    case SDLK_RETURN:
      if (row == Row_Start) return Menu_Start;
      if (row == Row_Exit) return Menu_Exit;
      Row_Up(row);
      break;
    case SDLK_RIGHT: Row_Up(row); break;
    case SDLK_LEFT: Row_Down(row); break;
    case SDLK_DOWN: GV_Program.Set_Menu_Location(row == Row_Exit ? Row_Difficulty : row + 1); break;
    case SDLK_UP: GV_Program.Set_Menu_Location(row == Row_Difficulty ? Row_Exit : row - 1); break;
    default: break;
  }
  GV_Draw_Menu(GV_Program.Get_Menu_Location());
  return Menu_Stay;
}

int GV_Menu() {
  keys = SDL_GetKeyState(nullptr);
  // The menu runs before the input thread exists, so it collects events itself. Keys
  // pressed while the game loaded act now, in order.
  SDL_Event menu_event;
  GV_Draw_Menu(GV_Program.Get_Menu_Location());
  Uint32 last_touch = GV_Ticks();
  for (;;) {
    if (!GV_Wait_Event(&menu_event, Idle_Left(last_touch))) {
      if (Play_Demo() == Menu_Exit) return Leave(Menu_Exit);
      last_touch = GV_Ticks();
      continue;
    }
    // A key, a click or a pad's button counts as somebody at the menu.
    if (menu_event.type == SDL_KEYDOWN || menu_event.type == SDL_MOUSEBUTTONDOWN ||
        GV_Gamepads::Menu_Key(menu_event) != 0)
      last_touch = GV_Ticks();
    // Closing the window ends the program like the Exit row.
    const int answer = menu_event.type == SDL_QUIT ? Menu_Exit : GV_Menu_Pass(menu_event);
    if (answer != Menu_Stay) return Leave(answer);
  }
}
