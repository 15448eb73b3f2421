// The game loop: the order of a tick's steps, the men's cycle, dying snakes, the cells
// pushed to the display, and the wait between moves.
#include "session/loop.h"

#include "app/main.h"
#include "gfx/bitmap.h"
#include "model/board.h"
#include "model/man.h"
#include "platform/events.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/game.h"
#include "session/input.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/sdl_env.h"

#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>;

// The rectangles of the latest push the game made, caught at the display's door.
std::vector<SDL_Rect> Last_Push;
void Catch_Push(SDL_Surface*, int count, SDL_Rect* rects) { Last_Push.assign(rects, rects + count); }

class Loop : public GV_Play_Fixture {
 protected:
  // Adventure at difficulty 1 with one man far from the snake and no obstacles.
  void Start_Quiet() { Start_With_One_Man(0, 400, 300); }
  GV_Snake& One() { return snakes[0]; }

  // Runs a tick and returns the cells of its last push (the changed cells come last).
  std::set<Cell> Tick_And_Catch_Push() {
    Last_Push.clear();
    GV_Screen_Set_Pusher(Catch_Push);
    Tick();
    GV_Screen_Set_Pusher(nullptr);
    std::set<Cell> set;
    for (const SDL_Rect& cell : Last_Push) {
      EXPECT_EQ(cell.w, 20);
      EXPECT_EQ(cell.h, 20);
      set.insert({cell.x / 20, cell.y / 20});
    }
    EXPECT_EQ(set.size(), Last_Push.size()) << "each cell pushed once";
    return set;
  }
};

TEST_F(Loop, DirectionIsAppliedBeforeTheGateOpensAndRememberedAfterDrawing) {
  Start_Quiet();
  Tick();  // the first tick opens the gate
  ASSERT_FALSE(Control_Input[0]);
  Current_Directions[0] = Dir_Down;
  Control_Input[0] = true;  // as the input thread leaves it after taking the turn
  Tick();
  EXPECT_EQ(One().parts[0].x, 160);
  EXPECT_EQ(One().parts[0].y, 120);
  EXPECT_FALSE(Control_Input[0]);
  // The neck was drawn while the previous direction (right) was still remembered.
  EXPECT_EQ(One().parts[1].sprite, Body_LU_DR);
  EXPECT_EQ(Last_Directions[0], Dir_Down);
}

// A quick press just after the countdown, before the first move, turns that move.
TEST_F(Loop, AKeyPressedAsPlayBeginsTurnsTheFirstMove) {
  GV_Test_Held_Keys held;
  Start_Quiet();
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_DOWN));
  Tick();
  EXPECT_EQ(One().parts[0].y, 120) << "the first move went on to the right";
}

TEST_F(Loop, MenStepEveryEighthTick) {
  Start_Quiet();
  Place_Man(0, 400, 300, 1);  // follows the snake's direction: right
  std::vector<int> moved_on;
  int x = HottMen[0].Get_X();
  for (int tick = 1; tick <= 17; tick++) {
    Tick();
    if (HottMen[0].Get_X() != x) moved_on.push_back(tick);
    x = HottMen[0].Get_X();
  }
  EXPECT_EQ(moved_on, (std::vector<int>{9, 17}));
  EXPECT_EQ(HottMen[0].Get_X(), 440);
}

TEST_F(Loop, MenStandWhileEverySnakeIsDead) {
  Start_Quiet();
  Place_Man(0, 400, 300, 1);
  One().Set_Alive(0);
  Tick(9);
  EXPECT_EQ(HottMen[0].Get_X(), 400);
}

