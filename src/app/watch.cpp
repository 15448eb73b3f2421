#include "app/watch.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/main.h"
#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "platform/screen.h"
#include "session/bindings.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/music.h"
#include "session/replay.h"
#include "session/replay_file.h"
#include "session/replay_wind.h"
#include "session/session.h"
#include "session/take_over.h"

namespace {

// The replay being watched, and its kept points for winding; made once before the
// window opens. Main thread.
GV_Replay Watched;
std::unique_ptr<GV_Replay_Wind> Wind;
// The move the watching opens paused at (--at), or none: it plays from its start.
const long No_Move = -1;
long Open_At = No_Move;

// Right is held (four times faster); P paused it; Escape or a closed window left it.
// Main thread.
bool Fast = false;
bool Paused = false;
bool Left = false;
// The move the watcher asked to be shown (a step or a wind), until it is; or No_Move.
// Main thread.
long Wind_Asked = No_Move;
// T asked for the game to be taken over at the move on screen; and whether it may be
// (not in the page, which has no input thread to play it). Main thread.
bool Take_Asked = false;
bool May_Take_Over = true;
// The watching's speed, in halves of the game's own: 1 (half), 2, 4 or 8 (four times).
// Main thread.
Uint32 Speed_Halves = 2;

const Uint32 Fast_Factor = 4;
// How far Page Up and Page Down wind, in milliseconds of play.
const Uint32 Wind_Jump_Ms = 10000;

// The move on screen: where the watched game's check of the recording has come.
long Shown_Move();

// Asks for move `move` to be shown (held within the replay), paused when `pause`.
void Ask_Wind(long move, bool pause) {
  Wind_Asked = std::max(0L, std::min(move, Wind->Length()));
  if (pause) Paused = true;
}

// The moves ten seconds of play take at the game's speed as it stands.
long Jump_Moves() {
  const Uint32 period = static_cast<Uint32>(std::max(1, GrimsyVypra.Get_Speed()));
  return static_cast<long>(std::max(1u, Wind_Jump_Ms / period));
}

// The keys that step, wind, set the speed and take the game over; others do nothing.
void Answer_Wind_Key(SDLKey key) {
  switch (key) {
    case SDLK_COMMA: Ask_Wind(Shown_Move() - 1, true); return;
    case SDLK_PERIOD: Ask_Wind(Shown_Move() + 1, true); return;
    case SDLK_PAGEUP: Ask_Wind(Shown_Move() - Jump_Moves(), false); return;
    case SDLK_PAGEDOWN: Ask_Wind(Shown_Move() + Jump_Moves(), false); return;
    case SDLK_HOME: Ask_Wind(0, false); return;
    case SDLK_END: Ask_Wind(Wind->Length(), false); return;
    case SDLK_1: Speed_Halves = 1; return;
    case SDLK_2: Speed_Halves = 2; return;
    case SDLK_3: Speed_Halves = 4; return;
    case SDLK_4: Speed_Halves = 8; return;
    // A game over has nothing left to take over.
    case SDLK_t: Take_Asked = May_Take_Over && Shown_Move() < Wind->Length(); return;
    default: return;
  }
}

// What one event asks of the replay: the keys of watching, screenshots and the window
// switch; Escape and a closed window leave.
void Answer(const SDL_Event& watch_event) {
  if (watch_event.type == SDL_QUIT) Left = true;
  if (watch_event.type == SDL_KEYUP && watch_event.key.keysym.sym == SDLK_RIGHT) Fast = false;
  if (watch_event.type != SDL_KEYDOWN) return;
  const SDLKey key = watch_event.key.keysym.sym;
  if (GV_Is_Switch_Key(watch_event)) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Switch();
  } else if (key == SDLK_ESCAPE) {
    Left = true;
  } else if (key == SDLK_RIGHT) {
    Fast = true;
  } else if (key == SDLK_p) {
    Paused = !Paused;
  } else if (key == SDLK_F12) {
    GV_Screenshot();
  } else {
    Answer_Wind_Key(key);
  }
}

// Whether the watching goes on as it is: no wind asked, no take-over.
bool Watching_Goes_On() { return Wind_Asked == No_Move && !Take_Asked; }

// The events queued, up to a wind or a take-over asked: those after it (a screenshot,
// the player's first keys) wait for the move it shows.
void Take_Pending() {
  SDL_Event watch_event;
  while (Watching_Goes_On() && SDL_PollEvent(&watch_event) == 1) Answer(watch_event);
}

