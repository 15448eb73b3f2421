// Seeded games of every mode, played tick by tick on the dummy screen, end exactly as
// they were recorded: the same scores, lengths, heads, lives and level, the same number
// of random draws and the same last picture. Anything that reshapes how a move is
// played and drawn must leave every one of them as it was.
//
// To record them anew (only when a change of the game's rules is meant):
//   GV_RECORD_GAMES=tests/unit/data/recorded_games.txt build/tests/test_recorded_games
#include "gfx/bitmap.h"
#include "gfx/map.h"
#include "model/events.h"
#include "model/man.h"
#include "model/model.h"
#include "model/obstacles.h"
#include "model/snake.h"
#include "model/step.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/steer.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/sdl_env.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every rand() of the game in this process, counted on its way to the C library's.
long Random_Draws = 0;

}  // namespace

extern "C" int rand(void) {
  using Rand = int (*)(void);
  static const Rand real_rand = reinterpret_cast<Rand>(dlsym(RTLD_NEXT, "rand"));
  Random_Draws++;
  return real_rand();
}

namespace {

// A game stops here if nobody has lost by then: long enough for levels to change.
const int Most_Moves = 1500;

// One recorded game: who plays which mode, and the seed of both the game's draws and
// the keys' own generator.
struct Game_Setup {
  int mode;
  bool computer_one;  // the computer steers player 1 (else random keys)
  bool computer_two;  // the computer steers player 2 in a two-player mode
  int difficulty;
  unsigned seed;
};

// How many games each kind of pilot plays in each mode: random keys die soon and cost
// little, the computer plays long games through levels and respawns.
struct Pilots {
  bool computer_one;
  bool computer_two;
  int games;
};

std::vector<Game_Setup> All_Setups() {
  const Pilots one_player[] = {{false, false, 40}, {true, false, 4}};
  const Pilots two_players[] = {{false, false, 40}, {true, true, 4}, {false, true, 8}};
  std::vector<Game_Setup> setups;
  unsigned seed = 1;
  auto add = [&](int mode, const Pilots& pilots) {
    for (int game = 0; game < pilots.games; game++, seed++)
      setups.push_back({mode, pilots.computer_one, pilots.computer_two, 1 + static_cast<int>(seed % 9), seed});
  };
  for (int mode : {Mode_Adventure, Mode_Longest})
    for (const Pilots& pilots : one_player) add(mode, pilots);
  for (int mode : {Mode_Head_To_Head, Mode_Instant_Head_To_Head})
    for (const Pilots& pilots : two_players) add(mode, pilots);
  return setups;
}

uint64_t Screen_Hash() {
  uint64_t hash = 1469598103934665603ull;
  SDL_LockSurface(screen);
  for (int y = 0; y < screen->h; y++) {
    const auto* row = static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch;
    for (int x = 0; x < screen->w * screen->format->BytesPerPixel; x++) hash = (hash ^ row[x]) * 1099511628211ull;
  }
  SDL_UnlockSurface(screen);
  return hash;
}

// The men and blocks as the program starts with them. They keep their cells from one game
// to the next, so each recorded game starts from these: a change in one game's outcome
// then shows in that game alone.
struct Start_Places {
  GV_Man men[5];
  GV_Obstacles blocks[22];
};
const Start_Places& Program_Start() {
  static const Start_Places start = [] {
    Start_Places taken;
    std::copy(std::begin(HottMen), std::end(HottMen), taken.men);
    std::copy(std::begin(Ob), std::end(Ob), taken.blocks);
    return taken;
  }();
  return start;
}

// The record's games keep no best score.
class Unscored_Play : public GV_Local_Play {
 public:
  bool Stores_Best_Score() const override { return false; }
};

class Recorded_Games : public GV_Play_Fixture {
 protected:
  void SetUp() override {
    Program_Start();
    GV_Play_Fixture::SetUp();
    GV_Drive_Play(&unscored);
    // A won game waits on its picture for Escape: the record closes it at once.
    GV_Fake_Clock::on_wait = [] {
      if (GrimsyVypra.Get_Win() == 1) GV_Quit_Requested = true;
    };
  }
  void TearDown() override {
    GV_Fake_Clock::on_wait = nullptr;
    GV_Quit_Requested = false;
    GV_Drive_Play(nullptr);
    GV_Computer_Steers[0] = false;
    GV_Computer_Steers[1] = false;
    GV_Play_Fixture::TearDown();
  }

  Unscored_Play unscored;

  // Plays one game to its end (or Most_Moves) and describes how it ended, in one line.
  std::string Play(const Game_Setup& setup) {
    const long draws_before = Random_Draws;
    uint32_t key_random = Begin(setup);
    const int moves = Play_On(Most_Moves, key_random);
    return Describe(setup, moves, Random_Draws - draws_before);
  }

