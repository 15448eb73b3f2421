/*
 * Checks where blocks are placed and how they are drawn. The placement tests reseed rand() and
 * compare a block's coordinates with a worked-out cell, then read one more rand() value to see how
 * many draws were used. Cells lie on a 20-pixel grid, x from 20 to 760 and y from 20 to 500. The
 * stepping test works on the global game and block array, so it sets the block count back to 0 at
 * its end. The drawing tests share one screen, with theme images written and loaded again before
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "gfx/block_look.h"
#include "model/obstacles.h"
#include "model/tape.h"
#include "session/game.h"
#include "support/art.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

TEST(Obstacles, RandomFormationKeepsOffTheStartRows) {
  // A fixed seed makes the sample repeatable, so the tolerances below cannot pass on one run and
  // fail on the next.
  srand(31337);
  GV_Tape draws;
  GV_Obstacles block;
  std::map<int, int> rows;
  const int placements = 100000;
  for (int i = 0; i < placements; ++i) {
    block.Arange(0, i % 22, draws, GV_Open_Field);
    const int x = block.Get_X(), y = block.Get_Y();
    ASSERT_TRUE(x >= 20 && x <= 760 && x % 20 == 0) << x;
    ASSERT_TRUE(y >= 20 && y <= 500 && y % 20 == 0) << y;
    ++rows[y];
  }
  EXPECT_EQ(rows.count(100), 0u);
  EXPECT_EQ(rows.count(400), 0u);
  // 25 rows less the two start rows leave 23. This has to come before rows[300] is read, because
  // operator[] would add a missing row to the map.
  EXPECT_EQ(rows.size(), 23u);
  // Row 300 takes its own share and those of both start rows: about 3 in 25.
  const double per_row = placements / 25.0;
  // per_row is 4000, so row 300 must hold 12000 blocks, give or take 600.
  EXPECT_NEAR(rows[300] / per_row, 3.0, 0.15);
  for (const auto& row : rows) {
    if (row.first != 300) {
      EXPECT_NEAR(row.second / per_row, 1.0, 0.1) << "row " << row.first;
    }
  }
}

TEST(Obstacles, RandomFormationDrawsXThenYAndIgnoresTheIndex) {
  srand(5);
  // The declarators are evaluated left to right, so these are the first, second and third values
  // after the seed.
  const int x_draw = rand(), y_draw = rand(), next = rand();
  int want_y = 20 + 20 * (y_draw % 25);
  if (want_y == 100 || want_y == 400) want_y = 300;
  for (int index : {0, 13, 21}) {
    srand(5);
    GV_Obstacles block;  // a block made draws nothing; its first place takes the same two
    block.Draw_First_Place(GV_Open_Field);
    EXPECT_EQ(block.Get_X(), 20 + 20 * (x_draw % 38)) << index;
    EXPECT_EQ(block.Get_Y(), want_y) << index;
    srand(5);
    GV_Tape draws;
    // Clears the place left by Draw_First_Place; the same cell is expected again, so an Arange
    // that did nothing would otherwise pass.
    block.Set_Coords(0, 0);
    block.Arange(0, index, draws, GV_Open_Field);
    EXPECT_EQ(block.Get_X(), 20 + 20 * (x_draw % 38)) << index;
    EXPECT_EQ(block.Get_Y(), want_y) << index;
    // Meeting the third value here proves that Arange took exactly two draws.
    EXPECT_EQ(rand(), next) << index;
  }
}

TEST(Obstacles, SteppingOffBlocksTakesTheNextFreeCellInReadingOrder) {
  const int blocks[][2] = {{400, 300}, {420, 300}, {760, 40}, {760, 500}};
  GrimsyVypra.Set_Obstacles(4);
  for (int k = 0; k < 4; k++) Ob[k].Set_Coords(blocks[k][0], blocks[k][1]);
  const struct {
    int x, y, want_x, want_y;
  } cases[] = {
      {380, 300, 380, 300},  // a free cell stays
      {400, 300, 440, 300},  // past two blocks in a row
      {760, 40, 20, 60},     // the end of a row leads to the start of the next
      {760, 500, 20, 20},    // the last cell leads round to the first
  };
  for (const auto& c : cases) {
    int x = c.x, y = c.y;
    // x and y are changed in place. From 400,300 the next cell 420,300 is also blocked, so the
    // result is 440,300.
    GV_Step_Off_Blocks(Ob, GrimsyVypra.Get_Obstacles(), x, y, GV_Open_Field);
    EXPECT_EQ(x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(y, c.want_y) << c.x << "," << c.y;
  }
  GrimsyVypra.Set_Obstacles(0);
}

TEST(Obstacles, FixedFormationPlacesEachIndexAndLeavesTheRest) {
  const int cells[19][2] = {{220, 260}, {560, 260}, {380, 140}, {380, 380}, {380, 260},
                            {20, 20},   {760, 20},  {20, 500},  {760, 500}, {300, 200},
                            {460, 320}, {300, 320}, {460, 200}, {120, 380}, {660, 140},
                            {120, 140}, {660, 380}, {40, 260},  {740, 260}};
  GV_Tape draws;
  GV_Obstacles block;
  for (int index = 0; index < 19; ++index) {
    // 600,480 is not in the table, so an index that places nothing shows up as a failure.
    block.Set_Coords(600, 480);
    block.Arange(1, index, draws, GV_Open_Field);
    EXPECT_EQ(block.Get_X(), cells[index][0]) << index;
    EXPECT_EQ(block.Get_Y(), cells[index][1]) << index;
  }
  // Indices past the formation, and unknown formations, keep the block where it was
  // and draw no random number.
  const struct { int formation, index; } kept[] = {{1, 19}, {1, 21}, {1, -1}, {2, 0}, {-1, 5}, {7, 30}};
  srand(8);
  const int next = rand();
  srand(8);
  for (const auto& k : kept) {
    block.Set_Coords(600, 480);
    block.Arange(k.formation, k.index, draws, GV_Open_Field);
    EXPECT_EQ(block.Get_X(), 600) << k.formation << "/" << k.index;
    EXPECT_EQ(block.Get_Y(), 480) << k.formation << "/" << k.index;
  }
  EXPECT_EQ(rand(), next);
}

// Theme images of plain colours; the blue corner pixel shows that blocks are opaque.
class ObstaclesDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GV_Test_Open_Screen(); }
  void SetUp() override {
    GV_Test_Write_Sprites({{"grass_ob", 0x00FF00}, {"snow_ob", 0xFFFFFF}, {"desert_ob", 0xFFFF00}});
    GV_Block_Look::Load_Images();
  }

  GV_Test_Temp_Dir dir;
};

TEST_F(ObstaclesDraw, LevelChoosesTheThemeAndOtherLevelsKeepIt) {
  // The order of the rows matters: levels 0 and 4 must keep the white set by level 2, and -1 the
  // yellow set by 3.
  const struct {
    int level;
    Uint32 colour;
  } cases[] = {{1, 0x00FF00}, {2, 0xFFFFFF},  {0, 0xFFFFFF}, {4, 0xFFFFFF},
               {3, 0xFFFF00}, {-1, 0xFFFF00}, {1, 0x00FF00}};
  GV_Obstacles block;
  block.Set_Coords(200, 140);
  GV_Block_Look look;
  for (const auto& c : cases) {
    GV_Test_Fill_Screen(0, 0, 0);
    look.Draw(block, c.level);
    EXPECT_EQ(GV_Test_Pixel(210, 150), c.colour) << "level " << c.level;
    EXPECT_EQ(GV_Test_Pixel(200, 140), 0x0000FFu) << "level " << c.level;
    // The cell covers x 200 to 219, so 220 is the first column outside it.
    EXPECT_EQ(GV_Test_Pixel(220, 150), 0x000000u) << "drawn outside its cell, level " << c.level;
  }
}

TEST_F(ObstaclesDraw, DrawingReadsNoFile) {
  GV_Obstacles first, second;
  first.Set_Coords(20, 20);
  second.Set_Coords(40, 20);
  // SetUp has already loaded the images, so drawing must work from memory once the files are gone.
  std::filesystem::remove_all("pixmaps");
  GV_Test_Fill_Screen(0, 0, 0);
  GV_Block_Look first_look, second_look;
  first_look.Draw(first, 2);
  second_look.Draw(second, 2);
  EXPECT_EQ(first_look.Get_Image(), second_look.Get_Image());
  EXPECT_EQ(GV_Test_Pixel(45, 25), 0xFFFFFFu);
}
