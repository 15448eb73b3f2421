#include "web/page.h"

#include "app/demo.h"
#include "app/main.h"
#include "app/menu.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "session/clock.h"
#include "session/game.h"
#include "session/gamepad.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/music.h"
#include "session/replay.h"
#include "session/settings.h"
#include "session/steer.h"
#include "web/keep.h"
#include "web/touch.h"

#include <emscripten.h>

#include <cstdio>

extern "C" {
// The browser's keys as the desktop's SDL tells them apart (keys.js).
void GV_Keys_Like_Desktop();
// Any input wakes the sleeping frame callback (frames.js).
void GV_Frames_Wake_On_Input();
}

namespace {

enum class Stage { Menu, Play, Over, Ended };

// The page's one game: what it is doing and the round on the board. Written and read
// by the frame callback only (the page has one thread).
struct Page {
  Stage stage = Stage::Menu;
  GV_Round round;
  Uint32 last_touch = 0;  // the menu's last key, click or pad button: the demo waits for idleness
  Uint32 move_due = 0;    // when the next move of play is due
  bool heard = false;     // a key came: the browser now lets the music play
} The_Page;

// A display frame: how often the page looks at what cannot wake it (a gamepad), and how
// long a move may come late before the beat starts again.
const Uint32 Frame_Ms = 16;

// The short breath between the menu and the first countdown.
const Uint32 Menu_To_Play_Ms = 250;

// True once `when` has come (the tick counter may wrap).
bool Has_Come(Uint32 when) { return static_cast<Sint32>(GV_Ticks() - when) >= 0; }

void Open_Menu() {
  // A browser shows a gamepad to the page only once one of its buttons was pressed: each
  // menu looks again.
  GV_Pads.Open();
  GV_Load_Phase();
  GV_New_Round(The_Page.round);
  GV_Draw_Menu(GV_Program.Get_Menu_Location());
  The_Page.last_touch = GV_Ticks();
  The_Page.stage = Stage::Menu;
}

// The Exit row: a page cannot close itself, so the game stops, says so and offers to
// play again (the page's own script shows the line and the button).
void End_Page() {
  GV_Audio_Music_Stop();
  GV_Keep_Now();
  EM_ASM(if (Module['ended']) Module['ended']('the Exit row was chosen'););
  The_Page.stage = Stage::Ended;
}

// Escape (or a pad's B) in the menu: on the desktop it ends the program, which a page
// cannot do; a key pressed by habit must not end the game there, so the menu leaves it.
bool Is_Menu_Escape(const SDL_Event& menu_event) {
  if (menu_event.type == SDL_KEYDOWN && menu_event.key.keysym.sym == SDLK_ESCAPE) return true;
  return GV_Gamepads::Menu_Key(menu_event) == SDLK_ESCAPE;
}

// From the page's start, the page's script notes when the tab is hidden or the page
// loses the keyboard; play looks at the note between its moves.
void Listen_For_Leaving() {
  EM_ASM({
    Module['left'] = false;
    document.addEventListener(
        'visibilitychange', function() {
          if (document.visibilityState == 'hidden') Module['left'] = true;
        });
    window.addEventListener(
        'blur', function() { Module['left'] = true; });
  });
}

// True once since the tab was last hidden or the page last lost the keyboard.
bool Player_Left() {
  return EM_ASM_INT({
    var left = Module['left'];
    Module['left'] = false;
    return left ? 1 : 0;
  });
}

// A player who left the page is not there to steer: play holds as after the pause key,
// until the resume key, the way the desktop game holds when its window loses the
// keyboard. The input handler takes the same focus loss the desktop's SDL reports.
void Hold_If_Player_Left() {
  if (!Player_Left()) return;
  SDL_Event focus_lost = {};
  focus_lost.type = SDL_ACTIVEEVENT;
  focus_lost.active.gain = 0;
  focus_lost.active.state = SDL_APPINPUTFOCUS;
  GV_Handle_Input_Event(focus_lost);
  // Leaving again while held asks for no second hold once the player is back.
  Player_Left();
}

// Browsers play sound only after the player touched the page: the menu's music starts
// again with the first key.
void Hear_First_Key(const SDL_Event& page_event) {
  if (The_Page.heard || page_event.type != SDL_KEYDOWN) return;
  The_Page.heard = true;
  GV_Music_Start_Menu();
}

void Start_Play() {
  GV_Current_Settings.Take_Menu_Choices();
  GV_Settings_Store();
  GV_Keep_Now();
  GV_Music_Start_Level(GrimsyVypra.Get_Level());
  GV_Computer_Take_Menu_Seats();
  // No input thread: a hold of play takes the events itself while it lasts.
  GV_Input_Events.Open();
  // Only leaving during play holds it.
  Player_Left();
  GV_Delay(Menu_To_Play_Ms);
  GV_Record_Begin(GV_Program_Model);
  GV_Setup_Play(GV_Program_Model, The_Page.round.map.get());
  The_Page.move_due = GV_Ticks() + static_cast<Uint32>(GrimsyVypra.Get_Speed());
  The_Page.stage = Stage::Play;
}

// The menu takes each key as it comes; left alone long enough, the demo plays.
void Menu_Frame() {
  SDL_Event menu_event;
  while (SDL_PollEvent(&menu_event) == 1) {
    Hear_First_Key(menu_event);
    if (menu_event.type == SDL_KEYDOWN || menu_event.type == SDL_MOUSEBUTTONDOWN ||
        GV_Gamepads::Menu_Key(menu_event) != 0)
      The_Page.last_touch = GV_Ticks();
    if (Is_Menu_Escape(menu_event)) continue;
    const int answer = GV_Menu_Pass(menu_event);
    if (answer == Menu_Start) return Start_Play();
    if (answer == Menu_Exit) {
      GV_Current_Settings.Take_Menu_Choices();
      GV_Settings_Store();
      return End_Page();
    }
  }
  const Uint32 idle = GV_Demo_Idle_Ms();
  if (idle == GV_Wait_Forever || !Has_Come(The_Page.last_touch + idle)) return;
  if (GV_Demo_Play() == Demo_Quit) return End_Page();
  GV_Draw_Menu(GV_Program.Get_Menu_Location());
  The_Page.last_touch = GV_Ticks();
}

// The game is over (or won and its congratulations closed): the replay is written,
// the picture shows, and the browser keeps the files.
void End_Play(bool won) {
  GV_Input_Events.Close();
  GV_Record_End(GV_Program_Model, GV_Play_Stores_Best_Score());
  if (!won) GV_End_Game(GV_Program_Model, The_Page.round.map.get());
  GV_Keep_Now();
  The_Page.stage = Stage::Over;
}

// Each move is timed for the page's measurements of the move period.
void Note_Move() {
  EM_ASM({ (Module['moves'] = Module['moves'] || []).push(performance.now()); });
}

void Play_Move() {
  SDL_Thread* no_input_thread = nullptr;
  // The page's keys and clock drive its game as the desktop's do: the move, recorded.
  GV_Local_Play here;
  const int ticked = here.Play_Tick(GV_Program_Model, The_Page.round.map.get(), true, no_input_thread);
  Note_Move();
  if (ticked == Tick_Won) return End_Play(true);
  const Uint32 period = static_cast<Uint32>(GrimsyVypra.Get_Speed());
  The_Page.move_due += period;
  // A move that held the game (a level change, a countdown after a death) starts the
  // beat again from its end.
  if (Has_Come(The_Page.move_due + Frame_Ms)) The_Page.move_due = GV_Ticks() + period;
}

// Each event goes to the input handler as the desktop's input thread would hand it; a
// hold (pause, quit prompt) returns once answered, and play goes on from there, the
// next move a whole period after it.
void Play_Frame() {
  const Uint32 before = GV_Ticks();
  SDL_Event play_event;
  while (Game && SDL_PollEvent(&play_event) == 1) GV_Handle_Input_Event(play_event);
  if (Game) Hold_If_Player_Left();
  const Uint32 held = GV_Ticks() - before;
  if (held > Frame_Ms) The_Page.move_due += held;
  if (Game && Has_Come(The_Page.move_due)) Play_Move();
  if (The_Page.stage == Stage::Play && !Game) End_Play(false);
}

// After a game only Return or keypad Enter does anything: the menu of the next game.
void Over_Frame() {
  SDL_Event after_game;
  while (SDL_PollEvent(&after_game) == 1) {
    const int answer = GV_Restart_Answer(after_game);
    if (answer == Restart_Quit) return End_Page();
    if (answer == Restart_New_Game) {
      GV_Game_Reset();
      return Open_Menu();
    }
  }
}

// The longest the frame callback sleeps with nothing due; any input wakes it sooner
// (frames.js).
const Uint32 Nothing_Due_Ms = 60 * 60 * 1000;

// How long until `due`, from the frame's start: 0 once it has come.
Uint32 Due_In(Uint32 due, Uint32 frame_start) {
  const Sint32 due_in = static_cast<Sint32>(due - frame_start);
  return due_in <= 0 ? 0 : static_cast<Uint32>(due_in);
}

// The menu waits for the demo's start, or a display frame while a gamepad is open: a
// browser tells of a pad's buttons only when asked.
Uint32 Menu_Due_In(Uint32 frame_start) {
  if (GV_Pads.Any_Open()) return Frame_Ms;
  const Uint32 idle = GV_Demo_Idle_Ms();
  if (idle == GV_Wait_Forever) return Nothing_Due_Ms;
  return Due_In(The_Page.last_touch + idle, frame_start);
}

// How long until the frame callback runs again: until the next thing due (a move, the
// demo), so a standing page draws nothing and a move keeps its period rather than the
// display's. A key or a touch wakes it sooner.
Uint32 Next_Frame_In(Uint32 frame_start) {
  switch (The_Page.stage) {
    case Stage::Menu: return Menu_Due_In(frame_start);
    case Stage::Play:
      if (GV_Program.Get_Pause() == 1 || GV_Pads.Any_Open()) return Frame_Ms;
      return Due_In(The_Page.move_due, frame_start);
    default: return GV_Pads.Any_Open() ? Frame_Ms : Nothing_Due_Ms;
  }
}

void Frame() {
  const Uint32 frame_start = GV_Ticks();
  EM_ASM({ Module['frameRan'](); });
  switch (The_Page.stage) {
    case Stage::Menu:
      Menu_Frame();
      break;
    case Stage::Play:
      Play_Frame();
      break;
    case Stage::Over:
      Over_Frame();
      break;
    case Stage::Ended:
      GV_Page_Show_Controls(GV_Page_Stage());
      emscripten_cancel_main_loop();
      return;
  }
  GV_Page_Show_Controls(GV_Page_Stage());
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(Next_Frame_In(frame_start)));
}

}  // namespace

void GV_Page_Start() {
  GV_Keys_Like_Desktop();
  GV_Frames_Wake_On_Input();
  Listen_For_Leaving();
  Open_Menu();
  emscripten_set_main_loop(Frame, 0, 0);
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(Frame_Ms));
}

const char* GV_Page_Stage() {
  static const char* const names[] = {"menu", "play", "over", "ended"};
  return names[static_cast<int>(The_Page.stage)];
}
