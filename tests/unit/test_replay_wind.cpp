// A replay wound to a move shows at once, to the pixel, the picture the game showed at
// that move as it was played, and goes on from there to end as recorded: played again
// unseen from the nearest point kept, whichever side of a point the move lies.
#include <sys/stat.h>

#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "model/model.h"
#include "platform/screen.h"
#include "session/clock.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/replay.h"
#include "session/replay_file.h"
#include "session/replay_wind.h"
#include "session/session.h"
#include "session/steer.h"
#include "session/take_over.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/temp_dir.h"

namespace {

// The screen's pixels as they stood, row by row.
std::vector<Uint8> Screen_Pixels() {
  std::vector<Uint8> pixels;
  SDL_LockSurface(screen);
  const int row = screen->w * screen->format->BytesPerPixel;
  for (int y = 0; y < screen->h; y++) {
    const Uint8* from = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
    pixels.insert(pixels.end(), from, from + row);
  }
  SDL_UnlockSurface(screen);
  return pixels;
}

// Where two pictures of the screen first differ, as "x,y", and in how many bytes; "" when
// they are alike.
std::string First_Difference(const std::vector<Uint8>& one, const std::vector<Uint8>& two) {
  if (one.size() != two.size()) return "of other sizes";
  const size_t row = static_cast<size_t>(screen->w * screen->format->BytesPerPixel);
  size_t first = one.size();
  size_t count = 0;
  for (size_t k = 0; k < one.size(); k++) {
    if (one[k] == two[k]) continue;
    first = std::min(first, k);
    count++;
  }
  if (count == 0) return "";
  const size_t x = first % row / screen->format->BytesPerPixel;
  const size_t y = first / row;
  return "at " + std::to_string(x) + "," + std::to_string(y) + ", " + std::to_string(count) + " bytes";
}

// The random keys of player 1 (and 2 when nobody steers them); main thread.
uint32_t Key_Random = 1;
void Press_Random_Keys() {
  for (int p = 0; p < GrimsyVypra.Get_Players(); p++) {
    if (GV_Computer_Steers[p]) continue;
    const int turn = GV_Test_Random_Turn(Key_Random);
    if (turn >= 0) GV_Take_Turn(p, turn);
  }
}

// How long the recorded games last at most, in game time; set per game.
Uint32 Began = 0;
Uint32 Stop_After = 0;
void While_Waiting() {
  if (GrimsyVypra.Get_Win() == 1) GV_Quit_Requested = true;
  Press_Random_Keys();
  if (GV_Fake_Clock::Now() - Began >= Stop_After) Game = false;
}

// The game played as the player saw it: the screen kept after the moves `keeps` names
// (a screen is nearly a MiB), then keys pressed at random.
class Screens_Kept_Play : public GV_Local_Play {
 public:
  explicit Screens_Kept_Play(bool (*keeps)(long move) = nullptr) : keeps(keeps) {}
  bool Stores_Best_Score() const override { return false; }
  void After_Tick(const GV_Model&) override {
    moves++;
    if (keeps && keeps(moves)) screens[moves] = Screen_Pixels();
    Press_Random_Keys();
  }
  long moves = 0;
  std::map<long, std::vector<Uint8>> screens;  // by the move they show
  std::vector<Uint8> game_over;                // the game-over picture after the last

 private:
  bool (*keeps)(long move);
};

// A watched replay's game going on: its moves checked, nothing recorded or stored.
class Going_On_Play : public GV_Local_Play {
 public:
  explicit Going_On_Play(const GV_Replay& replay) : check(replay) {}
  bool Records_Game() const override { return false; }
  bool Stores_Best_Score() const override { return false; }
  void Move_Played(GV_Model& model) override {
    if (!check.Moved(model)) Game = false;
  }
  GV_Replay_Check check;
};

// Who plays which mode, and for how long at most.
struct Game_Setup {
  int mode;
  bool computer_one;
  bool computer_two;
  int difficulty;
  unsigned seed;
  Uint32 stop_after;
};

class Wound_Replays : public GV_Play_Fixture {
 protected:
  void SetUp() override {
    GV_Play_Fixture::SetUp();
    char pattern[] = "/tmp/gv-wind-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    folder = home + "/replays";
    kept_folder = GV_Replays_Folder;
    GV_Replays_Folder = folder.c_str();
  }
  void TearDown() override {
    GV_Fake_Clock::on_wait = nullptr;
    GV_Quit_Requested = false;
    GV_Replays_Folder = kept_folder;
    GV_Drive_Play(nullptr);
    GV_Part_Keys = nullptr;
    GV_Computer_Steers[0] = false;
    GV_Computer_Steers[1] = false;
    std::filesystem::remove_all(home);
    GV_Play_Fixture::TearDown();
  }

