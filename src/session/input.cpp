#include "session/input.h"

#include "gfx/bitmap.h"
#include "model/step.h"
#include "platform/events.h"
#include "platform/screen.h"
#include "platform/snap.h"
#include "platform/wake.h"
#include "session/assets.h"
#include "session/bindings.h"
#include "session/clock.h"
#include "session/driver.h"
#include "session/files.h"
#include "session/game.h"
#include "session/gamepad.h"
#include "session/music.h"

#include <cstdio>

std::atomic<bool> Control_Input[GV_Model::Max_Players];
std::atomic<int> Current_Directions[GV_Model::Max_Players];
Uint8* keys = nullptr;
SDL_Event event;
std::mutex GV_Direction_Lock;
std::atomic<bool> GV_Quit_Requested{false};
std::atomic<unsigned> GV_Escape_Presses{0};
std::atomic<bool> GV_Computer_Steers[GV_Model::Max_Players];
std::atomic<bool> GV_Turn_Queue{false};

namespace {

// The turn each player keeps for the next move (turn_queue), -1 for none; guarded by
// GV_Direction_Lock.
int Kept_Turns[GV_Model::Max_Players];

// Every seat starts with its gate shut, heading right, steered by its keys and keeping
// no turn; set before anything runs.
const bool Seats_Set = [] {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    Control_Input[p] = true;
    Current_Directions[p] = Dir_Right;
    GV_Computer_Steers[p] = false;
    Kept_Turns[p] = -1;
  }
  return true;
}();

const int Screenshot_Limit = 998;

// A closed window (or a request to end the program) during play: the game ends as after
// a confirmed quit prompt, and the program then ends cleanly.
void End_On_Quit() {
  GV_Quit_Requested = true;
  Game = false;
}

// A copy of `screen` as it is now, or null when there is none.
SDL_Surface* Copy_Screen() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  return GV_Screen_Copy(nullptr);
}

// The gate, by the model's rule (GV_Turn_Allowed) on the input thread's own gate and
// direction; taking a turn shuts the gate until the next move. The caller holds
// GV_Direction_Lock.
bool Turn_Locked(int player, int code) {
  if (!GV_Turn_Allowed(Control_Input[player], Current_Directions[player], code)) return false;
  Control_Input[player] = true;
  Current_Directions[player] = code;
  return true;
}

// Reads a player's held direction keys (under the screen lock, which guards the key
// state) and hands them to the turn rule, or in a network game to the network, which
// plays them on both computers through the same rule.
void Take_Direction(int player, const SDL_Event& input_event) {
  unsigned pressed = 0;
  // A player's pad steers like the keys: its held direction counts as a held key.
  const int pad = GV_Pads.Held(player);
  {
    // The four keys are read at one moment of the key state, under one taking of its lock.
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    for (int k = 0; k < 4; k++) {
      if (pad == k || GV_Key_Pressed(input_event, GV_Keys.Direction_Key(player, k))) pressed |= 1u << k;
    }
  }
  GV_Play_Driver* driver = GV_Play_Driven();
  if (!driver || !driver->Take_Turn_Keys(player, pressed)) GV_Take_Held_Turn(player, pressed);
}

// What answers a hold: true once the event ends it.
using Hold_Answer = bool (*)(const SDL_Event&);

// The hold in progress: its banner, its place, a copy of what it covers and what answers
// it; empty while nothing holds the game. Guarded by GV_Screen_Lock.
struct Held_Banner {
  SDL_Surface* image = nullptr;
  short x = 0;
  short y = 0;
  SDL_Surface* under = nullptr;
  Hold_Answer answer = nullptr;
} Held;

// A copy of the part of `screen` that `banner` drawn at (x, y) will cover; null without
// a screen or a banner.
SDL_Surface* Copy_Under(SDL_Surface* banner, short x, short y) {
  if (!banner) return nullptr;
  const SDL_Rect area = {x, y, static_cast<Uint16>(banner->w), static_cast<Uint16>(banner->h)};
  return GV_Screen_Copy(&area);
}

