// Every game played is kept as a replay, and the replay plays the game again: recorded
// through the loop as the program plays (keys taken between moves and during its waits,
// the computer's turns, levels, deaths, a game ended from outside), then played on a
// model of its own with nobody watching, it ends with the same hash. Damaged files are
// refused with the reason, and a folder that cannot be written costs one line.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/replay_list.h"
#include "model/model.h"
#include "model/snake.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/replay.h"
#include "session/replay_file.h"
#include "session/replay_link.h"
#include "session/steer.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/temp_dir.h"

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

// The keys' own generator and when the game began; main thread.
uint32_t Key_Random = 1;
Uint32 Began = 0;
Uint32 Stop_After = 0;

// A player at random keys turns now and then, through the keys' gate.
void Press_Random_Keys() {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (GV_Computer_Steers[p]) continue;
    const int turn = GV_Test_Random_Turn(Key_Random);
    if (turn >= 0) GV_Take_Turn(p, turn);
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

// The replays' games keep no best score, and keys are pressed at random after each move.
class Random_Keys_Play : public GV_Local_Play {
 public:
  bool Stores_Best_Score() const override { return false; }
  void After_Tick(const GV_Model&) override { Press_Random_Keys(); }
};

class Replays : public GV_Play_Fixture {
 protected:
  void SetUp() override {
    GV_Play_Fixture::SetUp();
    char pattern[] = "/tmp/gv-replays-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    folder = home + "/replays";
    kept_folder = GV_Replays_Folder;
    GV_Replays_Folder = folder.c_str();
    GV_Fake_Clock::on_wait = While_Waiting;
    GV_Drive_Play(&random_keys);
  }
  void TearDown() override {
    GV_Fake_Clock::on_wait = nullptr;
    GV_Quit_Requested = false;
    GV_Replays_Folder = kept_folder;
    GV_Drive_Play(nullptr);
    Stop_After = 0;
    GV_Computer_Steers[0] = false;
    GV_Computer_Steers[1] = false;
    std::filesystem::remove_all(home);
    GV_Play_Fixture::TearDown();
  }

  Random_Keys_Play random_keys;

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
  const char* kept_folder = nullptr;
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

// Ten minutes of the computer against itself, the longest kind of game, fit in 16 KiB:
// the keys of the parts where they changed, and each draw in the few bits its use needs.
TEST_F(Replays, TenMinutesOfPlayFitIn16KiB) {
  const Uint32 Ten_Minutes = 10u * 60u * 1000u;
  for (int difficulty : {1, 9}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
    // The first seed whose game lasts the ten minutes (many end sooner, with no lives left).
    unsigned seed = 21;
    for (; seed < 41; seed++) {
      std::filesystem::remove_all(folder);
      Play({Mode_Instant_Head_To_Head, true, true, difficulty, seed, Ten_Minutes});
      if (GV_Fake_Clock::Now() - Began >= Ten_Minutes) break;
    }
    ASSERT_LT(seed, 41u) << "no game lasted ten minutes";
    const std::string path = Only_Game();
    ASSERT_FALSE(path.empty());
    const std::string bytes = Read_Whole(path);
    printf("ten minutes at difficulty %d (seed %u): %ld moves, %zu draws, %zu keys, %zu bytes\n", difficulty,
           seed, GV_Recorded().moves, GV_Recorded().draws.size(), GV_Recorded().keys.size(), bytes.size());
    EXPECT_LE(bytes.size(), 16u * 1024u);
    // Shared, it is a link of at most 6 KiB of text (the page's address aside).
    const std::string link_text = GV_Link_Text(bytes);
    printf("its link: %zu letters\n", link_text.size());
    EXPECT_LE(link_text.size(), 6u * 1024u);
    GV_Replay read;
    ASSERT_EQ(GV_Decode_Replay(bytes, read), "");
    auto model = std::make_unique<GV_Model>(GV_Program_Model);
    EXPECT_EQ(GV_Replay_Unseen(read, *model), "the replay ended as recorded");
  }
}

// A short game, recorded, as the bytes of its file.
std::string Short_Game_Bytes() {
  GV_Replay replay;
  replay.version = GV_Replay_Game_Version;
  replay.start.emplace(GV_Program_Model);
  replay.start->GrimsyVypra.Set_Mode(Mode_Head_To_Head);
  replay.start->GrimsyVypra.Set_Difficulty(5);
  replay.music = Music_Off;  // the program's, kept beside the game's settings
  replay.draws = {{3, 4}, {17, 38}, {9, 25}, {123456, 0}};
  replay.keys = {{0, {Dir_Up, Dir_Right}}, {4, {Dir_Left, Dir_Down}}};
  replay.moves = 3;
  replay.parts = 7;
  replay.stop_part = 7;
  return GV_Encode_Replay(replay);
}

// Damaged or foreign files are refused with the reason, and the game that would watch
// one says which file and why in one line, before any window opens or file is written.
TEST_F(Replays, DamagedFilesAreRefusedWithTheReason) {
  const std::string good = Short_Game_Bytes();
  GV_Replay read;
  ASSERT_EQ(GV_Decode_Replay(good, read), "");
  EXPECT_EQ(read.draws[3].value, 123456);
  EXPECT_EQ(read.keys[1].part, 4);
  EXPECT_EQ(read.keys[1].directions[1], Dir_Down);
  EXPECT_EQ(read.music, Music_Off);
  EXPECT_EQ(GV_Encode_Replay(read), good);
  // The last keys' byte comes before the two scores and the hash: player 1's direction
  // code in its low three bits (left is 2), player 2's in the next (down is 3).
  const size_t last_keys_at = good.size() - 4 - 2 - 1;
  EXPECT_EQ(good[last_keys_at], 2 | 3 << 3);

  auto with = [&](size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  // The settings follow the magic, the format's version and the game's version text.
  const size_t settings_at = 8 + 1 + 1 + 5;
  const struct {
    std::string bytes;
    const char* reason;
  } cases[] = {
      {good.substr(0, good.size() - 1), "it ends too soon (truncated)"},
      {good.substr(0, 20), "it ends too soon (truncated)"},
      {good.substr(0, 4), "it ends too soon (truncated)"},
      {good + std::string(Replay_Most_Bytes, '\0'), "larger than 1 MiB"},
      {with(8, 2), "a replay of an unknown version (2)"},
      {"settings = 4\n", "not a replay of this game"},
      {with(settings_at, 2 * 7), "impossible settings"},       // mode 7
      {with(settings_at + 2, 2 * 12), "impossible settings"},  // difficulty 12
      {with(settings_at + 3, 2 * 1), "impossible settings (players for the mode)"},
      {with(last_keys_at, 6 | 3 << 3), "an unknown direction"},           // no seventh code for player 1
      {with(last_keys_at, 2 | 6 << 3), "an unknown direction"},           // nor for player 2
      {with(last_keys_at, 2 | 3 << 3 | 1 << 6), "an unknown direction"},  // a bit above both
      {good + "x", "bytes after its end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    GV_Replay refused;
    EXPECT_EQ(GV_Decode_Replay(c.bytes, refused), c.reason);
  }

  // The program refuses it in one line that names the file, and writes nothing.
  GV_Test_Temp_Dir dir;
  dir.Write("cut.replay", good.substr(0, good.size() - 3));
  const std::string command = "'" GV_BINARY "' --replay cut.replay 2>&1; echo status $?";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  const std::string said = GV_Test_Read_And_Close(pipe);
  EXPECT_EQ(said, "gv: the replay cut.replay is refused: it ends too soon (truncated)\nstatus 1\n");
  EXPECT_EQ(Files_In(dir.Path()), std::vector<std::string>{"cut.replay"});
}

// What the demo showed, seen at each of its waits: the most player 1 scored, and whether
// a game of one player played. Main thread.
int Demo_Best_Seen = 0;
bool Demo_Alone_Seen = false;
void Watch_Demo() {
  const GV_Model* demo = GV_Demo_Game();
  if (!demo) return;
  if (demo->snakes[0].Get_Score() > Demo_Best_Seen) Demo_Best_Seen = demo->snakes[0].Get_Score();
  if (demo->GrimsyVypra.Get_Players() == 1) Demo_Alone_Seen = true;
}

// After the menu's idle time the demo shows the best game kept for the menu's mode, to its
// end as it was played; a mode with none (longest here) gets the computers' demo. Either
// way the menu is as it was after, and every file byte for byte.
TEST_F(Replays, TheDemoShowsTheBestGameOfTheMenusMode) {
  Play({Mode_Adventure, true, false, 5, 21, 60000});
  const std::string game = Only_Game();
  ASSERT_FALSE(game.empty());
  const int best_score = GV_Program_Model.snakes[0].Get_Score();
  ASSERT_GT(best_score, 0) << "the kept game scored nothing to show";
  std::filesystem::copy_file(game, folder + "/" + GV_Best_Replay_Name(Mode_Adventure));
  auto kept_files = [this] {
    std::vector<std::string> files;
    for (const std::string& name : Files_In(folder)) files.push_back(name + ":" + Read_Whole(folder + "/" + name));
    return files;
  };
  const std::vector<std::string> files_before = kept_files();
  const struct {
    int mode;
    bool best_shown;
  } cases[] = {{Mode_Adventure, true}, {Mode_Longest, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "menu on mode " << c.mode);
    GV_Game_Reset();
    GrimsyVypra.Set_Mode(c.mode);
    GrimsyVypra.Set_Difficulty(3);
    GV_Program.Set_Music(Music_Off);
    GV_Program.Set_Snap(4);
    f = 7;
    const GV_Game menu = GrimsyVypra;
    const int men_before = HottMen[0].Get_X() * 1000 + HottMen[0].Get_Y();
    Demo_Best_Seen = 0;
    Demo_Alone_Seen = false;
    GV_Fake_Clock::on_wait = Watch_Demo;
    EXPECT_EQ(GV_Demo_Play(), Demo_Ended);
    GV_Fake_Clock::on_wait = nullptr;
    EXPECT_EQ(Demo_Alone_Seen, c.best_shown) << "the best game is of one player, the computers' demo of two";
    if (c.best_shown) {
      EXPECT_EQ(Demo_Best_Seen, best_score) << "the best game was not shown to its end";
    }
    EXPECT_TRUE(GrimsyVypra == menu) << "the menu's choices changed";
    EXPECT_EQ(f, 7);
    EXPECT_EQ(HottMen[0].Get_X() * 1000 + HottMen[0].Get_Y(), men_before);
    EXPECT_TRUE(Game);
    EXPECT_EQ(kept_files(), files_before) << "a file came, went or changed";
  }
}

// A FIFO or a folder in place of a kept game is refused at once, never waited on: the
// demo then shows the computers' game and the menu goes on. A read that waited would
// hang here; the alarm ends the test instead.
TEST_F(Replays, AKeptGameThatIsNotAPlainFileIsRefusedAtOnce) {
  alarm(60);
  const std::string best = folder + "/" + GV_Best_Replay_Name(Mode_Adventure);
  std::filesystem::create_directories(folder);
  ASSERT_EQ(mkfifo(best.c_str(), 0600), 0);
  GV_Replay read;
  EXPECT_EQ(GV_Read_Replay_File(best.c_str(), read), "not a plain file");
  EXPECT_EQ(GV_Read_Replay_File(folder.c_str(), read), "not a plain file");
  GV_Game_Reset();
  GrimsyVypra.Set_Mode(Mode_Adventure);
  GV_Program.Set_Music(Music_Off);
  Demo_Alone_Seen = false;
  GV_Fake_Clock::on_wait = Watch_Demo;
  EXPECT_EQ(GV_Demo_Play(), Demo_Ended);
  GV_Fake_Clock::on_wait = nullptr;
  EXPECT_FALSE(Demo_Alone_Seen) << "the computers' demo, of two, should have played";
  alarm(0);
}

// A replay is written whole through a temporary file renamed over it, and only the
// latest games stay beside the best; a folder that cannot be written costs one line,
// and the game goes on.
TEST_F(Replays, KeptWholeTheLatestStayAndAFolderThatCannotBeWrittenIsSaidOnce) {
  GV_Replay replay;
  ASSERT_EQ(GV_Decode_Replay(Short_Game_Bytes(), replay), "");
  for (int game = 0; game < Replays_Kept + 3; game++) ASSERT_NE(GV_Keep_Replay(replay, nullptr), "");
  ASSERT_NE(GV_Keep_Replay(replay, GV_Best_Replay_Name(Mode_Longest)), "");
  std::vector<std::string> names = Files_In(folder);
  int games = 0;
  for (const std::string& name : names) {
    games += name.rfind("game-", 0) == 0;
    EXPECT_EQ(name.find(".part"), std::string::npos) << "a temporary file was left: " << name;
  }
  EXPECT_EQ(games, Replays_Kept);
  EXPECT_EQ(Read_Whole(folder + "/best-longest.replay"), Short_Game_Bytes());

  // A file where the folder should be: the replay is not kept, said in one line.
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "in the way";
  FILE* err = tmpfile();
  const int kept_err = dup(fileno(stderr));
  fflush(stderr);
  dup2(fileno(err), fileno(stderr));
  const std::string path = GV_Keep_Replay(replay, nullptr);
  fflush(stderr);
  dup2(kept_err, fileno(stderr));
  close(kept_err);
  EXPECT_EQ(path, "");
  const std::string said = GV_Test_Read_And_Close(err);
  EXPECT_EQ(said, "Unable to keep the game's replay in " + folder + "/: Not a directory\n");
}

// Games that end within one second (quick games, or these) still leave in the order they
// ended, and their names sort in that order, whatever the files' times say: a folder
// copied without its times, or kept where times have whole seconds only, has them all
// alike. Names of earlier versions (the first of its second without a number, the next
// ones "-2" to "-10") stay readable and leave first, in their own order.
TEST_F(Replays, TheLatestGamesStayInTheOrderTheyEndedWhateverTheFilesTimes) {
  GV_Replay replay;
  ASSERT_EQ(GV_Decode_Replay(Short_Game_Bytes(), replay), "");
  std::filesystem::create_directories(folder);
  // An earlier version's games of one second, as a score of 100 and up.
  const char* const earlier[] = {"game-20240101-120000.replay", "game-20240101-120000-2.replay",
                                 "game-20240101-120000-10.replay"};
  for (int k = 0; k < 3; k++) {
    replay.scores[0] = 100 + k;
    std::ofstream(folder + "/" + earlier[k], std::ios::binary) << GV_Encode_Replay(replay);
  }
  // Every file of the folder bears one and the same time.
  const auto one_time = std::filesystem::file_time_type::clock::now();
  const auto same_times = [this, one_time] {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      std::filesystem::last_write_time(entry.path(), one_time);
  };
  same_times();
  const auto keep = [&replay](int from, int to) {
    for (int score = from; score < to; score++) {
      replay.scores[0] = score;
      ASSERT_NE(GV_Keep_Replay(replay, nullptr), "");
    }
  };
  keep(0, Replays_Kept - 1);  // the first two earlier games leave
  same_times();
  keep(Replays_Kept - 1, Replays_Kept + 2);  // the last earlier game and the first two new ones leave

  std::vector<std::string> names = Files_In(folder);
  std::sort(names.begin(), names.end());
  std::vector<int> scores;
  for (const std::string& name : names) {
    GV_Replay kept;
    ASSERT_EQ(GV_Read_Replay_File((folder + "/" + name).c_str(), kept), "") << name;
    scores.push_back(kept.scores[0]);
  }
  std::vector<int> latest;
  for (int score = 2; score < Replays_Kept + 2; score++) latest.push_back(score);
  EXPECT_EQ(scores, latest) << "the games kept, by their names' order";
}

// The kept games are listed by the program, one line each, the latest first by their
// names: when each ended, its mode, snakes, scores and length, and its file. A file that
// cannot be read costs a short line of its own, and the list goes on.
TEST_F(Replays, TheKeptGamesAreListedLatestFirst) {
  Play({Mode_Adventure, false, false, 4, 11, 0});
  const GV_Replay alone = GV_Recorded();
  Play({Mode_Head_To_Head, false, true, 2, 14, 30000});
  const GV_Replay against = GV_Recorded();
  std::vector<std::string> names = Files_In(folder);
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  // A game cut short that ended later than both, and one named otherwise, the oldest.
  const std::string cut = "game-20991231-235959-001.replay";
  std::ofstream(folder + "/" + cut, std::ios::binary) << GV_Encode_Replay(alone).substr(0, 30);
  std::ofstream(folder + "/game-odd.replay", std::ios::binary) << GV_Encode_Replay(alone);
  const std::string stamp_of_first = names[0].substr(5, 15), stamp_of_second = names[1].substr(5, 15);

  const std::string command = "cd '" + home + "' && '" GV_BINARY "' --replays 2>&1; echo status $?";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  const std::string said = GV_Test_Read_And_Close(pipe);
  const std::string cut_line = "2099-12-31 23:59:59  cannot be read: it ends too soon (truncated)  " + cut;
  const std::string expected = cut_line + "\n" + GV_Replay_Line(names[1], stamp_of_second, against) + "\n" +
                               GV_Replay_Line(names[0], stamp_of_first, alone) + "\n" +
                               GV_Replay_Line("game-odd.replay", "", alone) + "\nstatus 0\n";
  EXPECT_EQ(said, expected);
  // What a line tells, as a player reads it.
  const std::string line = GV_Replay_Line(names[1], stamp_of_second, against);
  const std::string scores = std::to_string(against.scores[0]) + " to " + std::to_string(against.scores[1]);
  for (const std::string& part : std::vector<std::string>{"vs computer", "2 snakes", "score " + scores,
                                                          std::to_string(against.moves) + " moves", names[1]})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  EXPECT_EQ(line.substr(0, 10), stamp_of_second.substr(0, 4) + "-" + stamp_of_second.substr(4, 2) + "-" +
                                    stamp_of_second.substr(6, 2));
}

}  // namespace