  // Plays one game through the loop as the menu starts it, the screen kept after each
  // move; the replay it left, read back from its file.
  void Play(const Game_Setup& setup, Screens_Kept_Play& playing, GV_Replay& replay) {
    std::filesystem::remove_all(folder);
    GV_Game_Reset();
    GV_New_Round(round);
    // A game of its own draws, not the last replay's (the program's game was wound on
    // that one's), and the seats' gates shut, heading right, as the menu starts it.
    GV_Program_Model.tape = GV_Tape();
    for (int p = 0; p < GV_Model::Max_Players; p++) {
      Control_Input[p] = true;
      Current_Directions[p] = Dir_Right;
    }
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
    GV_Drive_Play(&playing);
    GV_Fake_Clock::on_wait = While_Waiting;
    GV_Play(GV_Program_Model, map.get(), no_thread);
    playing.game_over = Screen_Pixels();
    // A replay watched hears no player's keys, and stops where its game stopped.
    GV_Fake_Clock::on_wait = nullptr;
    GV_Drive_Play(nullptr);
    GV_Quit_Requested = false;
    GV_Computer_Steers[0] = false;
    GV_Computer_Steers[1] = false;
    std::vector<std::string> games;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) games.push_back(entry.path());
    ASSERT_EQ(games.size(), 1u);
    ASSERT_EQ(GV_Read_Replay_File(games[0].c_str(), replay), "");
  }

  // The program's game wound to `move` of `replay`, its board shown, and going on from
  // there in a session.
  void Go_On_At(const GV_Replay_Wind& wind, long move, GV_Replay_Keys& keys, Going_On_Play& driver,
                GV_Session& session) {
    wind.Go_On_At(move, GV_Program_Model, map.get(), keys, driver.check);
    GV_Part_Keys = &keys;
    session.Begin(driver, GV_Program_Model, map.get(), no_thread, GV_Session::Start::Going_On);
  }

  std::string home;
  std::string folder;
  const char* kept_folder = nullptr;
  SDL_Thread* no_thread = nullptr;  // the sessions' input thread: none
};

// Points kept closer than the watching keeps them, so games of a minute or two cross
// several.
const long Test_Point_Moves = 128;

const Game_Setup Games[] = {
    {Mode_Adventure, true, false, 9, 31, 120000},
    {Mode_Longest, true, false, 9, 36, 120000},
    {Mode_Head_To_Head, true, true, 5, 33, 120000},
    {Mode_Instant_Head_To_Head, true, true, 7, 34, 90000},
};

// Every game of each mode, wound to moves around its kept points, across its level
// changes, deaths and meals, and to its last: the picture is the one the game showed at
// that move, pixel for pixel (at the last, its game-over picture).
// The moves whose pictures are compared: around the first points kept, and a spread.
bool Compared_Move(long move) {
  return move == 1 || std::labs(move - Test_Point_Moves) <= 1 || move % 53 == 7;
}

TEST_F(Wound_Replays, AMoveWoundToShowsThePictureTheGameShowedThen) {
  for (const Game_Setup& setup : Games) {
    SCOPED_TRACE(testing::Message() << "mode " << setup.mode << " seed " << setup.seed);
    Screens_Kept_Play playing(Compared_Move);
    GV_Replay replay;
    Play(setup, playing, replay);
    if (HasFatalFailure()) return;
    const GV_Replay_Wind wind(replay, Test_Point_Moves);
    ASSERT_EQ(wind.Length(), replay.moves);
    ASSERT_EQ(playing.moves, replay.moves);
    ASSERT_GT(replay.moves, 2 * Test_Point_Moves) << "the game ended before its second kept point";
    // Winding back as well as forward: the moves in an order that is neither.
    std::vector<long> moves = {Test_Point_Moves, 1, Test_Point_Moves - 1, Test_Point_Moves + 1, replay.moves};
    for (long move = 7; move < replay.moves; move += 53) moves.push_back(move);
    for (long move : moves) {
      SCOPED_TRACE(testing::Message() << "move " << move << " of " << replay.moves);
      GV_Replay_Keys keys(replay, true);
      Going_On_Play driver(replay);
      GV_Session session;
      Go_On_At(wind, move, keys, driver, session);
      // The first frame shows what a game that went on would: the game over at its end.
      session.Frame(GV_Ticks());
      // At the last move the game was over, and its picture showed.
      const std::vector<Uint8>& shown = move == replay.moves ? playing.game_over : playing.screens[move];
      EXPECT_EQ(First_Difference(Screen_Pixels(), shown), "");
      GV_Part_Keys = nullptr;
    }
  }
}