TEST_F(Loop, DeadSnakeShrinksEverySecondTickThenIsCounted) {
  Start_Quiet();
  One().Set_Alive(0);
  Control_Input[0] = true;
  struct Step {
    int length, direction;
  };
  const Step expected[] = {{5, 1}, {4, 1}, {4, 1}, {3, 1}, {3, 1}, {2, 1}, {2, 1}, {1, 1}, {0, Dir_Shrunk}};
  for (const Step& step : expected) {
    Tick();
    EXPECT_EQ(One().Get_Length(), step.length);
    EXPECT_EQ(One().Get_Current_Direction(), step.direction);
  }
  EXPECT_EQ(Current_Directions[0], Dir_Shrunk);
  Tick();  // counted: a life goes, and the lone snake comes back after a countdown
  EXPECT_EQ(One().Get_Lives(), 2);
  EXPECT_EQ(One().Get_Alive(), 1);
  EXPECT_EQ(One().parts[0].x, 140);
  EXPECT_EQ(Current_Directions[0], Dir_Right);
  EXPECT_EQ(GV_Program.Get_Update(), 0) << "the frame after the countdown redrew everything";
}

// The snake whose countdown the test watches (a respawned snake blinks 14 ticks).
GV_Snake* Countdown_Snake = nullptr;

// One pass of the input thread over the keys held now.
void Handle_Held_Keys() { GV_Handle_Input_Event(GV_Test_Wake_Event()); }

// The level countdown comes after the snakes are put back: a key held through it must
// not turn the snake, whose first move after the countdown is to the right.
TEST_F(Loop, KeyHeldThroughALevelCountdownIsNoTurn) {
  GV_Test_Held_Keys held;
  Start_Quiet();
  Tick();  // the gate opens with the first move
  held.Hold({SDLK_UP});
  GrimsyVypra.Set_Level_Points(50);
  // The input thread wakes at every step of the countdown, once the snake is back.
  Countdown_Snake = &One();
  GV_Fake_Clock::on_wait = [] {
    if (Countdown_Snake->Get_Blink() == 14) Handle_Held_Keys();
  };
  Tick();
  GV_Fake_Clock::on_wait = nullptr;
  ASSERT_EQ(GrimsyVypra.Get_Level(), 2);
  EXPECT_EQ(Current_Directions[0], Dir_Right);
  Handle_Held_Keys();  // still held after the countdown, before the first move
  EXPECT_EQ(Current_Directions[0], Dir_Right);
  Tick();
  EXPECT_EQ(One().parts[0].x, 160);
  EXPECT_EQ(One().parts[0].y, 100);
  Handle_Held_Keys();
  EXPECT_EQ(Current_Directions[0], Dir_Up) << "the first move opens the gate again";
}

// Head to head: snake 1 starts up into the top border, snake 2 down into the bottom one,
// each turned before the given tick; a longer snake takes longer to shrink.
TEST_F(Loop, HeadToHeadSnakesComeBackTogetherOnceBothDeathsAreCounted) {
  struct Case {
    const char* name;
    int turn_tick[2];
    int growth_one;
    int counted_first;  // index of the snake counted first; -1 for both in one tick
  } cases[] = {
      {"the first to die is counted first", {1, 3}, 0, 0},
      {"the longer snake dies first and is counted last", {1, 3}, 12, 1},
      {"both die in one tick", {2, 1}, 0, -1},
  };
  const int turns[2] = {Dir_Up, Dir_Down};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GV_Game_Reset();
    Start_With_One_Man(2, 600, 300);
    snakes[0].Add_Piece(c.growth_one);
    int counted_at[2] = {0, 0};
    for (int tick = 1; tick <= 60 && (!counted_at[0] || !counted_at[1]); tick++) {
      for (int p = 0; p < 2; p++) {
        if (tick == c.turn_tick[p]) Current_Directions[p] = turns[p];
      }
      const Uint32 before = GV_Fake_Clock::Now();
      Tick();
      for (int p = 0; p < 2; p++) {
        if (!counted_at[p] && snakes[p].Get_Lives() == 2) counted_at[p] = tick;
      }
      if (counted_at[0] && counted_at[1]) {
        EXPECT_EQ(GV_Fake_Clock::Now() - before, 4000u) << "one countdown for both";
      } else {
        EXPECT_EQ(GV_Fake_Clock::Now() - before, 0u) << "no countdown at tick " << tick;
        if (counted_at[0] || counted_at[1]) {
          EXPECT_EQ(snakes[0].Get_Alive(), 0) << "tick " << tick;
          EXPECT_EQ(snakes[1].Get_Alive(), 0) << "tick " << tick;
        }
      }
    }
    ASSERT_TRUE(counted_at[0] && counted_at[1]);
    if (c.counted_first == -1) {
      EXPECT_EQ(counted_at[0], counted_at[1]);
    } else {
      EXPECT_LT(counted_at[c.counted_first], counted_at[1 - c.counted_first]);
    }
    const int start_y[2] = {100, 400};
    for (int p = 0; p < 2; p++) {
      EXPECT_EQ(snakes[p].Get_Lives(), 2) << p;
      EXPECT_EQ(snakes[p].Get_Alive(), 1) << p;
      EXPECT_EQ(snakes[p].parts[0].x, 140) << p;
      EXPECT_EQ(snakes[p].parts[0].y, start_y[p]) << p;
    }
  }
}

