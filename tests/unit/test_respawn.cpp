// Counting deaths, and bringing snakes back by each mode's rule.
#include "model/deaths.h"

#include "app/main.h"
#include "model/rules.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "support/play_fixture.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

class Respawn : public GV_Play_Fixture {
 protected:
  void Start_Mode(int mode) {
    GV_Game_Reset();
    Start(mode, 1);
  }
  // The loop's way of counting a death: the snake is dead, shrunk and marked 98.
  void Count_Death(int p) {
    snakes[p].Set_Alive(0);
    snakes[p].Set_Current_Direction(Dir_Counted);
    Current_Directions[p] = Dir_Counted;
    Last_Directions[p] = Dir_Down;
    GV_Play_Keyed(GV_Program_Model, map.get(), [p](GV_Model& model, GV_Events& events) { GV_Snake_Die(model, events, p); });
  }
};

TEST_F(Respawn, DeathsByMode) {
  struct Case {
    const char* name;
    int mode;
    int lives_one, lives_two;
    int deaths[2];  // players whose deaths are counted in turn; -1 for none
    int alive_one, alive_two, lives_after_one, lives_after_two;
    Uint32 waited;  // how long the countdowns took
  } cases[] = {
      {"one player comes back after a countdown", 0, 3, 0, {0, -1}, 1, 0, 2, 0, 4000},
      {"the last life ends it", 0, 1, 0, {0, -1}, 0, 0, 0, 0, 0},
      {"head to head: the first waits", 2, 3, 3, {0, -1}, 0, 1, 2, 3, 0},
      {"head to head: both come back together", 2, 3, 3, {0, 1}, 1, 1, 2, 2, 4000},
      {"head to head: a player out of lives stays out", 2, 3, 1, {1, 0}, 1, 0, 2, 0, 4000},
      {"instant: back at once without countdown", 3, 3, 3, {0, -1}, 1, 1, 2, 3, 0},
      {"instant: out of lives stays dead", 3, 3, 1, {1, -1}, 1, 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start_Mode(c.mode);
    snakes[0].Set_Lives(c.lives_one);
    snakes[1].Set_Lives(c.lives_two);
    const Uint32 before = GV_Fake_Clock::Now();
    for (int p : c.deaths) {
      if (p < 0) continue;
      Count_Death(p);
    }
    EXPECT_EQ(snakes[0].Get_Alive(), c.alive_one);
    EXPECT_EQ(snakes[1].Get_Alive(), c.alive_two);
    EXPECT_EQ(snakes[0].Get_Lives(), c.lives_after_one);
    EXPECT_EQ(snakes[1].Get_Lives(), c.lives_after_two);
    EXPECT_EQ(GV_Fake_Clock::Now() - before, c.waited);
  }
}

// Against the computer the game is player 1's: player 1's death ends the round for both
// (the computer loses no life for it, but still one for a death of its own), and player
// 1's last life ends the game.
TEST_F(Respawn, AgainstTheComputerTheRoundIsPlayerOnes) {
  struct Case {
    const char* name;
    int mode;
    int lives_one;
    bool computer_dying;  // the computer died just before and still shrinks
    int death;            // the player whose death is counted
    int alive_one, alive_two, lives_after_one, lives_after_two;
    Uint32 waited;
    bool over;
  } cases[] = {
      {"player 1's death brings both back", 2, 3, false, 0, 1, 1, 2, 3, 4000, false},
      {"a computer still dying loses its own life", 2, 3, true, 0, 1, 1, 2, 2, 4000, false},
      {"the computer's death waits for player 1", 2, 3, false, 1, 1, 0, 3, 2, 0, false},
      {"player 1's last life ends the game", 2, 1, false, 0, 0, 1, 0, 3, 0, true},
      {"instant: player 1 comes back alone", 3, 3, false, 0, 1, 1, 2, 3, 0, false},
      {"instant: player 1's last life ends the game", 3, 1, false, 0, 0, 1, 0, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start_Mode(c.mode);
    GrimsyVypra.Set_Opponent(Opponent_Computer);
    snakes[0].Set_Lives(c.lives_one);
    if (c.computer_dying) snakes[1].Set_Alive(0);
    const Uint32 before = GV_Fake_Clock::Now();
    Count_Death(c.death);
    EXPECT_EQ(snakes[0].Get_Alive(), c.alive_one);
    EXPECT_EQ(snakes[1].Get_Alive(), c.alive_two);
    EXPECT_EQ(snakes[0].Get_Lives(), c.lives_after_one);
    EXPECT_EQ(snakes[1].Get_Lives(), c.lives_after_two);
    EXPECT_EQ(GV_Fake_Clock::Now() - before, c.waited);
    EXPECT_EQ(GV_Game_Over(GV_Program_Model), c.over);
  }
  GrimsyVypra.Set_Opponent(Opponent_Human);
}

TEST_F(Respawn, RespawnedSnakeStartsRightAtItsPlace) {
  Start_Mode(3);
  Count_Death(1);
  GV_Snake& two = snakes[1];
  EXPECT_EQ(two.parts[0].x, 140);
  EXPECT_EQ(two.parts[0].y, 400);
  EXPECT_EQ(two.Get_Length(), 5);
  EXPECT_EQ(two.Get_Blink(), 14);
  EXPECT_EQ(two.Get_Current_Direction(), Dir_Right);
  EXPECT_EQ(Current_Directions[1], Dir_Right);
  EXPECT_EQ(Last_Directions[1], Dir_Right);
}

// The input thread reads a player's direction and decides its turn under the direction
// lock. A respawn (at a level change or after a death) sets the direction to right; if
// it fell between that reading and the turn, the old direction would let a key that is
// the reverse of right through, and the snake would start by turning back through itself.
TEST_F(Respawn, ARespawnWaitsForATurnInProgress) {
  Start_Mode(0);
  Current_Directions[0] = Dir_Up;
  std::unique_lock<std::mutex> turn(GV_Direction_Lock);  // the input thread, mid-turn
  std::atomic<bool> done{false};
  std::thread loop([this, &done] {
    GV_Play_Keyed(GV_Program_Model, map.get(), [](GV_Model& model, GV_Events& events) { GV_Respawn(model, events, 0); });
    done = true;
  });
  // The respawn gets ample time to write past the turn; it must not.
  for (int i = 0; i < 200 && !done; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(done);
  EXPECT_EQ(Current_Directions[0], Dir_Up);
  turn.unlock();
  loop.join();
  EXPECT_EQ(Current_Directions[0], Dir_Right);
  EXPECT_TRUE(Control_Input[0]) << "no turn before the first move after the countdown";
}

}  // namespace
