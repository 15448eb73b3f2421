// The rules of play: eating, collisions, level completion, winning and game over.
#include "model/rules.h"

#include "app/main.h"
#include "gfx/bitmap.h"
#include "model/man.h"
#include "model/model.h"
#include "model/obstacles.h"
#include "model/step.h"
#include "session/assets.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/session.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace {

class Rules : public GV_Play_Fixture {
 public:
  using GV_Play_Fixture::snakes;
  void Start_Field(int mode, int difficulty) {
    GV_Game_Reset();
    Start(mode, difficulty);
    for (int m = 0; m < 5; m++) Place_Man(m, 700, 480, 0);
    GrimsyVypra.Set_Obstacles(0);
    for (int p = 0; p < 2; p++) snakes[p].Set_Blink(0);
  }
  // Puts the head of snake p on (x, y), leaving the body where it is.
  void Head_To(int p, int x, int y) {
    snakes[p].parts[0].x = x;
    snakes[p].parts[0].y = y;
  }
  void Collide() {
    GV_Play_Keyed(GV_Program_Model, map.get(), GV_Body_Test);
    GV_Play_Keyed(GV_Program_Model, map.get(), GV_Obstacle_Test);
    GV_Play_Keyed(GV_Program_Model, map.get(), GV_Border_Test);
  }
};

TEST_F(Rules, EatingGrowsScoresAndFillsTheLevel) {
  struct Case {
    int mode, difficulty, type;
    int growth, points;
  } cases[] = {
      {0, 3, 3, 6, 4},  // type 3 with man length 2
      {0, 1, 0, 1, 1},
      {0, 9, 2, 9, 3},
      {1, 9, 3, 4, 4},  // longest has no extra growth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.difficulty * 10 + c.type);
    Start_Field(c.mode, c.difficulty);
    GrimsyVypra.Set_Men(1);
    Place_Man(0, 140, 100, c.type);
    GV_Play_Keyed(GV_Program_Model, map.get(), GV_Eat_Pass);
    EXPECT_EQ(snakes[0].Get_Length(), 5 + c.growth);
    EXPECT_EQ(snakes[0].Get_Score(), c.points);
    EXPECT_EQ(GrimsyVypra.Get_Level_Points(), c.points);
    EXPECT_EQ(snakes[0].parts[1].full, 1);
    EXPECT_EQ(HottMen[0].Get_Ouch(), 1);
    EXPECT_EQ(HottMen[0].Get_OuchX(), 160);
    EXPECT_EQ(HottMen[0].Get_OuchY(), 80);
    const int x = HottMen[0].Get_X(), y = HottMen[0].Get_Y();
    EXPECT_TRUE(x >= 20 && x <= 760 && x % 20 == 0 && y >= 20 && y <= 500 && y % 20 == 0);
    if (c.mode == 1) {
      EXPECT_EQ(HottMen[0].Get_Type(), 0);
    }
  }
}

TEST_F(Rules, EatenManTakesItsPlaceAndTypeFromTheNextThreeRandomNumbers) {
  Start_Field(0, 1);
  GrimsyVypra.Set_Men(1);
  Place_Man(0, 140, 100, 0);
  srand(77);
  const int x = (rand() % 38) * 20 + 20, y = (rand() % 25) * 20 + 20, type = rand() % 4;
  srand(77);
  GV_Play_Keyed(GV_Program_Model, map.get(), GV_Eat_Pass);
  EXPECT_EQ(HottMen[0].Get_X(), x);
  EXPECT_EQ(HottMen[0].Get_Y(), y);
  EXPECT_EQ(HottMen[0].Get_Type(), type);
}

TEST_F(Rules, NoBubbleAtTheRightEdge) {
  Start_Field(0, 1);
  Head_To(0, 740, 100);
  Place_Man(0, 740, 100, 0);
  GV_Play_Keyed(GV_Program_Model, map.get(), GV_Eat_Pass);
  EXPECT_EQ(snakes[0].Get_Score(), 1);
  EXPECT_EQ(HottMen[0].Get_Ouch(), 0);
}

