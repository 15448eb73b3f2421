// The settings record: construction defaults, difficulty presets and the modes.
#include "session/game.h"

#include <gtest/gtest.h>

namespace {

struct Preset {
  int men, man_length, obstacles, speed;
};

Preset Preset_Of(GV_Game& game) {
  return {game.Get_Men(), game.Get_Man_Length(), game.Get_Obstacles(), game.Get_Speed()};
}

void Expect_Preset(GV_Game& game, Preset expected) {
  Preset got = Preset_Of(game);
  EXPECT_EQ(got.men, expected.men);
  EXPECT_EQ(got.man_length, expected.man_length);
  EXPECT_EQ(got.obstacles, expected.obstacles);
  EXPECT_EQ(got.speed, expected.speed);
}

// Longest mode: one man, no extra growth and no blocks, at the difficulty's tick.
Preset Longest(Preset preset) { return {1, 0, 0, preset.speed}; }

TEST(Settings, FreshRecordHoldsTheDefaults) {
  GV_Game game;
  GV_Program_State program;
  const int expected[][2] = {
      {game.Get_Men(), 5},      {game.Get_Obstacles(), 5},     {game.Get_Players(), 1},
      {game.Get_Level(), 1},    {game.Get_Difficulty(), 1},    {game.Get_Speed(), 130},
      {game.Get_Respawn(), 0},  {game.Get_Win(), 0},           {game.Get_Active(), 0},
      {game.Get_Obstacle_Formation(), 0}, {game.Get_Level_Points(), 0}, {game.Get_Man_Length(), 0},
      {game.Get_Mode(), 0},
      // The program's own state beside it starts as quiet.
      {program.Get_Music(), Music_Menu}, {program.Get_Update(), 0}, {program.Get_Snap(), 0},
      {program.Get_Pause(), 0}, {program.Get_Menu_Location(), 0},
  };
  for (size_t i = 0; i < sizeof expected / sizeof expected[0]; i++) EXPECT_EQ(expected[i][0], expected[i][1]) << "field " << i + 1;
  EXPECT_TRUE(Game);
}

TEST(Settings, EasiestAndHardestDifficulties) {
  GV_Game game;
  game.Set_Difficulty(1);
  Expect_Preset(game, {5, 0, 5, 130});
  game.Set_Difficulty(9);
  Expect_Preset(game, {2, 6, 22, 90});
}

// Every preset stays within what the game holds (one to five men, extra growth up to
// six, up to twenty-two blocks, a tick of 90 to 130 ms), and a harder difficulty never
// gives more men, less extra growth, fewer blocks or a slower tick than the one below.
TEST(Settings, EachDifficultyIsWithinBoundsAndNoEasierThanTheOneBelow) {
  GV_Game game;
  Preset easier{};
  for (int d = 1; d <= 9; d++) {
    SCOPED_TRACE(d);
    game.Set_Difficulty(d);
    EXPECT_EQ(game.Get_Difficulty(), d);
    const Preset preset = Preset_Of(game);
    EXPECT_GE(preset.men, 1);
    EXPECT_LE(preset.men, 5);
    EXPECT_GE(preset.man_length, 0);
    EXPECT_LE(preset.man_length, 6);
    EXPECT_GE(preset.obstacles, 0);
    EXPECT_LE(preset.obstacles, 22);
    EXPECT_GE(preset.speed, 90);
    EXPECT_LE(preset.speed, 130);
    if (d > 1) {
      EXPECT_LE(preset.men, easier.men);
      EXPECT_GE(preset.man_length, easier.man_length);
      EXPECT_GE(preset.obstacles, easier.obstacles);
      EXPECT_LE(preset.speed, easier.speed);
    }
    easier = preset;
  }
}

// Out-of-range difficulties are stored but keep the preset; longest mode still overrides.
TEST(Settings, DifficultyOutsideOneToNine) {
  struct Case {
    int mode, difficulty;
  } cases[] = {{0, 0}, {0, 10}, {1, 0}, {1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.difficulty);
    GV_Game game;
    game.Set_Difficulty(4);
    const Preset four = Preset_Of(game);
    game.Set_Mode(c.mode);
    game.Set_Difficulty(c.difficulty);
    EXPECT_EQ(game.Get_Difficulty(), c.difficulty);
    Expect_Preset(game, c.mode == Mode_Longest ? Longest(four) : four);
  }
}

TEST(Settings, LongestModeOverridesOnlyWhenDifficultyIsApplied) {
  GV_Game game;
  game.Set_Difficulty(4);
  const Preset four = Preset_Of(game);
  ASSERT_NE(four.obstacles, 0) << "the override must change something to be seen";
  game.Set_Mode(1);
  Expect_Preset(game, four);  // the mode alone does not touch the preset
  game.Set_Difficulty(game.Get_Difficulty());
  Expect_Preset(game, Longest(four));
  game.Set_Mode(0);
  game.Set_Difficulty(game.Get_Difficulty());
  Expect_Preset(game, four);
}

TEST(Settings, ModesSetPlayersAndRespawn) {
  struct Case {
    int mode, players, respawn;
  } cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 2, 0}, {3, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GV_Game game;
    game.Set_Mode(3);  // start from two players with instant respawn
    game.Set_Mode(c.mode);
    EXPECT_EQ(game.Get_Mode(), c.mode);
    EXPECT_EQ(game.Get_Players(), c.players);
    EXPECT_EQ(game.Get_Respawn(), c.respawn);
  }
  GV_Game game;
  game.Set_Mode(3);
  game.Set_Mode(4);
  EXPECT_EQ(game.Get_Mode(), 4);
  EXPECT_EQ(game.Get_Players(), 2);
  EXPECT_EQ(game.Get_Respawn(), 1);
}

}  // namespace
