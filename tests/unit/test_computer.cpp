// The computer player: it turns only through the players' gate, draws none of the game's
// random numbers, keeps out of pockets and leaves corridors too small for its body, and
// its snake ignores player 2's keys.
#include "app/demo.h"
#include "computer/board_view.h"
#include "computer/player.h"
#include "gfx/bitmap.h"
#include "model/man.h"
#include "model/obstacles.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/settings.h"
#include "session/steer.h"
#include "support/art.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Spot {
  int x, y;
};

class Computer : public GV_Play_Fixture {
 protected:
  void TearDown() override {
    GV_Computer_Steers[0] = false;
    GV_Computer_Steers[1] = false;
    GV_Play_Fixture::TearDown();
  }

  // A head-to-head game at difficulty 9 with the computer at player 2 (and at player 1
  // too when asked), seeded so its draws can be replayed.
  void Start_Head_To_Head(bool computer_one, unsigned seed) {
    srand(seed);
    GV_Computer_Steers[0] = computer_one;
    GV_Computer_Steers[1] = true;
    GV_Computer_Seat(9, 77);
    Start(Mode_Head_To_Head, 9);
  }

  // A quiet field for a hand-made board: player 1 (alone, or with player 2 far off at
  // its start), the blocks where given (the rest far away in the bottom row), one man of
  // type 3 as bait, the snake's head at `head` heading right with its body lying to the
  // left.
  void Lay_Board(const std::vector<Spot>& blocks, Spot bait, Spot head, int mode = Mode_Adventure) {
    Start(mode, 9);
    for (int k = 0; k < 22; k++) {
      const Spot at = k < static_cast<int>(blocks.size()) ? blocks[k] : Spot{20 + 20 * k, 500};
      Ob[k].Set_Coords(at.x, at.y);
    }
    GrimsyVypra.Set_Men(1);
    Place_Man(0, bait.x, bait.y, 3);
    snakes[0].Reset(head.x, head.y, Dir_Right, 1);
    snakes[0].Set_Alive(1);
    snakes[0].Set_Blink(0);
    snakes[0].Set_Current_Direction(Dir_Right);
  }

  // The decision of a computer that has already made `moves_before` moves on this board
  // without a death, with a meal at each of them when `fed`.
  int Decide(int skill, unsigned seed, int moves_before = 0, bool fed = false) {
    GV_Board_View view;
    view.Look(GV_Program_Model, 0);
    GV_Computer_Player player(skill, seed);
    for (int move = 0; move < moves_before; move++) {
      player.Decide(view);
      if (fed) player.Fed();
    }
    return player.Decide(view);
  }
};

TEST_F(Computer, TheGateTakesOneTurnAMoveAndNeverAReverse) {
  struct Case {
    const char* name;
    std::vector<int> tries;
    std::vector<bool> taken;
    int result;
  } cases[] = {
      {"the reverse is refused", {Dir_Left}, {false}, Dir_Right},
      {"the current direction is refused", {Dir_Right}, {false}, Dir_Right},
      {"a refusal does not use up the turn", {Dir_Left, Dir_Up}, {false, true}, Dir_Up},
      {"a second turn waits for the next move", {Dir_Up, Dir_Right}, {true, false}, Dir_Up},
      {"no U-turn within one move", {Dir_Down, Dir_Left}, {true, false}, Dir_Down},
  };
  for (const Case& c : cases) {
    Control_Input[1] = false;
    Current_Directions[1] = Dir_Right;
    for (size_t i = 0; i < c.tries.size(); i++) EXPECT_EQ(GV_Take_Turn(1, c.tries[i]), c.taken[i]) << c.name;
    EXPECT_EQ(Current_Directions[1], c.result) << c.name;
  }
  Control_Input[1] = true;  // a shut gate takes nothing
  Current_Directions[1] = Dir_Right;
  EXPECT_FALSE(GV_Take_Turn(1, Dir_Up));
}

// Two computers play a long game: every move of each snake is one step in its direction
// before or a quarter turn from it, never the reverse. (A snake put back at its start by
// a level change or a respawn makes no step.)
TEST_F(Computer, ItNeverReversesInPlay) {
  Start_Head_To_Head(true, 3);
  int turns = 0;
  for (int tick = 0; tick < 3000 && Game; tick++) {
    int before[2];
    Spot head[2];
    for (int p = 0; p < 2; p++) {
      before[p] = snakes[p].Get_Current_Direction();
      head[p] = {snakes[p].parts[0].x, snakes[p].parts[0].y};
    }
    Tick();
    for (int p = 0; p < 2; p++) {
      const int after = snakes[p].Get_Current_Direction();
      const int dx = snakes[p].parts[0].x - head[p].x;
      const int dy = snakes[p].parts[0].y - head[p].y;
      const bool stepped = (dx == 0) != (dy == 0) && dx * dx + dy * dy == 400;
      if (!stepped || before[p] > Dir_Down) continue;
      ASSERT_NE(after, GV_Opposite(before[p])) << "player " << p + 1 << " at tick " << tick;
      if (after != before[p]) turns++;
    }
  }
  EXPECT_GT(turns, 50) << "the computers steered";
}

