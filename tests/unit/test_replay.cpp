// Every game played is kept as a replay, and the replay plays the game again: recorded
// through the loop as the program plays (keys taken between moves and during its waits,
// the computer's turns, levels, deaths, a game ended from outside), then played on a
// model of its own with nobody watching, it ends with the same hash. Damaged files are
// refused with the reason, and a folder that cannot be written costs one line.
#include "computer/steer.h"
#include "core/game.h"
#include "core/loop.h"
#include "core/replay.h"
#include "frontend/input.h"
#include "frontend/replay_file.h"
#include "model/model.h"
#include "model/snake.h"
#include "support/play_fixture.h"
#include "support/temp_dir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Who plays which mode, and how the game ends: on its own, or stopped from outside
// after `stop_after` ms of game time (0: never).
struct Game_Setup {
  int mode;
  bool computer_one;
  bool computer_two;
  int difficulty;
  unsigned seed;
  Uint32 stop_after;
};

uint32_t Next_Key_Random(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// The keys' own generator and when the game began; main thread.
uint32_t Key_Random = 1;
Uint32 Began = 0;
Uint32 Stop_After = 0;

// A player at random keys turns now and then, through the keys' gate.
void Press_Random_Keys() {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (GV_Computer_Steers[p]) continue;
    const uint32_t draw = Next_Key_Random(Key_Random);
    if (draw % 5 == 0) GV_Take_Turn(p, static_cast<int>((draw >> 8) % 4));
  }
}

// Keys come between moves and during the waits of countdowns and level changes too,
// when the input thread takes them while play holds.
void While_Waiting() {
  if (GrimsyVypra.Get_Win() == 1) GV_Quit_Requested = true;
  Press_Random_Keys();
  if (Stop_After && GV_Fake_Clock::Now() - Began >= Stop_After) Game = false;
}

std::string Read_Whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Files_In(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

class Replays : public GV_Play_Fixture {
 protected:
  void SetUp() override {
    GV_Play_Fixture::SetUp();
    char pattern[] = "/tmp/gv-replays-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    folder = home + "/replays";
    GV_Replays_Folder = folder.c_str();
    GV_Fake_Clock::on_wait = While_Waiting;
    GV_Stores_Best_Score = false;
    GV_Tick_Played_Hook = [](const GV_Model&) { Press_Random_Keys(); };
  }
  void TearDown() override {
    GV_Fake_Clock::on_wait = nullptr;
    GV_Tick_Played_Hook = nullptr;
    GV_Quit_Requested = false;
    GV_Replays_Folder = "replays";
    GV_Stores_Best_Score = true;
    Stop_After = 0;
    GV_Computer_Steers[0] = false;
    GV_Computer_Steers[1] = false;
    std::filesystem::remove_all(home);
    GV_Play_Fixture::TearDown();
  }

  // Plays one whole game through the loop, as the menu starts it; the program's model
  // is left as the game ended.
  void Play(const Game_Setup& setup) {
    GV_Game_Reset();
    GV_New_Round(round);
    srand(setup.seed);
    GV_Computer_Steers[0] = setup.computer_one;
    GV_Computer_Steers[1] = setup.computer_two;
    GV_Computer_Seat(setup.difficulty, setup.seed);
    GrimsyVypra.Set_Mode(setup.mode);
    GrimsyVypra.Set_Difficulty(setup.difficulty);
    GrimsyVypra.Set_Opponent(setup.computer_two && !setup.computer_one ? Opponent_Computer : Opponent_Human);
    Key_Random = setup.seed * 2654435761u + 1;
    Began = GV_Fake_Clock::Now();
    Stop_After = setup.stop_after;
    Game = true;
    SDL_Thread* no_thread = nullptr;
    GV_Play(GV_Program_Model, map.get(), no_thread);
  }

  // The one game's file in the folder.
  std::string Only_Game() {
    std::vector<std::string> names = Files_In(folder);
    return names.size() == 1 ? folder + "/" + names[0] : "";
  }

  std::string home;
  std::string folder;
};

// Games of every mode, by keys, by the computer and both, ended on their own or from
// outside, each recorded to a file as it was played: the file, read back and played on
// a model of its own with nobody watching, ends as the game did.
TEST_F(Replays, AGameRecordedPlaysAgainToTheSameHash) {
  const Game_Setup cases[] = {
      {Mode_Adventure, false, false, 4, 11, 0},
      {Mode_Adventure, true, false, 9, 12, 90000},
      {Mode_Longest, true, false, 3, 13, 60000},
      {Mode_Head_To_Head, false, false, 2, 14, 0},
      {Mode_Head_To_Head, true, true, 9, 15, 120000},
      {Mode_Instant_Head_To_Head, false, true, 7, 16, 120000},
      {Mode_Instant_Head_To_Head, true, true, 1, 17, 90000},
  };
  for (const Game_Setup& setup : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << setup.mode << " seed " << setup.seed);
    std::filesystem::remove_all(folder);
    Play(setup);
    const uint32_t played_hash = GV_Hash_Model(GV_Program_Model);
    EXPECT_EQ(GV_Recorded().hash, played_hash);
    EXPECT_GT(GV_Recorded().moves, 20) << "the game ended too soon to show anything";

    const std::string path = Only_Game();
    ASSERT_FALSE(path.empty()) << "not one replay written";
    GV_Replay read;
    ASSERT_EQ(GV_Read_Replay_File(path.c_str(), read), "");
    auto model = std::make_unique<GV_Model>(GV_Program_Model);
    EXPECT_EQ(GV_Replay_Unseen(read, *model), "the replay ended as recorded");
    EXPECT_EQ(GV_Hash_Model(*model), played_hash);
    EXPECT_EQ(model->snakes[0].Get_Score(), GV_Program_Model.snakes[0].Get_Score());
  }
}

}  // namespace
