// The level countdown: ready, 3, 2, 1 in the level's theme, a second each.
#include "core/countdown.h"

#include "core/assets.h"
#include "core/game.h"
#include "core/loop.h"
#include "core/main.h"
#include "frontend/input.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/sdl_env.h"

#include <chrono>
#include <thread>

namespace {

using Countdown = GV_Play_Fixture;

TEST_F(Countdown, ShowsReadyThenThreeTwoOneOfTheTheme) {
  GV_Game_Reset();
  Start(0, 1);
  for (int level = 1; level <= 3; level++) {
    SCOPED_TRACE(level);
    GrimsyVypra.Set_Level(level);
    GrimsyVypra.Set_Update(0);
    const Uint32 before = GV_Fake_Clock::Now();
    GV_Level_Reset();
    EXPECT_EQ(GV_Fake_Clock::Now() - before, 4000u);
    EXPECT_EQ(GrimsyVypra.Get_Update(), 1);
    SDL_Surface* first_ready = ready;
    GV_Level_Reset();
    EXPECT_EQ(ready, first_ready) << "a theme's pictures are loaded once and kept";
    ASSERT_NE(largenum[0], nullptr);
    // The last picture shown is "1", entry 0, at (300, 200); the screen has 16-bit colour.
    for (int dx : {10, 100, 150}) {
      const Uint32 shown = GV_Test_Pixel(300 + dx, 200 + 50);
      const Uint32 picture = GV_Test_Surface_Pixel(largenum[0], dx, 50);
      for (int shift : {0, 8, 16}) EXPECT_NEAR(shown >> shift & 0xff, picture >> shift & 0xff, 8);
    }
  }
}

// True when `picture` shows at (x, y) of the screen, judged on a few of its pixels (the
// screen has 16-bit colour).
bool Shows(SDL_Surface* picture, int x, int y) {
  for (int d : {6, 40, 90}) {
    const Uint32 shown = GV_Test_Pixel(x + d, y + d / 2);
    const Uint32 drawn = GV_Test_Surface_Pixel(picture, d, d / 2);
    for (int shift : {0, 8, 16}) {
      const int difference =
          static_cast<int>(shown >> shift & 0xff) - static_cast<int>(drawn >> shift & 0xff);
      if (difference > 8 || difference < -8) return false;
    }
  }
  return true;
}

// When the window closes (or a signal comes) the fake clock's time of it; then, at the
// next wait, the quit request goes to the input thread, which ends the game.
Uint32 Quit_At = 0;
void Quit_When_Due() {
  if (GV_Fake_Clock::Now() < Quit_At || !Game) return;
  GV_Test_Hand_To_Input(GV_Test_Quit_Event());
  for (int i = 0; i < 5000 && Game; i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A closed window or a signal during "READY? 3 2 1" ends the game at once, as it does in
// play: the countdown neither goes on nor shows its next picture, and the program's end
// is not preceded by the game-over picture.
TEST_F(Countdown, AQuitDuringTheCountdownEndsTheGameAtOnce) {
  GrimsyVypra.Set_Mode(Mode_Adventure);
  GrimsyVypra.Set_Difficulty(1);
  GV_Quit_Requested = false;
  const Uint32 began = GV_Fake_Clock::Now();
  Quit_At = began + 1500;  // "3" shows
  GV_Fake_Clock::on_wait = Quit_When_Due;
  SDL_Thread* input_thread = GV_Input_Start();
  EXPECT_EQ(GV_Play(GV_Program_Model, map.get(), input_thread), Play_Over);
  GV_Fake_Clock::on_wait = nullptr;
  EXPECT_TRUE(GV_Quit_Requested);
  EXPECT_LE(GV_Fake_Clock::Now() - began, 1500u + 10u) << "the countdown went on";
  EXPECT_TRUE(Shows(largenum[2], 300, 200)) << "a later picture of the countdown showed";
  EXPECT_FALSE(Shows(go, 160, 150)) << "the game-over picture showed";
  GV_Quit_Requested = false;
  Game = true;
}

}  // namespace