TEST_F(Rules, TwoMenOnTheHeadAreBothEaten) {
  Start_Field(0, 1);
  Place_Man(0, 140, 100, 1);
  Place_Man(1, 140, 100, 2);
  GV_Play_Keyed(GV_Program_Model, map.get(), GV_Eat_Pass);
  EXPECT_EQ(snakes[0].Get_Score(), 2 + 3);
}

// A seed whose first random cell is the given one, so a re-placed man lands there.
unsigned Seed_Placing_At(int x, int y) {
  for (unsigned seed = 1;; seed++) {
    srand(seed);
    const int rx = (rand() % 38) * 20 + 20;
    const int ry = (rand() % 25) * 20 + 20;
    if (rx == x && ry == y) return seed;
  }
}

TEST_F(Rules, ManPutOnALiveHeadIsEatenInTheSecondPass) {
  Start_With_One_Man(0, 160, 100);  // he stands where the head moves this tick
  const unsigned seed = Seed_Placing_At(160, 100);
  srand(seed);
  rand();
  rand();
  const int second_type = rand() % 4;
  srand(seed);
  Tick();
  EXPECT_EQ(snakes[0].Get_Score(), 1 + second_type + 1);
}

// Snake 1 eats the man; he is put down where snake 2's head has just arrived and is
// eaten again in the same pass. Only his second bubble is his own to erase; the first
// must go too at the next tick.
TEST_F(Rules, ManEatenTwiceInATickLeavesNoBubbleBehind) {
  Start_Field(2, 1);
  GrimsyVypra.Set_Men(1);
  // The frame after the countdown repaints the whole field; the ticks after it do not.
  Tick();
  Place_Man(0, 180, 100, 0);  // where snake 1's head moves next
  // With glibc, seed 1 puts him down at (440, 240) and next at (80, 380), clear of both
  // snakes and of the first bubble.
  srand(1);
  const int x = (rand() % 38) * 20 + 20, y = (rand() % 25) * 20 + 20;
  ASSERT_TRUE(x >= 140 && x < 720 && y >= 140 && y <= 480) << "no room for snake 2 at " << x << "," << y;
  srand(1);
  snakes[1].Reset(x - 20, y, Dir_Right, 2);
  Tick();
  ASSERT_EQ(snakes[0].Get_Score(), 1);
  ASSERT_GT(snakes[1].Get_Score(), 0);
  ASSERT_EQ(HottMen[0].Get_OuchX(), x + 20) << "his own bubble is the second one";
  ASSERT_NE(ouch, nullptr);
  const int first_bubble_x = 200, first_bubble_y = 80;  // up and right of where snake 1 ate
  Tick();
  for (int dx : {0, 20}) {
    EXPECT_TRUE(Shows_Map(first_bubble_x + dx, first_bubble_y)) << "x " << first_bubble_x + dx;
  }
}