// The countdowns and level changes listen here, as no input thread runs; a wind or a
// take-over asked cuts them short.
bool Listen_While_Held() {
  Take_Pending();
  if (Left || GV_Quit_Requested) Game = false;
  return !Left && Watching_Goes_On();
}

// True for the Return (or keypad Enter) that the game-over picture asks for.
bool Is_Enter(const SDL_Event& watch_event) {
  if (watch_event.type != SDL_KEYDOWN || GV_Is_Switch_Key(watch_event)) return false;
  return watch_event.key.keysym.sym == SDLK_RETURN || watch_event.key.keysym.sym == SDLK_KP_ENTER;
}

// The game-over picture of a game taken over stays until Enter (as it says), Escape or a
// closed window: a replay watched on its own has no menu to go back to, so the watching
// ends.
void Wait_For_Leaving() {
  SDL_Event watch_event;
  while (!Left && !GV_Quit_Requested) {
    if (!GV_Wait_Event(&watch_event, GV_Wait_Forever)) continue;
    if (Is_Enter(watch_event)) Left = true;
    Answer(watch_event);
  }
}

// The thin bar on the panel, between the scores, that shows how far into the replay the
// picture is: the moves shown light, those to come dark. It is the panel's mark while
// the watched game goes on; the game-over picture is the game's own, without it.
class Progress_Bar {
 public:
  static const int Width = 100;
  static const int Height = 4;

  Progress_Bar() {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    SDL_Rect area = {0, 0, Width, Height};
    bar = GV_Screen_Copy(&area);
    GV_Panel_Mark = bar;
  }
  ~Progress_Bar() {
    GV_Panel_Mark = nullptr;
    GV_Free(bar);
  }
  Progress_Bar(const Progress_Bar&) = delete;
  Progress_Bar& operator=(const Progress_Bar&) = delete;

  // The bar at `move` of `length`, drawn at the next frame.
  void Set(long move, long length) {
    if (!bar) return;
    const Sint16 done = static_cast<Sint16>(length > 0 ? Width * std::min(move, length) / length : Width);
    SDL_Rect shown = {0, 0, static_cast<Uint16>(done), Height};
    SDL_Rect to_come = {done, 0, static_cast<Uint16>(Width - done), Height};
    SDL_FillRect(bar, &to_come, SDL_MapRGB(bar->format, 40, 40, 40));
    SDL_FillRect(bar, &shown, SDL_MapRGB(bar->format, 230, 230, 230));
  }
  // Whether the bar shows in the pictures drawn from now on.
  void Shows(bool shown) { GV_Panel_Mark = shown ? bar : nullptr; }
  // The bar at `move` drawn and pushed now, over the frame of that move.
  void Show(long move, long length) {
    Set(move, length);
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    const SDL_Rect area = GV_Draw_Panel_Mark();
    GV_Screen_Push_Area(area.x, area.y, area.w, area.h);
  }

 private:
  SDL_Surface* bar = nullptr;
};

// A watched replay drives its game from the replay's keys, with no input thread (the
// watcher's events are taken here): a move each period (of the watching's speed) after
// the last, none while paused, the watcher's keys heard in the countdowns and level
// changes too, the game stopped where it went apart from its record. A wind asked breaks
// the game off, for the watching to go on from the move asked. Nothing is recorded and no
// score is a best score.
class Watch_Driver : public GV_Local_Play {
 public:
  Watch_Driver(const GV_Replay& replay, Progress_Bar& bar) : check(replay), bar(bar) {}
  GV_Replay_Check check;

  bool Hears_Own_Events() const override { return true; }
  void Hear_Events() override { Listen_While_Held(); }
  // The next move is due a period after the wait began (of the watching's speed, a
  // quarter of it while Right is held), never while paused.
  int Look_For_Move(const GV_Model&, Uint32 wait_start, Uint32, Uint32& due_in) override {
    if (Left || GV_Quit_Requested || !Watching_Goes_On()) return Wait_Broken;
    if (Paused) {
      due_in = GV_Wait_Forever;
      return Wait_Pending;
    }
    const Uint32 game_period = static_cast<Uint32>(GrimsyVypra.Get_Speed());
    const Uint32 period = game_period * 2 / Speed_Halves / (Fast ? Fast_Factor : 1);
    const Uint32 waited = GV_Ticks() - wait_start;
    due_in = waited < period ? period - waited : 0;
    return due_in > 0 ? Wait_Pending : Wait_Move;
  }
  void Move_Played(GV_Model& model) override {
    if (!check.Moved(model)) Game = false;
    bar.Shows(Game);
    if (Game) bar.Show(check.Moves(), Wind->Length());
  }
  bool Holds_Go_On() override { return Listen_While_Held(); }
  bool Records_Game() const override { return false; }
  bool Shows_Game_Over() const override { return !Left && !GV_Quit_Requested; }
  bool Stores_Best_Score() const override { return false; }