  // Sets the game up from the program's start as the menu would, seeded; returns the
  // keys' generator.
  uint32_t Begin(const Game_Setup& setup) {
    std::copy(std::begin(Program_Start().men), std::end(Program_Start().men), HottMen);
    std::copy(std::begin(Program_Start().blocks), std::end(Program_Start().blocks), Ob);
    GV_Game_Reset();
    GV_New_Round(round);
    srand(setup.seed);
    GV_Computer_Steers[0] = setup.computer_one;
    GV_Computer_Steers[1] = setup.computer_two;
    GV_Computer_Seat(setup.difficulty, setup.seed);
    GrimsyVypra.Set_Opponent(setup.computer_two ? Opponent_Computer : Opponent_Human);
    Game = true;
    Start(setup.mode, setup.difficulty);
    return setup.seed * 2654435761u + 1;
  }

  // Plays at most `most` moves, fewer if the game ends; returns how many were played.
  int Play_On(int most, uint32_t& key_random) {
    int moves = 0;
    SDL_Thread* no_thread = nullptr;
    while (Game && moves < most) {
      Press_Random_Keys(key_random);
      moves++;
      if (GV_Tick(GV_Program_Model, map.get(), no_thread) == Tick_Won) break;
    }
    return moves;
  }

  // A player at random keys turns now and then, through the keys' own gate.
  void Press_Random_Keys(uint32_t& key_random) {
    for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
      if (GV_Computer_Steers[p]) continue;
      const int turn = GV_Test_Random_Turn(key_random);
      if (turn >= 0) GV_Take_Turn(p, turn);
    }
  }

  // How a game ended, in one line: everything but the last picture.
  static std::string Describe_State(const Game_Setup& setup, int moves, long draws, const GV_Model& model) {
    const GV_Game& settings = model.GrimsyVypra;
    std::ostringstream line;
    line << "mode " << setup.mode << " pilots " << setup.computer_one << setup.computer_two << " difficulty "
         << setup.difficulty << " seed " << setup.seed << ": moves " << moves << " level " << settings.Get_Level()
         << " win " << settings.Get_Win();
    for (int p = 0; p < settings.Get_Players(); p++) {
      const GV_Snake& snake = model.snakes[p];
      line << " | p" << p + 1 << " score " << snake.Get_Score() << " lives " << snake.Get_Lives() << " length "
           << snake.Get_Length() << " head " << snake.parts[0].x << "," << snake.parts[0].y;
    }
    line << " | draws " << draws;
    return line.str();
  }

  std::string Describe(const Game_Setup& setup, int moves, long draws) {
    char hash[32];
    snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Screen_Hash()));
    return Describe_State(setup, moves, draws, GV_Program_Model) + " picture " + hash;
  }

  // The same game played on a model of its own, with nobody watching: no screen, no
  // sound, no wait, no thread; only the model's step, the computer and the keys.
  std::string Play_Unseen(const Game_Setup& setup) {
    std::copy(std::begin(Program_Start().men), std::end(Program_Start().men), HottMen);
    std::copy(std::begin(Program_Start().blocks), std::end(Program_Start().blocks), Ob);
    GV_Game_Reset();
    srand(setup.seed);
    const long draws_before = Random_Draws;
    GV_Computer_Steers[0] = setup.computer_one;
    GV_Computer_Steers[1] = setup.computer_two;
    GV_Computer_Seat(setup.difficulty, setup.seed);
    GrimsyVypra.Set_Opponent(setup.computer_two ? Opponent_Computer : Opponent_Human);
    GrimsyVypra.Set_Mode(setup.mode);
    GrimsyVypra.Set_Difficulty(setup.difficulty);
    auto model = std::make_unique<GV_Model>(GV_Program_Model);
    for (int p = 0; p < GV_Model::Max_Players; p++) {
      model->snakes[p] = GV_Snake();
      model->directions[p] = model->last_directions[p] = Dir_Right;
      model->gates_shut[p] = true;
    }
    GV_Setup_Game(*model);
    GV_Open_Gates(*model);
    uint32_t key_random = setup.seed * 2654435761u + 1;
    GV_Events events;
    int moves = 0;
    while (moves < Most_Moves) {
      for (int p = 0; p < model->GrimsyVypra.Get_Players(); p++) {
        const int turn = GV_Computer_Steers[p] ? -1 : GV_Test_Random_Turn(key_random);
        if (turn >= 0) GV_Take_Model_Turn(*model, p, turn);
      }
      moves++;
      events.Clear();
      GV_Computer_Turns(*model);
      GV_Step(*model, events);
      if (events.Has(Event_Win) || events.Has(Event_Game_Over)) break;
    }
    return Describe_State(setup, moves, Random_Draws - draws_before, *model);
  }
};