// Ends the hold's banner: what it covered comes back at once, whatever shows (the
// playfield, a countdown number, the level-complete or congratulations picture). The
// main thread draws nothing under a banner but the play frames, which repaint the
// whole field after a hold anyway.
void Lift_Banner() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  if (Held.under && screen) {
    SDL_Rect place = {Held.x, Held.y, 0, 0};
    SDL_BlitSurface(Held.under, nullptr, screen, &place);
    GV_Screen_Ask_Whole_Push();
  }
  if (Held.under) SDL_FreeSurface(Held.under);
  Held = {};
}

// The answer of the hold in progress, or null.
Hold_Answer Hold_In_Progress() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  return Held.answer;
}

// Holds the game behind `banner` drawn at (x, y) until `answer` says the hold is over: the
// events from now on go to the answer alone (GV_Handle_Input_Event); the main thread
// pushes the banner to the window.
void Begin_Hold(SDL_Surface* banner, short x, short y, Hold_Answer answer) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  Held = {banner, x, y, Copy_Under(banner, x, y), answer};
  GV_Draw(banner, x, y);
  GV_Screen_Ask_Whole_Push();
  GV_Program.Set_Pause(1);
}

// An event while a hold lasts: a closed window ends the game as everywhere else, the
// window switch switches, and the hold ends once answered or once the game itself has
// ended, so a stopping game never waits on a player. True when the hold ended.
bool Answer_Hold(Hold_Answer answer, const SDL_Event& hold_event) {
  if (hold_event.type == SDL_QUIT) End_On_Quit();
  if (GV_Is_Switch_Key(hold_event)) GV_Screen_Ask_Switch();
  if (!answer(hold_event) && Game) return false;
  GV_Hold_Lift();
  return true;
}

// The pause banner tells to press R; with the resume bound to another key, the banner
// that names no key, so it never sends a player to a key that does nothing.
SDL_Surface* Pause_Banner() { return GV_Keys.Key(Action_Resume) == SDLK_r ? paused : paused_plain; }

bool Pause_Answered(const SDL_Event& answer) {
  return GV_Pads.Take(answer) || GV_Key_Pressed(answer, GV_Keys.Key(Action_Resume));
}

void Pause() { Begin_Hold(Pause_Banner(), 208, 150, Pause_Answered); }

bool Quit_Answered(const SDL_Event& answer) {
  if (GV_Key_Pressed(answer, SDLK_y)) {
    Game = false;
    return true;
  }
  return GV_Key_Pressed(answer, SDLK_n);
}

void Quit_Prompt() {
  GV_Play_Driver* driver = GV_Play_Driven();
  if (driver && driver->Take_Quit_Key()) return;
  Begin_Hold(quit, 180, 150, Quit_Answered);
}

// The code of an event that asks for a hold (GV_Ask_Hold): this, plus the ask.
const int Hold_Ask_Code = 0x4756;

bool Is_Hold_Ask(const SDL_Event& input_event) {
  return input_event.type == SDL_USEREVENT && input_event.user.code >= Hold_Ask_Code &&
         input_event.user.code <= Hold_Ask_Code + Hold_Ask_No;
}

// Carries out what the event asks, as the keys of the player here would.
void Carry_Out_Hold_Ask(const SDL_Event& ask_event) {
  const Hold_Answer answer = Hold_In_Progress();
  switch (ask_event.user.code - Hold_Ask_Code) {
    case Hold_Ask_Pause:
      if (!answer) Pause();
      break;
    case Hold_Ask_Quit_Prompt:
      if (!answer) Quit_Prompt();
      break;
    case Hold_Ask_Resume:
      if (answer == Pause_Answered) GV_Hold_Lift();
      break;
    case Hold_Ask_No:
      if (answer == Quit_Answered) GV_Hold_Lift();
      break;
  }
}

