#include "app/demo.h"

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "model/board.h"
#include "model/man.h"
#include "model/obstacles.h"
#include "model/snake.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/bindings.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/music.h"
#include "session/replay.h"
#include "session/replay_file.h"
#include "session/session.h"
#include "session/settings.h"
#include "session/steer.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// A demo stops after this long, and before player 1 could win (a won game would wait
// on its picture): the menu comes back and the demo plays again after the idle time.
const Uint32 Longest_Demo_Ms = 3u * 60u * 1000u;
const int Last_Demo_Score = 1300;

// What the menu had when the demo began, beside its game (which the demo does not
// touch: it plays a model of its own): the best score it shows, its music row (the demo
// plays a level's track) and the gates of the keys.
struct Kept_Menu {
  int best;
  int music;
  bool gates[GV_Model::Max_Players];
};

Kept_Menu Keep() {
  Kept_Menu kept;
  kept.best = f;
  kept.music = GV_Program.Get_Music();
  for (int p = 0; p < GV_Model::Max_Players; p++) kept.gates[p] = Control_Input[p];
  return kept;
}

void Give_Back(const Kept_Menu& kept) {
  GV_Program.Set_Update(0);
  f = kept.best;
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    GV_Computer_Steers[p] = false;
    GV_Record_Direction(p, Dir_Right);
    Control_Input[p] = kept.gates[p];
  }
  Move_Now = false;
  Game = true;
  // The menu's own tune again, from its start, or silence.
  GV_Music_Choose(kept.music);
}

// The game of the demo playing now; null between demos. Main thread.
const GV_Model* Shown = nullptr;

// The refusal of a damaged best game is said once a run, not at every demo; main thread.
bool Said_Best_Refused = false;

// The best game kept for the menu's mode, read into `best`; false when there is none, or
// when it is refused (said once; the computers' demo plays instead).
bool Read_Best(int mode, GV_Replay& best) {
  const std::string path = std::string(GV_Replays_Folder) + "/" + GV_Best_Replay_Name(mode);
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) return false;
  const std::string why = GV_Read_Replay_File(path.c_str(), best);
  if (why.empty()) return true;
  if (!Said_Best_Refused) fprintf(stderr, "gv: the best game %s is refused: %s\n", path.c_str(), why.c_str());
  Said_Best_Refused = true;
  return false;
}

// The demo of two computer snakes, head to head at the menu's difficulty: the rules of
// a human against the computer (the game is player 1's) do not hold.
void Set_Up_Computers(GV_Model& demo) {
  GV_Game& settings = demo.GrimsyVypra;
  const int difficulty = settings.Get_Difficulty();
  settings.Set_Level(1);
  settings.Set_Level_Points(0);
  settings.Set_Win(0);
  settings.Set_Active(0);
  settings.Set_Obstacle_Formation(0);
  settings.Set_Mode(Mode_Head_To_Head);
  settings.Set_Opponent(Opponent_Human);
  settings.Set_Difficulty(difficulty);
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    GV_Computer_Steers[p] = true;
    GV_Record_Direction(p, Dir_Right, true);
    demo.last_directions[p] = Dir_Right;
  }
  GV_Computer_Seat(difficulty, static_cast<uint32_t>(time(nullptr)));
  for (GV_Snake& snake : demo.snakes) snake = GV_Snake();
}

// The best game as it began, with its draws.
void Set_Up_Best(const GV_Replay& best, GV_Model& demo) {
  GV_Replay_Start(best, demo);
  GV_Program.Set_Pause(0);
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    GV_Computer_Steers[p] = false;
    GV_Record_Direction(p, demo.directions[p], true);
  }
}

// What an event during the demo asks for: nothing (it plays on), the end of the demo, or
// the end of the program. F12 takes its screenshot and the window switch switches, as
// in the menu.
int Answer(const SDL_Event& demo_event) {
  if (demo_event.type == SDL_QUIT) return Demo_Quit;
  if (demo_event.type == SDL_MOUSEBUTTONDOWN || demo_event.type == SDL_JOYBUTTONDOWN) return Demo_Ended;
  if (demo_event.type != SDL_KEYDOWN) return -1;
  if (demo_event.key.keysym.sym == SDLK_F12) {
    GV_Screenshot();
    return -1;
  }
  if (GV_Is_Switch_Key(demo_event)) {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    GV_Screen_Switch();
    return -1;
  }
  // A modifier pressed alone begins a combination (Alt with Return switches the screen,
  // as F11 does): the demo plays on until the key it goes with.
  const int sym = demo_event.key.keysym.sym;
  if (sym >= SDLK_NUMLOCK && sym <= SDLK_COMPOSE) return -1;
  return Demo_Ended;
}