TEST_F(Rules, Collisions) {
  struct Case {
    const char* name;
    int players;
    std::function<void(Rules&)> arrange;
    int alive_one, alive_two;
  } cases[] = {
      {"own body kills", 1, [](Rules& r) { r.Head_To(0, 80, 100); }, 0, 1},
      {"own tail segment is not tested", 1, [](Rules& r) { r.Head_To(0, 40, 100); }, 1, 1},
      {"blinking passes through its body", 1,
       [](Rules& r) {
         r.snakes[0].Set_Blink(3);
         r.Head_To(0, 80, 100);
       },
       1, 1},
      {"blank segments never kill", 1,
       [](Rules& r) {
         r.snakes[0].Add_Piece(3);
         r.snakes[0].parts[6].x = 200;
         r.snakes[0].parts[6].sprite = Sprite_Blank;
         r.Head_To(0, 200, 100);
       },
       1, 1},
      {"other body kills", 2, [](Rules& r) { r.Head_To(0, 100, 400); }, 0, 1},
      {"other head does not", 2, [](Rules& r) { r.Head_To(0, 140, 400); }, 1, 1},
      {"a dead snake's body still kills", 2,
       [](Rules& r) {
         r.snakes[1].Set_Alive(0);
         r.Head_To(0, 100, 400);
       },
       0, 0},
      {"obstacle kills", 1,
       [](Rules& r) {
         GrimsyVypra.Set_Obstacles(1);
         Ob[0].Set_Coords(300, 300);
         r.Head_To(0, 300, 300);
       },
       0, 1},
      {"blinking passes obstacles", 1,
       [](Rules& r) {
         GrimsyVypra.Set_Obstacles(1);
         Ob[0].Set_Coords(300, 300);
         r.snakes[0].Set_Blink(1);
         r.Head_To(0, 300, 300);
       },
       1, 1},
      {"obstacles beyond the count are harmless", 1,
       [](Rules& r) {
         GrimsyVypra.Set_Obstacles(1);
         Ob[1].Set_Coords(300, 300);
         r.Head_To(0, 300, 300);
       },
       1, 1},
      {"blinking does not save at the border", 1,
       [](Rules& r) {
         r.snakes[0].Set_Blink(5);
         r.Head_To(0, 780, 100);
       },
       0, 1},
      {"top border", 1, [](Rules& r) { r.Head_To(0, 140, 0); }, 0, 1},
      {"bottom border", 1, [](Rules& r) { r.Head_To(0, 140, 520); }, 0, 1},
      {"left border", 1, [](Rules& r) { r.Head_To(0, 0, 100); }, 0, 1},
      {"last cells inside", 1, [](Rules& r) { r.Head_To(0, 760, 500); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start_Field(c.players == 2 ? 2 : 0, 1);
    c.arrange(*this);
    Collide();
    EXPECT_EQ(snakes[0].Get_Alive(), c.alive_one);
    if (c.players == 2) {
      EXPECT_EQ(snakes[1].Get_Alive(), c.alive_two);
    }
    if (!c.alive_one) {
      EXPECT_TRUE(Control_Input[0]) << "a dead snake's input is shut";
    }
  }
}

TEST_F(Rules, TwoHeadsMeetingKillNobody) {
  Start_Field(2, 1);
  Head_To(0, 300, 300);
  Head_To(1, 300, 300);
  Collide();
  EXPECT_EQ(snakes[0].Get_Alive(), 1);
  EXPECT_EQ(snakes[1].Get_Alive(), 1);
}

TEST_F(Rules, AManPutDownOnABlockTakesTheNextFreeCellWithTheSameDraws) {
  Start_Field(0, 1);
  GrimsyVypra.Set_Men(1);
  Place_Man(0, 140, 100, 0);
  srand(42);
  const int x_draw = rand(), y_draw = rand(), type_draw = rand(), next = rand();
  const int x = 20 + 20 * (x_draw % 38), y = 20 + 20 * (y_draw % 25);
  GrimsyVypra.Set_Obstacles(1);
  Ob[0].Set_Coords(x, y);
  srand(42);
  GV_Play_Keyed(GV_Program_Model, map.get(), GV_Eat_Pass);
  const bool row_end = x == 760;
  EXPECT_EQ(HottMen[0].Get_X(), row_end ? 20 : x + 20);
  EXPECT_EQ(HottMen[0].Get_Y(), row_end ? (y == 500 ? 20 : y + 20) : y);
  EXPECT_EQ(HottMen[0].Get_Type(), type_draw % 4);
  EXPECT_EQ(rand(), next);
}

TEST_F(Rules, LevelCompletesAtFiftyAndKeepsTheRest) {
  Start_Field(0, 1);
  GrimsyVypra.Set_Level_Points(52);
  EXPECT_TRUE(GV_Level_Complete(GrimsyVypra));
  Tick();
  EXPECT_EQ(GrimsyVypra.Get_Level(), 2);
  EXPECT_EQ(GrimsyVypra.Get_Level_Points(), 2);
  EXPECT_EQ(snakes[0].parts[0].x, 140) << "the snake restarts at its start place";
  GrimsyVypra.Set_Level_Points(49);
  EXPECT_FALSE(GV_Level_Complete(GrimsyVypra));
  GrimsyVypra.Set_Level_Points(60);
  GrimsyVypra.Set_Mode(1);
  EXPECT_FALSE(GV_Level_Complete(GrimsyVypra)) << "longest never completes a level";
}

TEST_F(Rules, AfterTheThirdLevelComesTheFirstOneHarder) {
  struct Case {
    int difficulty, lives, players;
    int new_difficulty, new_lives;
  } cases[] = {{1, 3, 1, 2, 4}, {9, 9, 1, 9, 9}, {4, 8, 1, 5, 9}, {4, 3, 2, 5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty * 10 + c.lives);
    Start_Field(c.players == 2 ? 2 : 0, c.difficulty);
    GrimsyVypra.Set_Level(3);
    snakes[0].Set_Lives(c.lives);
    GrimsyVypra.Set_Level_Points(50);
    Tick();
    EXPECT_EQ(GrimsyVypra.Get_Level(), 1);
    EXPECT_EQ(GrimsyVypra.Get_Difficulty(), c.new_difficulty);
    GV_Game harder;
    harder.Set_Difficulty(c.new_difficulty);
    EXPECT_EQ(GrimsyVypra.Get_Speed(), harder.Get_Speed()) << "the tick of the new difficulty";
    EXPECT_EQ(snakes[0].Get_Lives(), c.new_lives);
    EXPECT_EQ(GrimsyVypra.Get_Obstacle_Formation(), 0);
  }
}

TEST_F(Rules, PlayerTwoReachingTheTopPlaysOn) {
  Start_Field(2, 1);
  snakes[1].Set_Score(1336);
  Head_To(1, 300, 300);
  Place_Man(0, 300, 300, 3);
  GV_Play_Keyed(GV_Program_Model, map.get(), GV_Eat_Pass);
  EXPECT_EQ(snakes[1].Get_Score(), 1340);
  EXPECT_EQ(GrimsyVypra.Get_Win(), 0);
}

TEST_F(Rules, PlayerOneWinsBeforeTheLevelCompletesAndStoresTheScore) {
  Start_Field(2, 1);
  GV_Test_Temp_Dir dir;
  dir.Write("data", "1000 HighScore");
  f = 1000;
  snakes[0].Set_Score(1335);
  GrimsyVypra.Set_Level_Points(49);
  Place_Man(0, 140, 100, 3);
  GV_Play_Keyed(GV_Program_Model, map.get(), GV_Eat_Pass);
  EXPECT_EQ(snakes[0].Get_Score(), 1337);
  EXPECT_EQ(GrimsyVypra.Get_Win(), 1);
  EXPECT_FALSE(GV_Level_Complete(GrimsyVypra));
  GV_Test_Held_Keys held;
  held.Hold({SDLK_ESCAPE});
  SDL_Thread* no_thread = nullptr;
  EXPECT_EQ(GV_Tick(GV_Program_Model, map.get(), no_thread), Tick_Won) << "Escape closes the congratulations";
  EXPECT_EQ(dir.Read("data").substr(0, 4), "1337");
  EXPECT_EQ(GrimsyVypra.Get_Level(), 1);
}

// A quick Escape tap on the congratulations picture, collected whole (press and release)
// by the input thread, ends it: the held state never shows such a tap.
TEST_F(Rules, AnEscapeTapTakenByTheInputThreadClosesTheCongratulations) {
  Start_Field(2, 1);
  GV_Test_Temp_Dir dir;  // the best score is stored here; the pictures are the game's
  std::filesystem::create_directory_symlink(GV_SOURCE_DIR "/pixmaps", "pixmaps");
  snakes[0].Set_Score(1336);
  Place_Man(0, 140, 100, 0);
  GV_Play_Keyed(GV_Program_Model, map.get(), GV_Eat_Pass);
  ASSERT_EQ(GrimsyVypra.Get_Win(), 1);
  ASSERT_NE(win, nullptr) << "the congratulations picture is read before play";
  GV_Test_Fill_Screen(0, 0, 0);
  std::atomic<bool> shown{false};
  std::thread input([&shown] {
    // The tap comes once the picture shows at its place.
    for (int i = 0; i < 5000 && !shown; i++) {
      {
        std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
        shown = GV_Test_Picture_Shows(win, 208, 150);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_ESCAPE));  // opens the quit prompt, as in play
  });
  SDL_Thread* no_thread = nullptr;
  EXPECT_EQ(GV_Tick(GV_Program_Model, map.get(), no_thread), Tick_Won);
  Game = false;  // what stopping the input thread does: its quit prompt lets go
  SDL_Event wake = GV_Test_Wake_Event();
  SDL_PushEvent(&wake);
  input.join();
  EXPECT_TRUE(shown) << "no congratulations picture";
}

TEST_F(Rules, GameOverWhenNoLivesAreLeft) {
  Start_Field(0, 1);
  snakes[0].Set_Lives(1);
  snakes[0].Set_Alive(0);
  for (int i = 0; i < 12 && Game; i++) Tick();
  EXPECT_FALSE(Game);
  EXPECT_EQ(snakes[0].Get_Lives(), 0);
  EXPECT_EQ(snakes[0].Get_Alive(), 0);
}

// The game-over picture stands over the board as the game ended: whatever else the
// screen held (here stale pixels everywhere, as a quit prompt gives back what it covered
// before the last move) is painted over, the bubble of the man eaten last included.
TEST_F(Rules, TheGameOverPictureStandsOverTheBoardAsTheGameEnded) {
  Start_Field(0, 1);
  Place_Man(0, 160, 100, 0);
  Tick(1);
  ASSERT_EQ(HottMen[0].Get_Ouch(), 1) << "no man eaten in the last move";
  const Uint32 stale = GV_Test_On_Screen(0x010203);
  GV_Test_Fill_Screen(1, 2, 3);
  GV_End_Game(GV_Program_Model, map.get());
  int stale_left = 0;
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) stale_left += GV_Test_Pixel(x, y) == stale;
  EXPECT_EQ(stale_left, 0);
  EXPECT_NE(GV_Test_Pixel(HottMen[0].Get_OuchX() + 10, HottMen[0].Get_OuchY() + 10),
            GV_Test_Pixel(HottMen[0].Get_OuchX() + 10, HottMen[0].Get_OuchY() + 30))
      << "the bubble is not shown";
}

TEST_F(Rules, HighScoreIsStoredOnlyWhenBeaten) {
  struct Case {
    int stored, score;
    const char* file_after;
  } cases[] = {{100, 101, "101 HighScore"}, {100, 100, "100 HighScore"}, {100, 5, "100 HighScore"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    GV_Test_Temp_Dir dir;
    dir.Write("data", std::to_string(c.stored) + " HighScore");
    GV_High_Score(0, 0, 0);
    snakes[0].Set_Score(c.score);
    GV_End_Game(GV_Program_Model, map.get());
    EXPECT_EQ(dir.Read("data"), c.file_after);
  }
}

// The men step the way the first living snake in seat order last went, a dying one
// passed over; with none alive they stand.
TEST(Men_Reference, TheFirstLivingSnakeInSeatOrderLeads) {
  struct Case {
    const char* name;
    int alive[GV_Model::Max_Players];
    int want_y;
  } cases[] = {
      {"both alive: player 1 leads", {1, 1}, 280},
      {"player 1 dying: player 2 leads", {0, 1}, 320},
      {"player 2 dying: player 1 leads", {1, 0}, 280},
      {"none alive: the men stand", {0, 0}, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GV_Model model;
    model.GrimsyVypra.Set_Men(1);
    model.GrimsyVypra.Set_Active(8);
    model.HottMen[0].Set_Type(1);
    model.HottMen[0].Set_X(400);
    model.HottMen[0].Set_Y(300);
    const int last[GV_Model::Max_Players] = {Dir_Up, Dir_Down};
    for (int p = 0; p < GV_Model::Max_Players; p++) {
      model.snakes[p].Set_Alive(c.alive[p]);
      model.last_directions[p] = last[p];
    }
    GV_Step_Men(model);
    EXPECT_EQ(model.HottMen[0].Get_X(), 400);
    EXPECT_EQ(model.HottMen[0].Get_Y(), c.want_y);
  }
}

// The game goes on while a seat has a life, unless the computer holds that seat.
TEST(Game_Over, EverySeatButTheComputersMustBeOutOfLives) {
  struct Case {
    int lives[GV_Model::Max_Players];
    int opponent;
    bool over;
  } cases[] = {
      {{0, 0}, Opponent_Human, true},     {{1, 0}, Opponent_Human, false},
      {{0, 1}, Opponent_Human, false},    {{0, 1}, Opponent_Computer, true},
      {{1, 0}, Opponent_Computer, false}, {{1, 1}, Opponent_Computer, false},
  };
  for (const Case& c : cases) {
    GV_Model model;
    model.GrimsyVypra.Set_Mode(Mode_Head_To_Head);
    model.GrimsyVypra.Set_Opponent(c.opponent);
    for (int p = 0; p < GV_Model::Max_Players; p++) model.snakes[p].Set_Lives(c.lives[p]);
    EXPECT_EQ(GV_Game_Over(model), c.over)
        << "lives " << c.lives[0] << " and " << c.lives[1] << ", opponent " << c.opponent;
  }
}

}  // namespace

// A game is played on the board it is given, not on the open field: its snakes start at
// its starts; its men and blocks are put down on its playing area; and
// its border kills where the open field's would not.
TEST(Board, AGameIsPlayedOnTheBoardItIsGiven) {
  GV_Board small = GV_Open_Field;
  small.left = 200;
  small.top = 200;
  small.right = 400;
  small.bottom = 300;
  small.starts[0] = {300, 220};
  small.starts[1] = {340, 280};
  auto model = std::make_unique<GV_Model>();
  model->board = small;
  model->GrimsyVypra.Set_Mode(Mode_Head_To_Head);
  model->GrimsyVypra.Set_Difficulty(9);
  srand(7);
  model->Draw_First_Places();
  GV_Setup_Game(*model);
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    SCOPED_TRACE(p);
    EXPECT_EQ(model->snakes[p].parts[0].x, small.starts[p].x);
    EXPECT_EQ(model->snakes[p].parts[0].y, small.starts[p].y);
  }
  for (int m = 0; m < model->Men_In_Play(); m++)
    EXPECT_TRUE(small.Inside(model->HottMen[m].Get_X(), model->HottMen[m].Get_Y())) << "man " << m;
  for (int k = 0; k < model->Blocks_In_Play(); k++) {
    EXPECT_TRUE(small.Inside(model->Ob[k].Get_X(), model->Ob[k].Get_Y())) << "block " << k;
    EXPECT_FALSE(small.On_Start_Row(model->Ob[k].Get_Y())) << "block " << k;
  }

  model->snakes[0].parts[0].x = 380;  // on this board's last column
  model->snakes[1].parts[0].x = 420;  // past it, on the open field
  GV_Events events;
  GV_Border_Test(*model, events);
  EXPECT_EQ(model->snakes[0].Get_Alive(), 1);
  EXPECT_EQ(model->snakes[1].Get_Alive(), 0);
}