// The direction player 2's snake moved with in the tick under way, caught at the first
// wait inside it (a level change waits before it puts the snakes back at their start).
GV_Snake* Watched = nullptr;
int Moved_With = -1;
void Catch_Direction() {
  if (Moved_With < 0) Moved_With = Watched[1].Get_Current_Direction();
}

// The computer's moves, replayed by a "human" through the same gate, give the same game:
// the same men in the same places and the same next number from rand(). Had the
// computer drawn a number of the game's, everything after it would differ.
TEST_F(Computer, ItDrawsNoNumberOfTheGame) {
  const int ticks = 1500;
  struct Man_State {
    int x, y, type;
    bool operator==(const Man_State& o) const { return x == o.x && y == o.y && type == o.type; }
  };
  auto men = [] {
    std::vector<Man_State> all;
    for (GV_Man& man : HottMen) all.push_back({man.Get_X(), man.Get_Y(), man.Get_Type()});
    return all;
  };
  const std::vector<Man_State> men_before = men();
  Start_Head_To_Head(false, 11);
  Watched = snakes;
  GV_Fake_Clock::on_wait = Catch_Direction;
  std::vector<int> moves;
  for (int tick = 0; tick < ticks && Game; tick++) {
    Moved_With = -1;
    Tick();
    Catch_Direction();
    moves.push_back(Moved_With);
  }
  GV_Fake_Clock::on_wait = nullptr;
  const std::vector<Man_State> men_with_computer = men();
  const int next_with_computer = rand();
  ASSERT_GT(snakes[1].Get_Score(), 50) << "the computer ate through a level, so men were placed again";

  // The same game again from the same men and seed, player 2 steered by the moves.
  GV_Game_Reset();
  Control_Input[0] = Control_Input[1] = true;
  GV_New_Round(round);
  for (int m = 0; m < 5; m++) Place_Man(m, men_before[m].x, men_before[m].y, men_before[m].type);
  srand(11);
  GV_Computer_Steers[1] = false;
  Start(Mode_Head_To_Head, 9);
  for (int move : moves) {
    if (Game) GV_Take_Turn(1, move);
    if (Game) Tick();
  }
  EXPECT_TRUE(men() == men_with_computer);
  EXPECT_EQ(rand(), next_with_computer);
}

TEST_F(Computer, ItKeepsOutOfAPocketSmallerThanItsBody) {
  // Right of the head lies a pocket of two cells with the bait inside; up and down are open.
  const std::vector<Spot> pocket = {{220, 180}, {240, 180}, {260, 200}, {220, 220}, {240, 220}};
  for (int skill : {1, 5, 9}) {
    for (unsigned seed = 1; seed <= 20; seed++) {
      Lay_Board(pocket, {240, 200}, {200, 200});
      const int chosen = Decide(skill, seed);
      EXPECT_TRUE(chosen == Dir_Up || chosen == Dir_Down)
          << "skill " << skill << " seed " << seed << ": " << chosen;
    }
  }
}

TEST_F(Computer, ItLeavesACorridorThatEndsTooSoon) {
  // A corridor one cell wide runs right from the head to a dead end three cells on, the
  // bait at its end; the only way out is the gap above the head.
  std::vector<Spot> corridor = {{300, 200}};
  for (int x = 120; x <= 280; x += 20) {
    if (x != 220) corridor.push_back({x, 180});
    corridor.push_back({x, 220});
  }
  for (int skill : {1, 5, 9}) {
    for (unsigned seed = 1; seed <= 20; seed++) {
      Lay_Board(corridor, {280, 200}, {220, 200});
      EXPECT_EQ(Decide(skill, seed), Dir_Up) << "skill " << skill << " seed " << seed;
    }
  }
}