TEST_F(Loop, PlayerWithoutLivesStaysOutThroughALevelChange) {
  Start_With_One_Man(2, 600, 300);
  snakes[1].Set_Lives(1);
  Current_Directions[1] = Dir_Down;  // into the bottom border on the sixth move
  for (int tick = 0; tick < 20 && snakes[1].Get_Lives() > 0; tick++) Tick();
  ASSERT_EQ(snakes[1].Get_Lives(), 0);
  ASSERT_EQ(snakes[0].Get_Alive(), 1);
  GrimsyVypra.Set_Level_Points(50);
  Tick();
  ASSERT_EQ(GrimsyVypra.Get_Level(), 2);
  EXPECT_EQ(snakes[0].Get_Alive(), 1);
  EXPECT_EQ(snakes[0].parts[0].x, 140);
  EXPECT_EQ(snakes[0].parts[0].y, 100);
  EXPECT_EQ(snakes[1].Get_Alive(), 0);
  for (int x = 40; x <= 140; x += 20) EXPECT_TRUE(Shows_Map(x, 400)) << "player 2's start row at x " << x;
}

TEST_F(Loop, SnakeStillShrinkingAtALevelChangeLosesItsLifeOnce) {
  for (int mode : {Mode_Head_To_Head, Mode_Instant_Head_To_Head}) {
    SCOPED_TRACE(mode);
    Start_With_One_Man(mode, 600, 300);
    Current_Directions[1] = Dir_Down;  // into the bottom border on the sixth move
    for (int tick = 0; tick < 20 && snakes[1].Get_Alive(); tick++) Tick();
    ASSERT_EQ(snakes[1].Get_Alive(), 0);
    ASSERT_EQ(snakes[1].Get_Lives(), 3) << "still shrinking: the death is not counted yet";
    const int level = GrimsyVypra.Get_Level();
    GrimsyVypra.Set_Level_Points(50);
    Tick();
    ASSERT_EQ(GrimsyVypra.Get_Level(), level + 1);
    EXPECT_EQ(snakes[1].Get_Lives(), 2);
    EXPECT_EQ(snakes[1].Get_Alive(), 1);
    Tick(10);
    EXPECT_EQ(snakes[1].Get_Lives(), 2) << "the death is counted once";
  }
}