// The demo drives its game as the menu's: a move each period, a key or a click ending
// it (during a countdown or a level change too), nothing recorded and no game-over
// picture; the computers' demo also stops after a while, and before player 1 could win
// (`capped`). No input thread runs: the demo takes the window's events itself.
class Demo_Driver : public GV_Local_Play {
 public:
  explicit Demo_Driver(bool capped) : capped(capped) {}
  // How the demo ended: Demo_Ended, Demo_Quit, or -1 while it plays.
  int answer = -1;

  bool Hears_Own_Events() const override { return true; }
  void Hear_Events() override {
    SDL_Event demo_event;
    while (answer < 0 && SDL_PollEvent(&demo_event) == 1) answer = Answer(demo_event);
    if (answer >= 0) Game = false;
  }
  int Look_For_Move(const GV_Model&, Uint32, Uint32, Uint32& due_in) override {
    // The demo's time and its first move count from the end of its first countdown.
    const Uint32 now = GV_Ticks();
    if (!moved) began = due_from = now;
    moved = true;
    if (answer >= 0) return Wait_Broken;
    const Uint32 period = static_cast<Uint32>(GrimsyVypra.Get_Speed());
    const Uint32 waited = now - due_from;
    due_in = waited < period ? period - waited : 0;
    return due_in > 0 ? Wait_Pending : Wait_Move;
  }
  void Move_Begins(GV_Model&) override { due_from = GV_Ticks(); }
  void Move_Played(GV_Model& model) override {
    const bool too_long = GV_Ticks() - began > Longest_Demo_Ms;
    if (capped && (too_long || model.Player_One_Snake().Get_Score() >= Last_Demo_Score)) Game = false;
  }
  bool Holds_Go_On() override { return answer < 0; }
  bool Records_Game() const override { return false; }
  bool Shows_Game_Over() const override { return false; }

 private:
  bool capped;
  bool moved = false;
  Uint32 began = 0;
  Uint32 due_from = 0;
};

}  // namespace

Uint32 GV_Demo_Idle_Ms() {
  // GV_DEMO_IDLE wins over the settings file: the end-to-end tests and the CPU bench
  // keep the demo out of their menus with it.
  const int seconds = GV_Demo_Idle_Seconds(stderr);
  return seconds > 0 ? static_cast<Uint32>(seconds) * 1000u : GV_Wait_Forever;
}

const GV_Model* GV_Demo_Game() { return Shown; }

// One demo, from its start to its end, as frames.
struct GV_Demo::Playing {
  Kept_Menu kept;
  GV_Replay best;
  bool shows_best = false;
  std::unique_ptr<GV_Model> game;
  GV_Replay_Keys best_keys{best, true};
  Map map{1};
  std::unique_ptr<Demo_Driver> driver;
  std::unique_ptr<GV_Driving> driving;
  SDL_Thread* no_thread = nullptr;
  GV_Session session;
};

GV_Demo::GV_Demo() = default;
GV_Demo::~GV_Demo() {
  if (playing) End();
}

void GV_Demo::Begin() {
  playing = std::make_unique<Playing>();
  Playing& demo = *playing;
  demo.kept = Keep();
  // No score of the demo's can beat this, so none is ever stored.
  f = INT_MAX;
  demo.shows_best = Read_Best(GrimsyVypra.Get_Mode(), demo.best);
  // The demo's game starts from the menu's (its settings, men and blocks) and is its own.
  demo.game = std::make_unique<GV_Model>(GV_Program_Model);
  if (demo.shows_best) {
    Set_Up_Best(demo.best, *demo.game);
  } else {
    Set_Up_Computers(*demo.game);
  }
  if (demo.shows_best) GV_Part_Keys = &demo.best_keys;
  Game = true;
  GV_Music_Start_Level(demo.game->GrimsyVypra.Get_Level());
  GV_Panel_Mark = demo_mark;
  demo.driver = std::make_unique<Demo_Driver>(!demo.shows_best);
  demo.driving = std::make_unique<GV_Driving>(demo.driver.get());
  Shown = demo.game.get();
  demo.session.Begin(*demo.driver, *demo.game, &demo.map, demo.no_thread);
}

Uint32 GV_Demo::Frame(Uint32 now) { return playing->session.Frame(now); }

bool GV_Demo::Done() const { return playing->session.Done(); }

int GV_Demo::End() {
  const int answer = playing->driver->answer;
  Shown = nullptr;
  GV_Panel_Mark = nullptr;
  GV_Part_Keys = nullptr;
  const Kept_Menu kept = playing->kept;
  playing.reset();
  Give_Back(kept);
  return answer >= 0 ? answer : Demo_Ended;
}

int GV_Demo_Play() {
  GV_Demo demo;
  demo.Begin();
  for (;;) {
    const Uint32 due_in = demo.Frame(GV_Ticks());
    if (demo.Done()) return demo.End();
    GV_Sleep_Or_Event(due_in);
  }
}