// A head-to-head game that goes on without a death, or a long time without a meal in
// any game, makes the computer bold: it goes in for the bait in the pocket it kept out
// of, but never where the next step kills. Alone and fed it stays careful however long
// it lives.
TEST_F(Computer, ALongCalmOrALongHungerMakesItBold) {
  const std::vector<Spot> pocket = {{220, 180}, {240, 180}, {260, 200}, {220, 220}, {240, 220}};
  const std::vector<Spot> block_ahead = {{220, 200}};
  const int long_time = 5000;
  const struct {
    const char* name;
    const std::vector<Spot>& blocks;
    int mode, moves_before;
    bool fed, into_pocket;
  } cases[] = {
      {"calm head to head", pocket, Mode_Head_To_Head, 0, true, false},
      {"long life alone, fed", pocket, Mode_Adventure, long_time, true, false},
      {"long calm head to head, fed", pocket, Mode_Head_To_Head, long_time, true, true},
      {"long hunger alone", pocket, Mode_Adventure, long_time, false, true},
      {"long calm, a block ahead", block_ahead, Mode_Head_To_Head, long_time, false, false},
  };
  for (const auto& c : cases) {
    Lay_Board(c.blocks, {240, 200}, {200, 200}, c.mode);
    const int chosen = Decide(9, 1, c.moves_before, c.fed);
    EXPECT_EQ(chosen == Dir_Right, c.into_pocket) << c.name;
    EXPECT_NE(chosen, Dir_Left) << c.name;
  }
}

// The seated computers grow bold over a long calm (well fed: a point at every move),
// and a death of either snake calms both again.
TEST_F(Computer, ADeathOfEitherSnakeCalmsBothComputers) {
  Start_Head_To_Head(true, 5);
  auto turns = [this](int count) {
    for (int turn = 0; turn < count; turn++) {
      for (int p = 0; p < 2; p++) snakes[p].Set_Score(snakes[p].Get_Score() + 1);
      GV_Program_Model.gates_shut[0] = GV_Program_Model.gates_shut[1] = false;
      GV_Computer_Turns(GV_Program_Model);
    }
  };
  turns(5000);
  for (int p = 0; p < 2; p++)
    EXPECT_EQ(GV_Computer_Seated(p).Boldness(GV_Computer_View(p)), GV_Computer_Player::Boldest) << p;
  snakes[0].Set_Alive(0);
  turns(1);
  snakes[0].Set_Alive(1);
  turns(1);
  for (int p = 0; p < 2; p++) EXPECT_EQ(GV_Computer_Seated(p).Boldness(GV_Computer_View(p)), 0) << p;
}

TEST_F(Computer, TheMenusOpponentSeatsTheComputerAtPlayerTwoHeadToHead) {
  const struct {
    int mode, opponent;
    bool steers;
  } cases[] = {{Mode_Head_To_Head, Opponent_Computer, true},
               {Mode_Instant_Head_To_Head, Opponent_Computer, true},
               {Mode_Head_To_Head, Opponent_Human, false},
               {Mode_Adventure, Opponent_Computer, false}};
  for (const auto& c : cases) {
    GrimsyVypra.Set_Mode(c.mode);
    GrimsyVypra.Set_Opponent(c.opponent);
    GV_Computer_Take_Menu_Seats();
    EXPECT_FALSE(GV_Computer_Steers[0]) << "player 1 is always at the keys";
    EXPECT_EQ(GV_Computer_Steers[1], c.steers) << "mode " << c.mode << " opponent " << c.opponent;
  }
  GrimsyVypra.Set_Opponent(Opponent_Human);
}

TEST_F(Computer, PlayerTwosKeysSteerNothingWhenTheComputerPlays) {
  GV_Test_Held_Keys held;
  held.Hold({SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_UP});
  for (bool computer : {false, true}) {
    GV_Computer_Steers[1] = computer;
    for (int p = 0; p < 2; p++) {
      Control_Input[p] = false;
      Current_Directions[p] = Dir_Right;
    }
    GV_Handle_Input_Event(GV_Test_Wake_Event());
    EXPECT_EQ(Current_Directions[0], Dir_Up) << "player 1's keys still steer";
    EXPECT_EQ(Current_Directions[1], computer ? Dir_Right : Dir_Up) << "computer " << computer;
    EXPECT_EQ(Control_Input[1], !computer) << "the computer's gate stays open for the computer";
  }
}