// A move that completes the level plays as phases, each frame answering when the next is
// due and none of them waiting: the level-complete picture for its three seconds, the
// next level's countdown a second a picture, then the move's frame.
TEST_F(Loop, ALevelChangePlaysAsPhasesThatNeverWait) {
  Start_Quiet();
  Tick();
  GrimsyVypra.Set_Level_Points(50);
  SDL_Thread* no_thread = nullptr;
  GV_Move_Phases move;
  const Uint32 begun = GV_Fake_Clock::Now();
  move.Begin(GV_Program_Model, map.get(), no_thread);
  struct Look {
    Uint32 at;      // ms after the move began
    Uint32 due_in;  // what the frame answers
    int showing;    // -1 the level-complete picture, 0 "ready", else the countdown's number
  };
  const Look looks[] = {{0, 3000, -1}, {1200, 1800, -1}, {3000, 1000, 0},
                        {4000, 1000, 3}, {5000, 1000, 2},  {6000, 1000, 1}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.at);
    GV_Fake_Clock::Set(begun + look.at);
    EXPECT_EQ(move.Frame(GV_Fake_Clock::Now()), look.due_in);
    EXPECT_EQ(GV_Fake_Clock::Now(), begun + look.at) << "a frame waited";
    ASSERT_FALSE(move.Done());
    if (look.showing < 0) {
      EXPECT_TRUE(GV_Test_Picture_Shows(defeated, 208, 150));
    } else {
      EXPECT_TRUE(GV_Test_Picture_Shows(look.showing == 0 ? ready : largenum[look.showing - 1], 300, 200));
    }
  }
  EXPECT_EQ(GrimsyVypra.Get_Level(), 2);
  GV_Fake_Clock::Set(begun + 7000);
  move.Frame(GV_Fake_Clock::Now());
  EXPECT_TRUE(move.Done());
  EXPECT_EQ(move.Ticked(), Tick_Played);
  EXPECT_EQ(One().parts[0].x, 140) << "the snake is back at its start";
}

// The won game's congratulations are the move's last phase: its frames answer that only
// an input moves it on, and the next Escape the input thread takes closes it.
TEST_F(Loop, AWonMoveHoldsOnItsCongratulationsUntilEscape) {
  Start_Quiet();
  Tick();
  GrimsyVypra.Set_Win(1);
  SDL_Thread* no_thread = nullptr;
  GV_Move_Phases move;
  move.Begin(GV_Program_Model, map.get(), no_thread);
  const Uint32 begun = GV_Fake_Clock::Now();
  for (Uint32 at : {0u, 5000u}) {
    EXPECT_EQ(move.Frame(begun + at), GV_Wait_Forever);
    EXPECT_FALSE(move.Done());
  }
  EXPECT_TRUE(GV_Test_Picture_Shows(win, 208, 150));
  GV_Escape_Presses++;
  move.Frame(begun + 5000);
  EXPECT_TRUE(move.Done());
  EXPECT_EQ(move.Ticked(), Tick_Won);
  EXPECT_EQ(GV_Fake_Clock::Now(), begun) << "a frame waited";
}

// The input thread of the game being played, and whether it had stopped at each whole
// push made after the game ended.
SDL_Thread** Played_Input_Thread = nullptr;
std::vector<bool> Stopped_At_Pushes_After_The_End;
void Note_Input_Thread(SDL_Surface*, int count, SDL_Rect* rects) {
  const bool whole = count == 1 && rects[0].w == 0 && rects[0].h == 0;
  if (whole && !Game) Stopped_At_Pushes_After_The_End.push_back(*Played_Input_Thread == nullptr);
}

// A Return pressed as soon as the game-over picture shows must reach the wait for the
// next game: were the input thread still waiting for an event, it would take the press.
TEST_F(Loop, TheInputThreadHasStoppedWhenTheGameOverPictureShows) {
  Start_Quiet();  // play then sets it up again: three lives, each lost at a border
  SDL_Thread* input_thread = GV_Input_Start();
  Played_Input_Thread = &input_thread;
  Stopped_At_Pushes_After_The_End.clear();
  GV_Screen_Set_Pusher(Note_Input_Thread);
  EXPECT_EQ(GV_Play(GV_Program_Model, map.get(), input_thread), Play_Over);
  GV_Screen_Set_Pusher(nullptr);
  ASSERT_FALSE(Stopped_At_Pushes_After_The_End.empty()) << "no game-over picture";
  EXPECT_TRUE(Stopped_At_Pushes_After_The_End.back());
  EXPECT_EQ(input_thread, nullptr);
}