// Wound to a move and going on from there, the game plays the rest as recorded: to the
// same end, hash and scores, from the start, from either side of a kept point, from the
// middle and from the last move.
TEST_F(Wound_Replays, AGameWoundToAMoveGoesOnAsRecorded) {
  for (const Game_Setup& setup : {Games[0], Games[2]}) {
    SCOPED_TRACE(testing::Message() << "mode " << setup.mode << " seed " << setup.seed);
    Screens_Kept_Play playing;
    GV_Replay replay;
    Play(setup, playing, replay);
    if (HasFatalFailure()) return;
    const GV_Replay_Wind wind(replay, Test_Point_Moves);
    for (long move : {0L, Test_Point_Moves - 1, Test_Point_Moves, replay.moves / 2,
                      replay.moves}) {
      SCOPED_TRACE(testing::Message() << "from move " << move << " of " << replay.moves);
      GV_Replay_Keys keys(replay, true);
      Going_On_Play driver(replay);
      GV_Session session;
      Go_On_At(wind, move, keys, driver, session);
      EXPECT_EQ(driver.check.Moves(), move);
      EXPECT_EQ(GV_Run_Session(session), Play_Over);
      EXPECT_EQ(driver.check.Verdict(GV_Program_Model), "the replay ended as recorded");
      EXPECT_EQ(GV_Hash_Model(GV_Program_Model), replay.hash);
      GV_Part_Keys = nullptr;
    }
  }
}

// A replay taken over at a move goes on as a game of its own, player 1 at the keys: its
// replay plays back from the recorded game's start through the moves taken over and on
// as the new game went, to its end as recorded; it is never a best score, but from the
// start.
TEST_F(Wound_Replays, AGameTakenOverPlaysBackAsRecorded) {
  Screens_Kept_Play playing;
  GV_Replay replay;
  Play(Games[0], playing, replay);
  if (HasFatalFailure()) return;
  const GV_Replay_Wind wind(replay);
  const long move = replay.moves / 2;
  std::filesystem::remove_all(folder);
  GV_Take_Over taking;
  taking.Begin(replay, wind, move, GV_Program_Model, map.get());
  EXPECT_FALSE(taking.Stores_Best_Score());
  {
    GV_Driving driving(&taking);
    GV_Session session;
    session.Begin(taking, GV_Program_Model, map.get(), no_thread, GV_Session::Start::Going_On);
    Began = GV_Fake_Clock::Now();
    Stop_After = 60000;
    GV_Fake_Clock::on_wait = While_Waiting;
    GV_Run_Session(session);
    GV_Fake_Clock::on_wait = nullptr;
  }
  GV_Quit_Requested = false;
  const uint32_t played_hash = GV_Hash_Model(GV_Program_Model);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    kept.push_back(entry.path().filename());
  ASSERT_EQ(kept.size(), 1u) << "one game kept, and no best one";
  GV_Replay taken;
  ASSERT_EQ(GV_Read_Replay_File((folder + "/" + kept[0]).c_str(), taken), "");
  EXPECT_GT(taken.moves, move);
  EXPECT_NE(taken.hash, replay.hash) << "the game taken over went as recorded: nobody took it";
  auto alone = std::make_unique<GV_Model>();
  EXPECT_EQ(GV_Replay_Unseen(taken, *alone), "the replay ended as recorded");
  EXPECT_EQ(GV_Hash_Model(*alone), played_hash);
  // Its moves up to the one taken over are the recorded game's.
  auto recorded = std::make_unique<GV_Model>();
  GV_Replay_Moves recorded_moves(replay), taken_moves(taken);
  wind.Wind_To(move, *recorded, recorded_moves);
  GV_Replay_Wind(taken).Wind_To(move, *alone, taken_moves);
  EXPECT_EQ(GV_Hash_Model(*alone), GV_Hash_Model(*recorded));

  // Taken over before its first move, it is the player's game from the start.
  GV_Take_Over from_start;
  from_start.Begin(replay, wind, 0, GV_Program_Model, map.get());
  EXPECT_TRUE(from_start.Stores_Best_Score());
  GV_Part_Keys = nullptr;
}

// A move past the replay's end is refused in one line that names the file and its
// length, before any window opens.
TEST_F(Wound_Replays, AMovePastTheEndIsRefusedInOneLine) {
  Screens_Kept_Play playing;
  GV_Replay replay;
  Play(Games[3], playing, replay);
  if (HasFatalFailure()) return;
  GV_Test_Temp_Dir dir;
  dir.Write("kept.replay", GV_Encode_Replay(replay));
  const std::string moves = std::to_string(replay.moves);
  const std::string past = std::to_string(replay.moves + 1);
  const std::string command = "'" GV_BINARY "' --replay kept.replay --at " + past + " 2>&1; echo status $?";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  const std::string said = GV_Test_Read_And_Close(pipe);
  EXPECT_EQ(said, "gv: the replay kept.replay is refused: it has " + moves + " moves, --at " + past +
                      " is past its end\nstatus 1\n");
}

}  // namespace
