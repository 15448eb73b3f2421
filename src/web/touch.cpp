// The page played with the fingers: the page's script (touch.js) tells taps and swipes
// on the picture and presses of the buttons under it, and each becomes the key a
// keyboard player would press, pushed into SDL's queue. So a swipe steers through the
// same gate as an arrow key (one turn a move, never the reverse, a quick second turn
// kept when the settings keep it), the menu moves as with the arrows, and a hold of
// play takes the buttons' answers as it takes keys.
#include "web/touch.h"

#include "gfx/pictures.h"
#include "session/bindings.h"
#include "session/game.h"
#include "session/input.h"

#include <emscripten.h>

#include <cstring>

namespace {

// The gestures and buttons, as numbered by touch.js.
enum Touch {
  Touch_Tap,
  Touch_Up,
  Touch_Down,
  Touch_Left,
  Touch_Right,
  Touch_Pause,
  Touch_Resume,
  Touch_Quit,
  Touch_Yes,
  Touch_No,
  Touch_Return,
};

// The menu's rows top to bottom, by where they are drawn (their tops, in the 800 x 600
// picture), and the left edge of the values drawn beside the first three.
const int Row_Tops[] = {250, 310, 368, 426, 486};
const int Menu_Rows = 5;
const int Menu_Start_Row = 3;
const int Value_Left = 380;

void Push_Key(int sym) {
  SDL_Event press = {};
  press.type = SDL_KEYDOWN;
  press.key.state = SDL_PRESSED;
  press.key.keysym.sym = static_cast<SDL_Keycode>(sym);
  SDL_PushEvent(&press);
  press.type = SDL_KEYUP;
  press.key.state = SDL_RELEASED;
  SDL_PushEvent(&press);
}

// The row under the picture's height `y`, or -1 above the first.
int Row_At(int y) {
  int row = -1;
  for (int r = 0; r < Menu_Rows; r++) {
    if (y >= Row_Tops[r]) row = r;
  }
  return row;
}

// The arrows that take the menu's highlight to `row`, the shorter way never needed:
// the menu has five rows.
void Choose_Row(int row) {
  const int now = GV_Program.Get_Menu_Location();
  for (int r = now; r < row; r++) Push_Key(SDLK_DOWN);
  for (int r = now; r > row; r--) Push_Key(SDLK_UP);
}

// A tap on a row chooses it; on its value it also changes it, on START it starts, and
// on Exit once it is chosen it ends (a stray tap never ends the game).
void Menu_Tap(int x, int y) {
  const int row = Row_At(y);
  if (row < 0) return;
  const bool chosen = row == GV_Program.Get_Menu_Location();
  Choose_Row(row);
  if (row < Menu_Start_Row && x >= Value_Left) Push_Key(SDLK_RIGHT);
  if (row == Menu_Start_Row || (row > Menu_Start_Row && chosen)) Push_Key(SDLK_RETURN);
}

// A swipe left or right on a row changes its value; up and down move the highlight.
void Menu_Touch(int touch, int x, int y) {
  if (touch == Touch_Tap) return Menu_Tap(x, y);
  if (touch == Touch_Up) return Push_Key(SDLK_UP);
  if (touch == Touch_Down) return Push_Key(SDLK_DOWN);
  const int row = Row_At(y);
  if (row < 0 || row >= Menu_Start_Row) return;
  Choose_Row(row);
  Push_Key(touch == Touch_Right ? SDLK_RIGHT : SDLK_LEFT);
}

// Player 1's own keys: a swipe up is whatever key the settings steer up with.
void Play_Touch(int touch) {
  switch (touch) {
    case Touch_Up: return Push_Key(GV_Keys.Key(Action_Player1_Up));
    case Touch_Down: return Push_Key(GV_Keys.Key(Action_Player1_Down));
    case Touch_Left: return Push_Key(GV_Keys.Key(Action_Player1_Left));
    case Touch_Right: return Push_Key(GV_Keys.Key(Action_Player1_Right));
    case Touch_Pause: return Push_Key(GV_Keys.Key(Action_Pause));
    case Touch_Resume: return Push_Key(GV_Keys.Key(Action_Resume));
    case Touch_Quit: return Push_Key(GV_Keys.Key(Action_Quit));
    case Touch_Yes: return Push_Key(SDLK_y);
    case Touch_No: return Push_Key(SDLK_n);
    default: return;
  }
}

// The page's stage as last told (main thread).
const char* Told_Stage = "menu";

// What the buttons under the picture offer now, for touch.js.
const char* Controls_Now(const char* stage) {
  if (strcmp(stage, "play") != 0) return stage;
  if (GV_Program.Get_Pause() != 1) return "play";
  SDL_Surface* banner = GV_Held_Banner();
  if (banner && banner == quit) return "quit";
  return banner ? "paused" : "play";
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void GV_Page_Touch(int touch, int x, int y) {
  const char* stage = Told_Stage;
  if (strcmp(stage, "menu") == 0) return Menu_Touch(touch, x, y);
  if (strcmp(stage, "play") == 0) return Play_Touch(touch);
  if (strcmp(stage, "over") == 0 && (touch == Touch_Tap || touch == Touch_Return)) Push_Key(SDLK_RETURN);
}

void GV_Page_Show_Controls(const char* stage) {
  Told_Stage = stage;
  // The last told, so the script hears only of a change.
  static const char* told = nullptr;
  const char* now = Controls_Now(stage);
  if (told && strcmp(told, now) == 0) return;
  told = now;
  EM_ASM({ if (Module['controls']) Module['controls'](UTF8ToString($0)); }, now);
}