// Each player's direction from the held keys (the computer's snakes are steered by the
// computer alone).
void Take_Directions(const SDL_Event& input_event) {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    if (!GV_Computer_Steers[p]) Take_Direction(p, input_event);
  }
}

}  // namespace

bool GV_Take_Turn(int player, int code) {
  std::lock_guard<std::mutex> lock(GV_Direction_Lock);
  return Turn_Locked(player, code);
}

bool GV_Take_Held_Turn(int player, unsigned pressed) {
  std::lock_guard<std::mutex> lock(GV_Direction_Lock);
  const int code = GV_Held_Turn(Current_Directions[player], pressed);
  if (code < 0) return false;
  if (Turn_Locked(player, code)) {
    Kept_Turns[player] = -1;
    return true;
  }
  // Allowed after the turn already taken (GV_Held_Turn saw that one as the direction).
  if (GV_Turn_Queue) Kept_Turns[player] = code;
  return false;
}

void GV_Take_Kept_Turns_Locked() {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    if (Kept_Turns[p] < 0 || Control_Input[p]) continue;
    Turn_Locked(p, Kept_Turns[p]);
    Kept_Turns[p] = -1;
  }
}

void GV_Forget_Kept_Turns() {
  std::lock_guard<std::mutex> lock(GV_Direction_Lock);
  for (int& kept : Kept_Turns) kept = -1;
}

SDL_Surface* GV_Held_Banner() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  return Held.image;
}

void GV_Record_Direction(int player, int code, bool shut_gate) {
  std::lock_guard<std::mutex> lock(GV_Direction_Lock);
  // A turn kept for a snake that died or came back would steer its next life.
  Kept_Turns[player] = -1;
  Current_Directions[player] = code;
  if (shut_gate) Control_Input[player] = true;
}

bool GV_Key_Pressed(const SDL_Event& input_event, int sym) {
  if (input_event.type == SDL_KEYDOWN && input_event.key.keysym.sym == sym) return true;
  return GV_Key_Held(sym);
}

bool GV_Key_Held(int sym) {
  if (!keys || sym < 0 || sym >= SDLK_LAST) return false;
  // The main thread rewrites the key state while it collects events under this lock.
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  return keys[sym] != 0;
}

bool GV_Draw_If_No_Banner(const std::function<void()>& draw) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  if (Held.image) return false;
  draw();
  return true;
}

bool GV_Draw_Without_Banner(const std::function<void()>& draw, bool (*go_on)()) {
  for (;;) {
    if (GV_Draw_If_No_Banner(draw)) return true;
    // The input thread wakes the main thread when the hold ends; one who listens beside
    // it is asked at least this often, so it notices a peer gone silent.
    GV_Sleep(go_on ? Listen_Every_Ms : GV_Wait_Forever);
    if (go_on && !go_on()) return false;
  }
}

void GV_Redraw_Held_Banner() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  if (Held.image) GV_Draw(Held.image, Held.x, Held.y);
}

void GV_Screenshot() {
  // A counter file beyond the last number (even beyond int) starts again from 0 rather
  // than overflowing; one below 0 counts as 0, so no name ever holds a minus sign.
  const int last = GV_Program.Get_Snap() < 0 ? 0 : GV_Program.Get_Snap();
  GV_Program.Set_Snap(last >= Screenshot_Limit ? 0 : last + 1);
  char name[64];
  snprintf(name, sizeof name, "snaps/snap%d.bmp", GV_Program.Get_Snap());
  // The picture is copied under the screen lock and written after it, so the game loop
  // never waits for a disk while a screenshot is saved.
  SDL_Surface* picture = Copy_Screen();
  if (picture) {
    GV_Snap_Save(picture, name);
    SDL_FreeSurface(picture);
  }
  GV_Snap_Count(1, GV_Program.Get_Snap());
}