 private:
  Progress_Bar& bar;
};

// The driver of the watching in play, for the move on screen.
Watch_Driver* Watching = nullptr;

long Shown_Move() { return Watching ? Watching->check.Moves() : 0; }

// The program's game made the replay's at `move`, to go on from there, with the level's
// music if the level is another.
void Go_On_At(long move, GV_Model& model, Map* map, GV_Replay_Keys& keys) {
  const int level_before = model.GrimsyVypra.Get_Level();
  Wind->Go_On_At(move, model, map, keys, Watching->check);
  if (model.GrimsyVypra.Get_Level() != level_before) GV_Music_Start_Level(model.GrimsyVypra.Get_Level());
}

}  // namespace

namespace {

// The kept points of the replay just read, and the move to open at; "" or why the
// replay cannot be watched.
std::string Ready_To_Wind(std::string why, long open_at) {
  if (why.empty()) {
    Wind = std::make_unique<GV_Replay_Wind>(Watched);
    if (open_at > Wind->Length())
      why = "it has " + std::to_string(Wind->Length()) + " moves, --at " + std::to_string(open_at) +
            " is past its end";
  }
  if (why.empty()) Open_At = open_at;
  return why;
}

}  // namespace

bool GV_Watch_Load(const char* path, long open_at) {
  const std::string why = Ready_To_Wind(GV_Read_Replay_File(path, Watched), open_at);
  if (why.empty()) return true;
  fprintf(stderr, "gv: the replay %s is refused: %s\n", path, why.c_str());
  return false;
}

std::string GV_Watch_Load_Bytes(const std::string& bytes) {
  return Ready_To_Wind(GV_Decode_Replay(bytes, Watched), No_Move);
}

namespace {

// The program's game made the replay's as it began, its seats steered by its keys alone.
void Begin_Watching(GV_Model& model) {
  GV_Replay_Start(Watched, model);
  // A game played silent is watched silent.
  GV_Program.Set_Music(Watched.music);
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    Current_Directions[p] = model.directions[p];
    Control_Input[p] = true;
    GV_Computer_Steers[p] = false;
  }
  Game = true;
  GV_Music_Start_Level(model.GrimsyVypra.Get_Level());
}

// The replay at the move asked, shown with the bar there (none when the game is over
// at that move: its game-over picture follows).
void Wind_To_Asked(GV_Model& model, Map* map, GV_Replay_Keys& keys, Progress_Bar& bar) {
  bar.Set(Wind_Asked, Wind->Length());
  bar.Shows(true);
  Go_On_At(Wind_Asked, model, map, keys);
  bar.Shows(Game);
  Wind_Asked = No_Move;
}

// The game taken over at the move on screen, played to its end as the player's: the
// input thread takes the keys, as in play, and the bar is gone.
void Play_Taken_Over(GV_Model& model, Map* map, Progress_Bar& bar) {
  bar.Shows(false);
  GV_Take_Over taking;
  taking.Begin(Watched, *Wind, Shown_Move(), model, map);
  GV_Driving driving(&taking);
  SDL_Thread* input_thread = GV_Input_Start();
  GV_Session session;
  session.Begin(taking, model, map, input_thread, GV_Session::Start::Going_On);
  GV_Run_Session(session);
}

}  // namespace

// One watching of the loaded replay, from its first picture to its leaving.
struct GV_Watching::Showing {
  // The watched game's session, or the game-over picture that waits for a key.
  enum class Stage { Session, Over, Done };
  Stage stage = Stage::Session;
  GV_Round round;
  std::unique_ptr<GV_Replay_Keys> keys;
  std::unique_ptr<Progress_Bar> bar;
  std::unique_ptr<Watch_Driver> driver;
  std::unique_ptr<GV_Driving> driving;
  SDL_Thread* no_thread = nullptr;
  std::unique_ptr<GV_Session> session;
  // How it ended, once the end showed: said once, the first time.
  std::string verdict;
  bool verdict_new = false;
};

GV_Watching::GV_Watching() = default;
GV_Watching::~GV_Watching() {
  if (showing) End();
}

