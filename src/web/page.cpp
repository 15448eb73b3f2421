#include "web/page.h"

#include "app/demo.h"
#include "app/main.h"
#include "app/watch.h"
#include "app/menu.h"
#include "gfx/bitmap.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/screen.h"
#include "session/clock.h"
#include "session/game.h"
#include "session/gamepad.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/music.h"
#include "session/replay.h"
#include "session/replay_file.h"
#include "session/replay_link.h"
#include "session/session.h"
#include "session/settings.h"
#include "session/steer.h"
#include "web/keep.h"
#include "web/touch.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

extern "C" {
// The browser's keys as the desktop's SDL tells them apart (keys.js).
void GV_Keys_Like_Desktop();
// Any input wakes the sleeping frame callback (frames.js).
void GV_Frames_Wake_On_Input();
}

namespace {

// What the page is doing: the menu, the demo over it, the short breath between the menu
// and play, play (its set-up and first countdown included), the after-game picture, a
// shared replay watched, and the end after the Exit row.
enum class Stage { Menu, Demo, Starting, Play, Over, Watch, Ended };

// The page's keys and clock drive its game as the desktop's do: each move recorded, and
// timed for the page's measurements of the move period.
class Page_Play : public GV_Local_Play {
 protected:
  void Move_Played(GV_Model&) override {
    EM_ASM({ (Module['moves'] = Module['moves'] || []).push(performance.now()); });
  }
};

// The page's one game: what it is doing and the round on the board. Written and read
// by the frame callback only (the page has one thread).
struct Page {
  Stage stage = Stage::Menu;
  GV_Round round;
  Uint32 last_touch = 0;  // the menu's last key, click or pad button: the demo waits for idleness
  Uint32 play_from = 0;   // when the breath after the menu is over and play is set up
  Uint32 due_in = 0;      // what the demo's or play's last frame said: until it is next due
  bool heard = false;     // a key came: the browser now lets the music play
  GV_Demo demo;
  GV_Watching watching;
  Page_Play driver;
  GV_Session session;
  SDL_Thread* no_input_thread = nullptr;  // the page hands each event to the input handler itself
} The_Page;

// A display frame: how often the page looks at what cannot wake it (a gamepad), and how
// long a move may come late before the beat starts again.
const Uint32 Frame_Ms = 16;

// The short breath between the menu and the first countdown.
const Uint32 Menu_To_Play_Ms = 250;

// True once `when` has come (the tick counter may wrap).
bool Has_Come(Uint32 when) { return static_cast<Sint32>(GV_Ticks() - when) >= 0; }

// True once the browser told the page of a gamepad (Listen_For_Leaving's listener).
// Pads are asked for only then: asking starts the browser's polling of them, which
// costs a page without a pad as much as one with.
bool Pad_Told() {
  return EM_ASM_INT({ return Module['padTold'] ? 1 : 0; });
}

// A browser shows a gamepad to the page only once one of its buttons was pressed: each
// menu, and each of its frames until one is open, looks again.
void Open_Pads_If_Told() {
  if (!GV_Pads.Any_Open() && Pad_Told()) GV_Pads.Open();
}

// One line under the picture, where the page says what the player should know.
void Say_Under_Picture(const std::string& line) {
  EM_ASM({ if (Module['say']) Module['say'](UTF8ToString($0)); }, line.c_str());
}

// The fragment of the page's address (from its '#'), where a shared replay's link
// carries the game.
std::string Page_Fragment() {
  const int length = EM_ASM_INT({ return lengthBytesUTF8(location.hash); });
  std::string fragment(static_cast<size_t>(length) + 1, '\0');
  EM_ASM({ stringToUTF8(location.hash, $0, $1); }, &fragment[0], length + 1);
  fragment.resize(static_cast<size_t>(length));
  return fragment;
}

// The SHARE button offers the link of the game just played, until the next game or
// replay; the page's script puts its own address in front.
void Offer_Share(const std::string& link_text) {
  EM_ASM({ if (Module['shareOffer']) Module['shareOffer'](UTF8ToString($0)); }, link_text.c_str());
}
void Withdraw_Share() {
  EM_ASM({ if (Module['shareOffer']) Module['shareOffer'](null); });
}

void Open_Menu() {
  Open_Pads_If_Told();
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
// loses the keyboard (play looks at the note between its moves), and when the browser
// tells of a gamepad (the menu then asks for pads).
void Listen_For_Leaving() {
  EM_ASM({
    Module['left'] = false;
    document.addEventListener(
        'visibilitychange', function() {
          if (document.visibilityState == 'hidden') Module['left'] = true;
        });
    window.addEventListener(
        'blur', function() { Module['left'] = true; });
    window.addEventListener(
        'gamepadconnected', function() {
          Module['padTold'] = true;
          if (Module['wakeFrame']) Module['wakeFrame']();
        });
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
  Withdraw_Share();
  GV_Current_Settings.Take_Menu_Choices();
  GV_Settings_Store();
  GV_Keep_Now();
  GV_Music_Start_Level(GrimsyVypra.Get_Level());
  GV_Computer_Take_Menu_Seats();
  // Only leaving during play holds it.
  Player_Left();
  The_Page.play_from = GV_Ticks() + Menu_To_Play_Ms;
  The_Page.stage = Stage::Starting;
}

// The breath after the menu over, play begins: set up, then its first countdown.
void Starting_Frame() {
  if (!Has_Come(The_Page.play_from)) return;
  The_Page.session.Begin(The_Page.driver, GV_Program_Model, The_Page.round.map.get(), The_Page.no_input_thread);
  The_Page.due_in = 0;
  The_Page.stage = Stage::Play;
}

// The menu takes each key as it comes; left alone long enough, the demo plays.
void Menu_Frame() {
  Open_Pads_If_Told();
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
  The_Page.demo.Begin();
  The_Page.due_in = 0;
  The_Page.stage = Stage::Demo;
}

// How many times a frame callback plays a session's frame that asked to be looked at
// again at once (a move just played, the wait for the next one to look at): the browser's
// timer is not asked for nothing, and the events that came are taken in between.
const int Looks_A_Frame = 3;

// The demo plays over the menu until a key, a click or its own end; then the menu again.
void Demo_Frame() {
  for (int look = 0; look < Looks_A_Frame && !The_Page.demo.Done(); look++) {
    The_Page.due_in = The_Page.demo.Frame(GV_Ticks());
    if (The_Page.due_in > 0) break;
  }
  if (!The_Page.demo.Done()) return;
  if (The_Page.demo.End() == Demo_Quit) return End_Page();
  GV_Draw_Menu(GV_Program.Get_Menu_Location());
  The_Page.last_touch = GV_Ticks();
  The_Page.stage = Stage::Menu;
}

// The game is over (or won and its congratulations closed): its session wrote the
// replay and showed the picture; the browser keeps the files.
void End_Play() {
  GV_Hold_Lift();
  GV_Keep_Now();
  // The bytes kept in the replays folder are these: the link plays that file.
  if (GV_Recorded().start) Offer_Share(GV_Link_Text(GV_Encode_Replay(GV_Recorded())));
  The_Page.stage = Stage::Over;
}

// A shared replay watched from its link: its keys as the desktop's watching has them
// (no taking over: the page plays a game only from its menu).
void Start_Watch() {
  Withdraw_Share();
  The_Page.watching.Begin(false);
  The_Page.due_in = 0;
  The_Page.stage = Stage::Watch;
}

// The page opened with a replay's link watches it; a link cut or damaged on its way
// says so under the picture, and the menu stays.
void Watch_Link_If_Given() {
  // Another fragment (a site's own mark, say) is no link of the game's.
  const std::string fragment = Page_Fragment();
  if (fragment.rfind(GV_Replay_Link_Mark, 0) != 0) return;
  std::string bytes;
  std::string why = GV_Replay_From_Fragment(fragment, bytes);
  if (why.empty()) why = GV_Watch_Load_Bytes(bytes);
  if (why.empty()) return Start_Watch();
  Say_Under_Picture("The replay of this link cannot be played: " + why + ".");
}

// The watching left (Escape, or Enter at its end): the menu as the player left it, not
// as the replay's game had it.
void End_Watch() {
  The_Page.watching.End();
  GV_Game_Reset();
  GV_Current_Settings.Give_Menu_Choices();
  GV_Music_Start_Menu();
  Open_Menu();
}

// The watching plays what is due; its end, when it first shows, is said under the
// picture.
void Watch_Frame() {
  for (int look = 0; look < Looks_A_Frame && !The_Page.watching.Done(); look++) {
    The_Page.due_in = The_Page.watching.Frame(GV_Ticks());
    const std::string verdict = The_Page.watching.New_Verdict();
    if (!verdict.empty()) Say_Under_Picture("T" + verdict.substr(1) + ".");
    if (The_Page.due_in > 0) break;
  }
  if (The_Page.watching.Done()) End_Watch();
}

// Each event goes to the input handler as the desktop's input thread would hand it (a
// pause or the quit prompt takes the next ones as its answer), then the session plays
// what is due. While play is set up and counts down the events wait, as the page's
// keys always did: a key pressed then turns the snake at its first move.
void Play_Frame() {
  for (int look = 0; look < Looks_A_Frame; look++) {
    if (The_Page.session.Playing()) {
      SDL_Event play_event;
      while (Game && SDL_PollEvent(&play_event) == 1) GV_Handle_Input_Event(play_event);
      if (Game) Hold_If_Player_Left();
    }
    The_Page.due_in = The_Page.session.Frame(GV_Ticks());
    if (The_Page.session.Done()) return End_Play();
    if (The_Page.due_in > 0) return;
  }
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

// What a session (play, the demo) said is next due, looked at once a display frame at
// least while a gamepad is open.
Uint32 Session_Due_In() {
  const Uint32 due_in = The_Page.due_in < Nothing_Due_Ms ? The_Page.due_in : Nothing_Due_Ms;
  return GV_Pads.Any_Open() && due_in > Frame_Ms ? Frame_Ms : due_in;
}

// How long until the frame callback runs again: until the next thing due (a move, a
// countdown's picture, a banner's end, the demo), so a standing page draws nothing and a
// move keeps its period rather than the display's. A key or a touch wakes it sooner.
Uint32 Next_Frame_In(Uint32 frame_start) {
  switch (The_Page.stage) {
    case Stage::Menu: return Menu_Due_In(frame_start);
    case Stage::Starting: return Due_In(The_Page.play_from, frame_start);
    case Stage::Demo:
    case Stage::Play:
    case Stage::Watch: return Session_Due_In();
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
    case Stage::Demo:
      Demo_Frame();
      break;
    case Stage::Starting:
      Starting_Frame();
      break;
    case Stage::Play:
      Play_Frame();
      break;
    case Stage::Over:
      Over_Frame();
      break;
    case Stage::Watch:
      Watch_Frame();
      break;
    case Stage::Ended:
      GV_Page_Show_Controls(GV_Page_Stage());
      emscripten_cancel_main_loop();
      return;
  }
  {
    // What the input handler drew meanwhile (a pause's or the quit prompt's banner, or
    // what it covered) reaches the canvas before the page sleeps.
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Carry_Out_Asked_Push();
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
  Watch_Link_If_Given();
  emscripten_set_main_loop(Frame, 0, 0);
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(Frame_Ms));
}

const char* GV_Page_Stage() {
  // The demo and the way into play are the menu's to the page's script and its tests:
  // the keys of play count once the first countdown is over.
  switch (The_Page.stage) {
    case Stage::Play: return The_Page.session.Playing() ? "play" : "menu";
    case Stage::Over: return "over";
    case Stage::Watch: return "watch";
    case Stage::Ended: return "ended";
    default: return "menu";
  }
}