void handleKey(SDL_KeyboardEvent key) {
  // The command keys are the player's own (GV_Keys), so they are compared, not switched on.
  const int sym = key.keysym.sym;
  if (sym == GV_Keys.Key(Action_Music)) GV_Music_Toggle();
  if (sym == GV_Keys.Key(Action_Pause)) Pause();
  if (sym == GV_Keys.Key(Action_Quit)) Quit_Prompt();
  if (sym == GV_Keys.Key(Action_Screenshot)) GV_Screenshot();
}

void GV_Handle_Input_Event(const SDL_Event& input_event) {
  if (Is_Hold_Ask(input_event)) return Carry_Out_Hold_Ask(input_event);
  // While a pause or the quit prompt holds the game, every event is its answer or
  // nothing; the event that ends it still steers with the keys held then.
  if (const Hold_Answer answer = Hold_In_Progress()) {
    if (Answer_Hold(answer, input_event)) Take_Directions(input_event);
    return;
  }
  if (input_event.type == SDL_QUIT) End_On_Quit();
  // A player who switches to another window is not there to steer: the game holds as
  // after the pause key, until the resume key.
  if (input_event.type == SDL_ACTIVEEVENT && !input_event.active.gain &&
      (input_event.active.state & SDL_APPINPUTFOCUS))
    return Pause();
  if (GV_Pads.Take(input_event)) return Pause();
  if (input_event.type == SDL_KEYDOWN && input_event.key.keysym.sym == SDLK_ESCAPE) GV_Escape_Presses++;
  // The switch between window and whole screen is the main thread's, which owns the display.
  if (GV_Is_Switch_Key(input_event)) {
    GV_Screen_Ask_Switch();
  } else if (input_event.type == SDL_KEYDOWN) {
    handleKey(input_event.key);
  }
  Take_Directions(input_event);
}

void GV_Ask_Hold(GV_Hold_Ask ask) {
  SDL_Event ask_event = {};
  ask_event.type = SDL_USEREVENT;
  ask_event.user.code = Hold_Ask_Code + ask;
  SDL_PushEvent(&ask_event);
}

void GV_Hold_Lift() {
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    if (!Held.answer) return;
    Lift_Banner();
    GV_Program.Set_Pause(0);
    GV_Program.Set_Update(1);
  }
  // The main thread may sleep on the hold (a picture waiting for the banner to go).
  GV_Wake_Main();
}

namespace {

// What the main thread's waits look at, besides the time: a change wakes it.
struct Main_Waits_On {
  bool game;
  int pause;
  unsigned escapes;
  bool operator!=(const Main_Waits_On& other) const {
    return game != other.game || pause != other.pause || escapes != other.escapes;
  }
};

Main_Waits_On What_Main_Waits_On() { return {Game, GV_Program.Get_Pause(), GV_Escape_Presses}; }

}  // namespace

int GV_Control_Check(void*) {
  if (!Game) return 1;
  // The thread sleeps until the main thread hands it an event; it never polls.
  while (Game && GV_Input_Events.Take(&event)) {
    const Main_Waits_On before = What_Main_Waits_On();
    GV_Handle_Input_Event(event);
    if (What_Main_Waits_On() != before) GV_Wake_Main();
  }
  return 0;
}

SDL_Thread* GV_Input_Start() {
  GV_Input_Events.Open();
  return SDL_CreateThread(GV_Control_Check, nullptr);
}

void GV_Input_Stop(SDL_Thread*& thread) {
  if (!thread) return;
  Game = false;
  // The thread sleeps in its wait for an event; closing the hand-over wakes it to see
  // that play is over, and gives the events it did not take back to SDL's queue.
  GV_Input_Events.Close();
  SDL_WaitThread(thread, nullptr);
  thread = nullptr;
  // A hold in progress ends with the thread that answered it.
  GV_Hold_Lift();
}