TEST_F(Loop, OrdinaryTickPushesExactlyTheChangedCells) {
  Start_Quiet();
  Tick();
  std::set<Cell> expected;
  for (int k = 0; k <= One().Get_Length(); k++) expected.insert({One().parts[k].x / 20, One().parts[k].y / 20});
  expected.insert({20, 15});  // the man
  const std::set<Cell> pushed = Tick_And_Catch_Push();
  for (int k = 0; k <= One().Get_Length(); k++) expected.insert({One().parts[k].x / 20, One().parts[k].y / 20});
  for (int column = 1; column <= 39; column++) {
    expected.insert({column, 27});  // the score panel is repainted every frame
    expected.insert({column, 28});
  }
  EXPECT_EQ(pushed, expected);
  for (int x = 0; x < 40; x++)
    for (int y = 0; y < 30; y++) ASSERT_EQ(map->Get_Modified(x, y), 0);
}

TEST_F(Loop, FullUpdateIsClearedAfterItsPush) {
  Start_Quiet();
  Tick();
  GV_Program.Set_Update(1);
  const std::set<Cell> pushed = Tick_And_Catch_Push();
  EXPECT_EQ(GV_Program.Get_Update(), 0);
  EXPECT_EQ(pushed.size(), 7u + 1u + 78u) << "snake, man and panel cells are still pushed";
}

TEST_F(Loop, WaitCarriesOverTheLastProcessingTime) {
  struct Case {
    int speed;
    Uint32 start, carry_over, moves_at;
  } cases[] = {
      {130, 1000, 0, 1130},         // a whole period
      {130, 1000, 30, 1100},        // the processing of the last tick is allowed for
      {130, 1000, 7, 1123},         // to the millisecond: the wait sleeps no step too long
      {130, 1000, 130, 1130},       // processing that took the whole period: no allowance
      {90, 1000, 200, 1090},        // and longer
      {130, 0xFFFFFFF0u, 0, 0x72},  // the millisecond counter wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carry_over);
    GrimsyVypra.Set_Speed(c.speed);
    GV_Fake_Clock::Set(c.start);
    Move_Now = false;
    GV_Wait_For_Move(GV_Program_Model, c.start, c.carry_over);
    EXPECT_TRUE(Move_Now);
    EXPECT_EQ(GV_Fake_Clock::Now(), c.moves_at);
  }
}

TEST_F(Loop, NoMoveIsDueWhilePaused) {
  GrimsyVypra.Set_Speed(130);
  GV_Fake_Clock::Set(1000);
  GV_Program.Set_Pause(1);
  GV_Fake_Clock::on_wait = [] {
    if (GV_Fake_Clock::Now() >= 5000) GV_Program.Set_Pause(0);
  };
  GV_Wait_For_Move(GV_Program_Model, 1000, 0);
  EXPECT_EQ(GV_Fake_Clock::Now(), 5000u) << "the time spent paused counts as waited";
}

// A line of pixels across the middle of the pause banner's place.
std::vector<Uint32> Banner_Row() {
  std::vector<Uint32> row;
  for (int x = 220; x < 580; x += 7) row.push_back(GV_Test_Pixel(x, 200));
  return row;
}

// P can come while the loop is inside a tick (a death countdown, a level change). The
// frame that tick then draws must not hide the banner of the pause it runs into; once
// the pause ends, the next frame removes it.
TEST_F(Loop, PauseBannerStaysOverAFrameDrawnDuringThePause) {
  GV_Test_Held_Keys held;
  Start_Quiet();
  Tick();
  const std::vector<Uint32> playfield = Banner_Row();
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_p));
  ASSERT_EQ(GV_Program.Get_Pause(), 1);
  const std::vector<Uint32> banner = Banner_Row();
  ASSERT_NE(banner, playfield);

  GV_Program.Set_Update(1);  // as a countdown leaves it: the whole window is pushed
  Tick();
  EXPECT_EQ(Banner_Row(), banner);

  held.Hold({SDLK_r});
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  Tick();
  EXPECT_NE(Banner_Row(), banner) << "the banner went with the pause";
}

}  // namespace
