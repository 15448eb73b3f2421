/*
 * Draws whole frames with GV_Draw_Game, or single scores with GV_Score, and reads pixels back to
 * learn which sprite ended up where. A global environment first replaces the art with flat squares
 * of known colours, so one sampled pixel identifies a tile, snake, block, icon or digit. The tests
 * share the snakes in GV_Program_Model, the obstacles and the settings in GrimsyVypra, so the
 * fixture resets the ones it relies on before each test. Expected colours pass through
 * GV_Test_On_Screen, to be compared as the screen holds them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/frame.h"
#include "gfx/map.h"
#include "model/obstacles.h"
#include "model/snake.h"
#include "session/assets.h"
#include "session/game.h"
#include "session/input.h"
#include "support/art.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

namespace {

// Plain squares of distinct colours: one pixel tells what was drawn where.
const Uint32 Ground = 0x143c64;
// The three tile colours differ only in red (0x14, 0x3c, 0x64), far enough apart to stay distinct
// with 16-bit colour.
const Uint32 Border = 0x3c3c64;
const Uint32 Panel = 0x643c64;
const Uint32 Snake_One = 0xc82828;
const Uint32 Snake_Two = 0x2828c8;
const Uint32 Block = 0xf8c800;
const Uint32 Icon_One = 0xf820f8;
const Uint32 Icon_Two = 0xf880f8;
const Uint32 Overlay = 0x00f800;

// Red carries the digit in steps of 24, wide enough to survive 16-bit colour, and green carries
// the set: digit 3 of set 1 has red 8 + 72 = 80, giving 0x5090c8.
Uint32 Digit_Colour(int set, int digit) {
  return static_cast<Uint32>(8 + 24 * digit) << 16 | (set ? 0x90c8u : 0x20c8u);
}

SDL_Surface* Square(Uint32 colour) {
  return GV_Test_Solid_Surface(20, 20, colour >> 16, (colour >> 8) & 0xff, colour & 0xff);
}

void Fill(int x, int y, int w, int h, Uint32 colour) {
  SDL_Rect area = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                   static_cast<Uint16>(h)};
  SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, colour >> 16, (colour >> 8) & 0xff, colour & 0xff));
}

// The grass theme, both players' snakes, a block, and the panel's digits and icons.
class Frame_Art : public ::testing::Environment {
 public:
  void SetUp() override {
    GV_Test_Open_Screen();
    folder.emplace();
    // The index is the tile code. Codes 3 and 4 share code 0's colour, so a pixel cannot tell
    // these three apart.
    const Uint32 tiles[5] = {Ground, Border, Panel, Ground, Ground};
    for (int code = 0; code < 5; ++code) GV_Test_Write_Sprite(GV_Test_Tile_Sprite(1, code), tiles[code], 0);
    GV_Test_Write_Snake_Sprites([](int player, int) { return player == 1 ? Snake_One : Snake_Two; }, 0);
    GV_Test_Write_Sprite("grass_ob", Block, 0);
    for (int digit = 0; digit < 10; ++digit) {
      num[digit] = Square(Digit_Colour(0, digit));
      menu_num[digit] = Square(Digit_Colour(1, digit));
    }
    lives1 = Square(Icon_One);
    lives2 = Square(Icon_Two);
  }
  void TearDown() override { folder.reset(); }

 private:
  // Made in SetUp, once the screen is open: the environment lives for the whole process.
  std::optional<GV_Test_Temp_Dir> folder;
};

::testing::Environment* const Art = ::testing::AddGlobalTestEnvironment(new Frame_Art);

// The digit drawn with its top-left corner at (x, y): 0 to 9 from the panel set, 10 to
// 19 from the menu set, -1 for anything else.
int Digit_At(int x, int y) {
  const Uint32 pixel = GV_Test_Pixel(x + 5, y + 5);
  for (int set = 0; set < 2; ++set) {
    for (int digit = 0; digit < 10; ++digit) {
      // Menu digits are offset by 10, so a menu 7 gives 17 and a test can see which set was used.
      if (pixel == GV_Test_On_Screen(Digit_Colour(set, digit))) return 10 * set + digit;
    }
  }
  return -1;
}

// Reads four digits 30 pixels apart: from x1 = 200 that is 200, 230, 260 and 290, the positions
// given to GV_Score.
std::vector<int> Score_At(int x1, int y) {
  std::vector<int> digits;
  for (int i = 0; i < 4; ++i) digits.push_back(Digit_At(x1 + 30 * i, y));
  return digits;
}

// Samples the middle of a 20-pixel cell from its top-left corner.
Uint32 Cell(int x, int y) { return GV_Test_Pixel(x + 10, y + 10); }

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GrimsyVypra.Set_Level(1);
    GrimsyVypra.Set_Players(1);
    GrimsyVypra.Set_Obstacles(0);
    GrimsyVypra.Set_Men(0);
    Last_Directions[0] = Last_Directions[1] = 1;
    map.Reset(1);
    // Each snake lies along its row from x = 140 leftwards to at least x = 40; the tests sample
    // both places.
    one.Reset(140, 100, 1, 1);
    two.Reset(140, 400, 1, 2);
  }

  Map map{1};
  // References, not copies: what a test sets here is what GV_Draw_Game reads from the model.
  GV_Snake& one = GV_Program_Model.snakes[0];
  GV_Snake& two = GV_Program_Model.snakes[1];
};

}  // namespace

TEST_F(FrameTest, PlayerTwoIsDrawnOnlyInTwoPlayerGames) {
  for (int players : {1, 2}) {
    SCOPED_TRACE(players);
    GrimsyVypra.Set_Players(players);
    one.Set_Score(42);
    one.Set_Lives(3);
    two.Set_Score(1337);
    two.Set_Lives(5);
    GV_Draw_Game(GV_Program_Model, &map, true);

    EXPECT_EQ(Cell(140, 100), GV_Test_On_Screen(Snake_One));
    EXPECT_EQ(Cell(40, 100), GV_Test_On_Screen(Snake_One));
    EXPECT_EQ(Score_At(200, 546), (std::vector<int>{0, 0, 4, 2}));
    EXPECT_EQ(Digit_At(60, 546), 3);
    EXPECT_EQ(Cell(130, 546), GV_Test_On_Screen(Icon_One));

    // The second snake is placed in both rounds, so only the player count can hide it. Bare ground
    // or panel must then show in its place.
    const bool shown = players == 2;
    EXPECT_EQ(Cell(140, 400), GV_Test_On_Screen(shown ? Snake_Two : Ground));
    EXPECT_EQ(Cell(40, 400), GV_Test_On_Screen(shown ? Snake_Two : Ground));
    EXPECT_EQ(Cell(590, 546), GV_Test_On_Screen(shown ? Icon_Two : Panel));
    EXPECT_EQ(Digit_At(520, 546), shown ? 5 : -1);
    EXPECT_EQ(Score_At(630, 546),
              shown ? (std::vector<int>{1, 3, 3, 7}) : (std::vector<int>{-1, -1, -1, -1}));
  }
}

TEST_F(FrameTest, FullRedrawOnlyWhenAskedButThePanelEveryFrame) {
  GV_Draw_Game(GV_Program_Model, &map, true);
  // Clears the marks of all 40 by 30 cells, so those counted later come from the partial draw
  // alone.
  for (int column = 0; column < 40; ++column)
    for (int row = 0; row < 30; ++row) map.Set_Modified(0, column, row);
  // A banner over the field and stale digits on the panel, the far left column included.
  Fill(300, 200, 200, 100, Overlay);
  // Covers rows 27 and 28 (540 / 20 = 27) across the full width.
  Fill(0, 540, 800, 40, Overlay);

  GV_Draw_Game(GV_Program_Model, &map, false);
  EXPECT_EQ(Cell(400, 240), GV_Test_On_Screen(Overlay));
  EXPECT_EQ(Cell(0, 540), GV_Test_On_Screen(Overlay));
  EXPECT_EQ(Cell(400, 540), GV_Test_On_Screen(Panel));
  EXPECT_EQ(Cell(780, 560), GV_Test_On_Screen(Border));
  int marked = 0;
  for (int column = 0; column < 40; ++column)
    for (int row = 0; row < 30; ++row) marked += map.Get_Modified(column, row);
  // 39 columns times 2 rows: the partial draw renews the panel from column 1 on, which is why the
  // overlay survives in column 0.
  EXPECT_EQ(marked, 78);
  EXPECT_EQ(map.Get_Modified(0, 27), 0);

  GV_Draw_Game(GV_Program_Model, &map, true);
  EXPECT_EQ(Cell(400, 240), GV_Test_On_Screen(Ground));
  EXPECT_EQ(Cell(0, 540), GV_Test_On_Screen(Border));
}

TEST_F(FrameTest, SnakesCoverBlocks) {
  GrimsyVypra.Set_Obstacles(2);
  Ob[0].Set_Coords(120, 100);  // under player 1's neck
  // A block clear of both snakes shows that blocks are drawn at all; without it, the check on the
  // covered one would pass even if none were.
  Ob[1].Set_Coords(300, 300);
  GV_Draw_Game(GV_Program_Model, &map, true);
  EXPECT_EQ(Cell(120, 100), GV_Test_On_Screen(Snake_One));
  EXPECT_EQ(Cell(300, 300), GV_Test_On_Screen(Block));
}

// Values are clamped to 0 to 9999 rather than cut to their last four digits: 123456 shows 9999,
// not 3456, and -1 shows 0000.
TEST_F(FrameTest, ScoresShowFourDigitsWithinRange) {
  const struct {
    int value;
    std::vector<int> digits;
  } cases[] = {
      {0, {0, 0, 0, 0}},     {42, {0, 0, 4, 2}},     {1337, {1, 3, 3, 7}}, {9999, {9, 9, 9, 9}},
      {10000, {9, 9, 9, 9}}, {123456, {9, 9, 9, 9}}, {-1, {0, 0, 0, 0}},   {-5000, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Black matches no digit colour, so digits left by the previous case cannot satisfy this one.
    GV_Test_Fill_Screen(0, 0, 0);
    GV_Score(c.value, 200, 230, 260, 290, 546, 0);
    EXPECT_EQ(Score_At(200, 546), c.digits) << c.value;
  }
  GV_Score(1337, 470, 500, 530, 560, 550, 1);
  EXPECT_EQ(Score_At(470, 550), (std::vector<int>{11, 13, 13, 17}));

  // A set other than 0 or 1 draws nothing, so all four places stay black and read -1.
  GV_Test_Fill_Screen(0, 0, 0);
  GV_Score(1337, 200, 230, 260, 290, 546, 2);
  GV_Score(1337, 200, 230, 260, 290, 546, -1);
  EXPECT_EQ(Score_At(200, 546), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(FrameTest, LivesShowOneDigitWithinRange) {
  // With one player the digit at x = 520 would not be drawn and would read -1.
  GrimsyVypra.Set_Players(2);
  const struct { int lives, digit; } cases[] = {{0, 0}, {3, 3}, {9, 9}, {12, 9}, {-3, 0}};
  for (const auto& c : cases) {
    one.Set_Lives(c.lives);
    two.Set_Lives(c.lives);
    GV_Draw_Game(GV_Program_Model, &map, true);
    EXPECT_EQ(Digit_At(60, 546), c.digit) << c.lives;
    EXPECT_EQ(Digit_At(520, 546), c.digit) << c.lives;
  }
}