// A game against the computer is player 1's: player 1, left to run into the border, dies
// with the computer alive; in head to head the computer comes back with it (no life lost
// for it), and player 1's last death ends the game, whatever lives the computer has.
TEST_F(Computer, AgainstTheComputerPlayerOnesDeathsDecide) {
  for (int mode : {Mode_Head_To_Head, Mode_Instant_Head_To_Head}) {
    SCOPED_TRACE(mode);
    GV_Game_Reset();
    GrimsyVypra.Set_Opponent(Opponent_Computer);
    srand(3);
    GV_Computer_Steers[1] = true;
    GV_Computer_Seat(9, 77);
    Start(mode, 9);
    snakes[0].Set_Lives(2);
    Game = true;
    int ticks = 0;
    while (snakes[0].Get_Lives() == 2 && ticks++ < 500) Tick();
    ASSERT_EQ(snakes[0].Get_Lives(), 1);
    EXPECT_EQ(snakes[1].Get_Lives(), 3) << "the computer lost a life";
    EXPECT_TRUE(snakes[0].Get_Alive()) << "player 1 waits for the computer";
    EXPECT_TRUE(snakes[1].Get_Alive());
    const bool computer_at_start = snakes[1].parts[0].x == GV_Open_Field.starts[1].x && snakes[1].parts[0].y == GV_Open_Field.starts[1].y;
    EXPECT_EQ(computer_at_start, mode == Mode_Head_To_Head)
        << "the round ended for both only in head to head";
    while (Game && ticks++ < 1000) Tick();
    EXPECT_FALSE(Game) << "the computer played on alone";
    EXPECT_EQ(snakes[0].Get_Lives(), 0);
    EXPECT_GT(snakes[1].Get_Lives(), 0);
  }
  GrimsyVypra.Set_Opponent(Opponent_Human);
  Game = true;
}

// Each wait of the demo counts here; at the given counts a key goes into the queue.
int Demo_Waits = 0;
std::map<int, int> Keys_At_Wait;
void Press_During_Demo() {
  auto key = Keys_At_Wait.find(++Demo_Waits);
  if (key == Keys_At_Wait.end()) return;
  SDL_Event press = GV_Test_Key_Down(key->second);
  SDL_PushEvent(&press);
}

// A demo plays two computer snakes in a game of its own, then leaves every file, the
// menu's choices, the best score and the men as they were; F12 takes its screenshot
// and lets it play on, any other key ends it.
TEST_F(Computer, ADemoStoresNothingAndGivesTheMenuBack) {
  GV_Test_Temp_Dir dir;
  std::filesystem::create_directory_symlink(std::string(GV_SOURCE_DIR) + "/pixmaps", "pixmaps");
  std::filesystem::create_directory("snaps");
  const std::map<std::string, std::string> files = {{"data", "120 HighScore"},
                                                    {"data1", "7 Snap"},
                                                    {"data2", "9 HighScore"},
                                                    {"settings", "mode = longest\n"}};
  for (const auto& file : files) dir.Write(file.first, file.second);
  demo_mark = GV_Test_Solid_Surface(100, 34, 250, 20, 200);
  auto listing = [] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
      names.push_back(entry.path());
    return names;
  };
  const std::vector<std::string> names_before = listing();
  for (int run = 0; run < 2; run++) {
    GrimsyVypra.Set_Mode(Mode_Longest);
    GrimsyVypra.Set_Difficulty(6);
    // The demo plays a level's track; the menu's row comes back, silent or its tune.
    const int music = run == 0 ? Music_Off : Music_Menu;
    GV_Program.Set_Music(music);
    GrimsyVypra.Set_Opponent(Opponent_Computer);
    GV_Program.Set_Menu_Location(2);
    GV_Program.Set_Snap(7);
    f = 120;
    Place_Man(0, 300, 200, 2);
    const int men_before = HottMen[0].Get_X() * 1000 + HottMen[0].Get_Y();
    Demo_Waits = 0;
    Keys_At_Wait = run == 0 ? std::map<int, int>{} : std::map<int, int>{{300, SDLK_F12}, {600, SDLK_a}};
    GV_Fake_Clock::on_wait = Press_During_Demo;
    const Uint32 began = GV_Fake_Clock::Now();
    EXPECT_EQ(GV_Demo_Play(), Demo_Ended);
    GV_Fake_Clock::on_wait = nullptr;
    const Uint32 played = GV_Fake_Clock::Now() - began;

    EXPECT_EQ(GV_Test_Pixel(352, 548), GV_Test_On_Screen(0xfa14c8)) << "the mark showed";
    EXPECT_EQ(GrimsyVypra.Get_Mode(), Mode_Longest);
    EXPECT_EQ(GrimsyVypra.Get_Difficulty(), 6);
    EXPECT_EQ(GrimsyVypra.Get_Players(), 1);
    EXPECT_EQ(GV_Program.Get_Music(), music);
    EXPECT_EQ(GrimsyVypra.Get_Opponent(), Opponent_Computer);
    EXPECT_EQ(GV_Program.Get_Menu_Location(), 2);
    EXPECT_EQ(GrimsyVypra.Get_Level(), 1);
    EXPECT_EQ(f, 120);
    EXPECT_EQ(HottMen[0].Get_X() * 1000 + HottMen[0].Get_Y(), men_before);
    EXPECT_FALSE(GV_Computer_Steers[0] || GV_Computer_Steers[1]);
    EXPECT_TRUE(Game);
    if (run == 0) {
      EXPECT_GE(played, 60000u) << "it played on its own until it ended";
      EXPECT_EQ(GV_Program.Get_Snap(), 7);
      EXPECT_EQ(listing(), names_before) << "no file came or went";
    } else {
      EXPECT_LT(played, 60000u) << "a key ended it";
      EXPECT_EQ(GV_Program.Get_Snap(), 8) << "F12 took one screenshot";
      EXPECT_TRUE(std::filesystem::exists("snaps/snap8.bmp"));
    }
    for (const auto& file : files) {
      const std::string expected = run == 1 && file.first == "data1" ? "8 Snap" : file.second;
      EXPECT_EQ(dir.Read(file.first), expected) << file.first;
    }
    dir.Write("data1", "7 Snap");
    std::filesystem::remove("snaps/snap8.bmp");
  }
}

