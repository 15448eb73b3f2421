// The level countdown: ready, 3, 2, 1 in the level's theme, a second each.
#include "core/countdown.h"

#include "core/game.h"
#include "core/main.h"
#include "support/play_fixture.h"
#include "support/sdl_env.h"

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
    GV_Level_Reset(&snakes[0], &snakes[1]);
    EXPECT_EQ(GV_Fake_Clock::Now() - before, 4000u);
    EXPECT_EQ(GrimsyVypra.Get_Update(), 1);
    SDL_Surface* first_ready = ready;
    GV_Level_Reset(&snakes[0], &snakes[1]);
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

}  // namespace