void GV_Watching::Begin(bool takes_over) {
  // A watching begins afresh: nothing held from one watched before.
  Fast = Paused = Left = Take_Asked = false;
  May_Take_Over = takes_over;
  Wind_Asked = No_Move;
  Speed_Halves = 2;
  showing = std::make_unique<Showing>();
  Showing& shown = *showing;
  GV_Load_Phase();
  GV_Model& model = GV_Program_Model;
  GV_New_Round(shown.round);
  Begin_Watching(model);
  shown.keys = std::make_unique<GV_Replay_Keys>(Watched, true);
  GV_Part_Keys = shown.keys.get();
  shown.bar = std::make_unique<Progress_Bar>();
  shown.bar->Set(0, Wind->Length());
  shown.driver = std::make_unique<Watch_Driver>(Watched, *shown.bar);
  Watching = shown.driver.get();
  shown.driving = std::make_unique<GV_Driving>(shown.driver.get());
  if (Open_At != No_Move) Ask_Wind(Open_At, true);
  Begin_Session(GV_Session::Start::Set_Up);
}

// The watched game's session, going on from the move asked when a wind was asked: each
// wind ends the game shown and goes on from there, with no countdown.
void GV_Watching::Begin_Session(GV_Session::Start start) {
  Showing& shown = *showing;
  if (Wind_Asked != No_Move) {
    Wind_To_Asked(GV_Program_Model, shown.round.map.get(), *shown.keys, *shown.bar);
    start = GV_Session::Start::Going_On;
  }
  shown.session = std::make_unique<GV_Session>();
  shown.session->Begin(*shown.driver, GV_Program_Model, shown.round.map.get(), shown.no_thread, start);
  shown.stage = Showing::Stage::Session;
}

Uint32 GV_Watching::Frame(Uint32 now) {
  Showing& shown = *showing;
  if (shown.stage == Showing::Stage::Session) return Session_Frame(now);
  if (shown.stage == Showing::Stage::Over) return Over_Frame();
  return GV_Wait_Forever;
}

Uint32 GV_Watching::Session_Frame(Uint32 now) {
  Showing& shown = *showing;
  const Uint32 due_in = shown.session->Frame(now);
  if (!shown.session->Done()) return due_in;
  const int played = shown.session->Outcome();
  if (Left || GV_Quit_Requested || Take_Asked || (played != Play_Broken && played != Play_Over)) {
    shown.stage = Showing::Stage::Done;
    return 0;
  }
  if (played == Play_Broken) {  // a wind was asked
    Begin_Session(GV_Session::Start::Going_On);
    return 0;
  }
  if (shown.verdict.empty()) {
    shown.verdict = shown.driver->check.Verdict(GV_Program_Model);
    shown.verdict_new = true;
  }
  shown.stage = Showing::Stage::Over;
  return 0;
}

// The game-over picture stays until Enter (as it says), Escape, a closed window or a
// wind back into the game.
Uint32 GV_Watching::Over_Frame() {
  Showing& shown = *showing;
  SDL_Event watch_event;
  while (!Left && Wind_Asked == No_Move && SDL_PollEvent(&watch_event) == 1) {
    if (Is_Enter(watch_event)) Left = true;
    Answer(watch_event);
  }
  if (Left || GV_Quit_Requested) {
    shown.stage = Showing::Stage::Done;
    return 0;
  }
  if (Wind_Asked != No_Move) {
    Begin_Session(GV_Session::Start::Going_On);
    return 0;
  }
  return GV_Wait_Forever;
}

bool GV_Watching::Done() const { return showing->stage == Showing::Stage::Done; }

std::string GV_Watching::New_Verdict() {
  if (!showing || !showing->verdict_new) return "";
  showing->verdict_new = false;
  return showing->verdict;
}

bool GV_Watching::Take_Over_Asked() const { return Take_Asked && !Left && !GV_Quit_Requested; }

bool GV_Watching::Left_Asked() const { return Left; }

void GV_Watching::Take_Over() {
  Showing& shown = *showing;
  Play_Taken_Over(GV_Program_Model, shown.round.map.get(), *shown.bar);
  if (!Left && !GV_Quit_Requested) Wait_For_Leaving();
}

void GV_Watching::End() {
  Watching = nullptr;
  GV_Part_Keys = nullptr;
  showing.reset();
}

void GV_Watch() {
  GV_Watching watching;
  watching.Begin();
  for (;;) {
    const Uint32 due_in = watching.Frame(GV_Ticks());
    const std::string verdict = watching.New_Verdict();
    if (!verdict.empty()) {
      printf("%s\n", verdict.c_str());
      fflush(stdout);
    }
    if (watching.Done()) break;
    GV_Sleep_Or_Event(due_in);
  }
  if (watching.Take_Over_Asked()) watching.Take_Over();
  watching.End();
}