// The demo listens during its countdowns too: its mark shows from the first picture, a
// key ends it at once, a closed window ends the program at once, and the window switch
// switches and lets it play on.
Uint32 Mark_Colour = 0;
bool Mark_Seen_At_Start = false;
SDL_Event Demo_Event_At[2];
int Demo_Event_Waits[2] = {0, 0};
void Act_During_Demo() {
  if (++Demo_Waits == 1) Mark_Seen_At_Start = GV_Test_Pixel(352, 548) == Mark_Colour;
  for (int e = 0; e < 2; e++) {
    if (Demo_Waits == Demo_Event_Waits[e]) SDL_PushEvent(&Demo_Event_At[e]);
  }
}

TEST_F(Computer, TheDemoAnswersDuringItsCountdown) {
  GV_Free(demo_mark);
  demo_mark = GV_Test_Solid_Surface(100, 34, 250, 20, 200);
  Mark_Colour = GV_Test_On_Screen(0xfa14c8);
  SDL_Event Alt_Return = GV_Test_Key_Down(SDLK_RETURN);
  Alt_Return.key.keysym.mod = KMOD_LALT;
  const struct {
    const char* what;
    SDL_Event first;
    int answer;
    bool played_on;
    bool switches;
  } cases[] = {
      {"a key ends the demo", GV_Test_Key_Down(SDLK_a), Demo_Ended, false, false},
      {"a closed window ends the program", GV_Test_Quit_Event(), Demo_Quit, false, false},
      {"F11 switches the screen", GV_Test_Key_Down(SDLK_F11), Demo_Ended, true, true},
      {"Alt with Return switches the screen", Alt_Return, Demo_Ended, true, true},
      // Alt pressed alone comes first of Alt with Return: it is not a player at the menu.
      {"Alt alone plays on", GV_Test_Key_Down(SDLK_LALT), Demo_Ended, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GV_Test_Fill_Screen(0, 0, 0);
    const bool was_window = GV_Screen_Is_Window();
    Demo_Waits = 0;
    Mark_Seen_At_Start = false;
    // The countdown waits in steps of 10 ms: the 5th wait falls within "READY?", the
    // 800th well into play.
    Demo_Event_At[0] = c.first;
    Demo_Event_At[1] = GV_Test_Key_Down(SDLK_a);
    Demo_Event_Waits[0] = 5;
    Demo_Event_Waits[1] = 800;
    GV_Fake_Clock::on_wait = Act_During_Demo;
    const Uint32 began = GV_Fake_Clock::Now();
    EXPECT_EQ(GV_Demo_Play(), c.answer);
    GV_Fake_Clock::on_wait = nullptr;
    const Uint32 played = GV_Fake_Clock::Now() - began;
    EXPECT_TRUE(Mark_Seen_At_Start) << "no mark during the countdown";
    if (c.played_on) {
      EXPECT_GT(played, 4000u) << "it stopped";
      EXPECT_EQ(GV_Screen_Is_Window() != was_window, c.switches);
      std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
      if (c.switches) GV_Screen_Switch();
    } else {
      EXPECT_LE(played, 60u) << "it waited for the countdown";
    }
    EXPECT_TRUE(Game);
    SDL_Event left;
    while (SDL_PollEvent(&left) == 1) {
    }
  }
}

}  // namespace