// A game in progress taken whole: the model, and the directions and gates the input
// thread keeps for the next move.
struct Saved_Game {
  std::unique_ptr<GV_Model> model = std::make_unique<GV_Model>(GV_Program_Model);

  void Put_Back() const {
    GV_Program_Model = *model;
    for (int p = 0; p < 2; p++) {
      Current_Directions[p] = model->directions[p];
      Control_Input[p] = model->gates_shut[p];
    }
  }
};

// A copy of a game in progress, played on with the same keys, ends in the same state as
// the game it was taken from, with the same draws: nothing a move depends on lies
// outside the copy, and the draws the original made are taken again from the game's
// record rather than from rand() (whose next values the copy leaves alone).
TEST_F(Recorded_Games, ACopyPlaysOnAsTheOriginal) {
  const struct {
    Game_Setup setup;
    int copy_at;
  } cases[] = {
      {{Mode_Adventure, false, false, 5, 7}, 30},      {{Mode_Adventure, true, false, 9, 8}, 300},
      {{Mode_Longest, true, false, 3, 9}, 200},        {{Mode_Head_To_Head, true, true, 9, 10}, 400},
      {{Mode_Instant_Head_To_Head, true, true, 9, 11}, 400}, {{Mode_Head_To_Head, false, true, 9, 12}, 30},
  };
  long all_draws = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.setup.mode << " seed " << c.setup.seed);
    uint32_t key_random = Begin(c.setup);
    ASSERT_EQ(Play_On(c.copy_at, key_random), c.copy_at) << "the game ended before the copy";
    const Saved_Game copy;
    const uint32_t keys_at_copy = key_random;
    // The computer forgets what it learnt of the game: both plays on seat it afresh.
    GV_Computer_Seat(c.setup.difficulty, 99);
    const long draws_before = Random_Draws;
    const int moves = Play_On(Most_Moves, key_random);
    const long draws = Random_Draws - draws_before;
    const uint32_t hash = GV_Hash_Model(GV_Program_Model);
    const Saved_Game original_end;

    copy.Put_Back();
    Game = true;
    key_random = keys_at_copy;
    GV_Computer_Seat(c.setup.difficulty, 99);
    const long copy_draws_before = Random_Draws;
    EXPECT_EQ(Play_On(Most_Moves, key_random), moves);
    EXPECT_EQ(Random_Draws - copy_draws_before, 0) << "the copy called rand() for draws already made";
    EXPECT_EQ(GV_Program_Model.tape.Place() - copy.model->tape.Place(), draws);
    EXPECT_EQ(GV_Hash_Model(GV_Program_Model), hash);
    EXPECT_TRUE(GV_Program_Model == *original_end.model);
    EXPECT_GT(moves, 0);
    all_draws += draws;
  }
  EXPECT_GT(all_draws, 100) << "the games after the copies drew too little to show anything";
}

std::vector<std::string> Read_Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The model alone decides every game: played on a value of its own with nobody watching,
// each recorded game ends as it did on the screen, with the same draws.
TEST_F(Recorded_Games, TheModelAlonePlaysThemAsRecorded) {
  const std::vector<std::string> recorded = Read_Lines(GV_SOURCE_DIR "/tests/unit/data/recorded_games.txt");
  const std::vector<Game_Setup> setups = All_Setups();
  ASSERT_EQ(recorded.size(), setups.size()) << "the record lists other games";
  for (size_t g = 0; g < setups.size(); g++) {
    const std::string& line = recorded[g];
    EXPECT_EQ(line.substr(0, line.rfind(" picture ")), Play_Unseen(setups[g])) << "game " << g + 1;
  }
}

TEST_F(Recorded_Games, EndAsRecorded) {
  std::vector<std::string> played;
  for (const Game_Setup& setup : All_Setups()) played.push_back(Play(setup));
  if (const char* record_to = getenv("GV_RECORD_GAMES")) {
    std::ofstream out(record_to);
    for (const std::string& line : played) out << line << "\n";
    GTEST_SKIP() << "recorded " << played.size() << " games to " << record_to;
  }
  const std::vector<std::string> recorded = Read_Lines(GV_SOURCE_DIR "/tests/unit/data/recorded_games.txt");
  ASSERT_EQ(recorded.size(), played.size()) << "the record lists other games";
  for (size_t g = 0; g < played.size(); g++) EXPECT_EQ(recorded[g], played[g]) << "game " << g + 1;
}

}  // namespace
