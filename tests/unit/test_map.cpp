#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gfx/bitmap.h"
#include "gfx/map.h"
#include "support/art.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

namespace {

// The playfield as it looks, top row first: # border, = score panel, . ground, and the
// two kinds of decoration 3 and 4.
const char* const Picture[30] = {
    "########################################",  // 0
    "#......................................#",  // 1
    "#......................................#",  // 2
    "#.......................3..........4...#",  // 3
    "#....4.......................4.........#",  // 4
    "#................4..............3......#",  // 5
    "#......................................#",  // 6
    "#..........3...........................#",  // 7
    "#...4.....................4............#",  // 8
    "#..............4....4..................#",  // 9
    "#......4.....................3.........#",  // 10
    "#......................................#",  // 11
    "#......................................#",  // 12
    "#......................................#",  // 13
    "#......................4...4.........4.#",  // 14
    "#..............3.......................#",  // 15
    "#......................................#",  // 16
    "#......3........................4......#",  // 17
    "#..................................3...#",  // 18
    "#...........4.......3..................#",  // 19
    "#......................................#",  // 20
    "#................4.............4.......#",  // 21
    "#.........................3............#",  // 22
    "#...4.....4............................#",  // 23
    "#...........................4..........#",  // 24
    "#......................................#",  // 25
    "########################################",  // 26
    "#======================================#",  // 27
    "#======================================#",  // 28
    "########################################",  // 29
};

int Code_In_Picture(int column, int row) {
  // The picture is indexed row first so that it reads like the screen, while Map_Layout is indexed
  // column first.
  switch (Picture[row][column]) {
    case '#':
      return 1;
    case '=':
      return 2;
    case '3':
      return 3;
    case '4':
      return 4;
    default:
      return 0;
  }
}

// Each theme file is a plain square of its own colour, so one pixel names the file.
Uint32 Theme_Colour(int level, int code) { return (20u + 40u * code) << 16 | (60u * level) << 8 | 100u; }

// Which theme file a surface was read from, as "snow_fg1"; "none" for no image.
std::string File_Of(SDL_Surface* image) {
  if (!image) return "none";
  // One pixel is enough because the sprites are plain. Red 140, green 120, blue 100, for example,
  // matches level 2, code 3, which is snow_fg2.
  const Uint32 colour = GV_Test_Surface_Pixel(image, 10, 10);
  for (int level = 1; level <= 3; ++level) {
    for (int code = 0; code < 5; ++code) {
      if (colour == Theme_Colour(level, code)) return GV_Test_Tile_Sprite(level, code);
    }
  }
  return "unknown";
}

class MapTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GV_Test_Open_Screen(); }
  void SetUp() override {
    for (int level = 1; level <= 3; ++level) {
      for (int code = 0; code < 5; ++code)
        GV_Test_Write_Sprite(GV_Test_Tile_Sprite(level, code), Theme_Colour(level, code), 0);
    }
    map.SetXOffset(0);
    map.SetYOffset(0);
    // Each test reads the themes' images it wrote: a theme is read once, at its first Reset.
    Map::Unload_Theme_Images();
  }

  GV_Test_Temp_Dir folder;
  Map map{1};
};

}  // namespace

TEST_F(MapTest, LayoutMatchesThePictureAndEveryCellShowsItsThemeFile) {
  ASSERT_EQ(map.GetWidth(), 40);
  ASSERT_EQ(map.GetHeight(), 30);
  for (int level = 1; level <= 3; ++level) {
    map.Reset(level);
    for (int column = 0; column < 40; ++column) {
      for (int row = 0; row < 30; ++row) {
        const int code = Code_In_Picture(column, row);
        ASSERT_EQ(Map_Layout[column][row], code) << column << "," << row;
        ASSERT_EQ(File_Of(map.Get_Tile_Image(column, row)), GV_Test_Tile_Sprite(level, code))
            << "level " << level << " cell " << column << "," << row;
      }
    }
  }
}

// A board's walls show the border's tile in the playing area, drawn as the border is;
// the open field lays the layout cell for cell, and laying it again takes walls away.
TEST_F(MapTest, ABoardsWallsShowTheBordersTileAndTheOpenFieldTheLayout) {
  GV_Board walled = GV_Open_Field;
  walled.walls.Set(0, 0);    // the corner cell at column 1, row 1
  walled.walls.Set(37, 24);  // the far corner of the playing area
  walled.walls.Set(4, 3);    // the cell of a decoration, at column 5, row 4
  for (const GV_Board* board : {static_cast<const GV_Board*>(&walled), &GV_Open_Field}) {
    map.Lay_Board(*board);
    map.Reset(2);
    for (int column = 0; column < 40; ++column) {
      for (int row = 0; row < 30; ++row) {
        const bool wall = board->Wall_At(column * Cell_Size, row * Cell_Size);
        const int code = wall ? 1 : Code_In_Picture(column, row);
        ASSERT_EQ(File_Of(map.Get_Tile_Image(column, row)), GV_Test_Tile_Sprite(2, code))
            << (board == &walled ? "walled" : "open") << " cell " << column << "," << row;
      }
    }
  }
  map.Lay_Board(walled);
  map.Reset(2);
  map.Draw(0, 0);
  // On the screen the wall is the border's colour, its neighbour the ground's.
  const Uint32 border = GV_Test_Surface_Pixel(screen, 10, 10);
  const Uint32 ground = GV_Test_Surface_Pixel(screen, 2 * Cell_Size + 10, 2 * Cell_Size + 10);
  ASSERT_NE(border, ground);
  EXPECT_EQ(GV_Test_Surface_Pixel(screen, 5 * Cell_Size + 10, 4 * Cell_Size + 10), border);
  EXPECT_EQ(GV_Test_Surface_Pixel(screen, 6 * Cell_Size + 10, 4 * Cell_Size + 10), ground);
  map.Lay_Board(GV_Open_Field);
}

// A board of one theme shows it at every level; a board of the level's theme follows it.
TEST_F(MapTest, ABoardsFixedThemeHoldsAtEveryLevel) {
  map.Lay_Board(GV_Open_Field, 3);
  for (int level : {1, 2, 3}) {
    map.Reset(level);
    EXPECT_EQ(File_Of(map.Get_Tile_Image(1, 1)), GV_Test_Tile_Sprite(3, 0)) << "level " << level;
  }
  map.Lay_Board(GV_Open_Field, 0);
  map.Reset(1);
  EXPECT_EQ(File_Of(map.Get_Tile_Image(1, 1)), GV_Test_Tile_Sprite(1, 0));
}

// Every theme is read before play: a level change reads nothing from disk, and the
// images stay even once their files are gone.
TEST_F(MapTest, EveryThemeIsReadOnceBeforePlay) {
  Map::Load_Theme_Images();
  std::filesystem::remove_all("pixmaps");
  testing::internal::CaptureStderr();
  for (int level : {2, 3, 1, 2}) {
    map.Reset(level);
    EXPECT_EQ(File_Of(map.Get_Tile_Image(1, 1)), GV_Test_Tile_Sprite(level, 0)) << "level " << level;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The file numbers run against the codes: code 4 shows fg1 and code 3 shows fg2. File_Of compares
// only colours, so the pointer checks are what prove that cells share one surface.
TEST_F(MapTest, AllCellsOfACodeShareOneImage) {
  map.Reset(2);
  const struct {
    int column, row;
    const char* file;
  } cells[] = {{0, 0, "snow_border1"}, {1, 1, "snow_bg"},       {5, 4, "snow_fg1"},
               {24, 3, "snow_fg2"},    {1, 27, "snow_border2"}, {39, 28, "snow_border1"}};
  for (const auto& cell : cells) EXPECT_EQ(File_Of(map.Get_Tile_Image(cell.column, cell.row)), cell.file);
  EXPECT_EQ(map.Get_Tile_Image(0, 0), map.Get_Tile_Image(39, 28));
  EXPECT_EQ(map.Get_Tile_Image(1, 1), map.Get_Tile_Image(38, 25));
  EXPECT_EQ(map.Get_Tile_Image(5, 4), map.Get_Tile_Image(28, 24));
  EXPECT_NE(map.Get_Tile_Image(5, 4), map.Get_Tile_Image(24, 3));
}

TEST_F(MapTest, LevelsOutsideTheThemesKeepTheImages) {
  map.Reset(3);
  SDL_Surface* before[40][30];
  for (int column = 0; column < 40; ++column)
    for (int row = 0; row < 30; ++row) before[column][row] = map.Get_Tile_Image(column, row);
  // The map is not reset to level 3 in between, so each of these levels must leave the pointers
  // alone by itself.
  for (int level : {0, 4, -1}) {
    map.Reset(level);
    for (int column = 0; column < 40; ++column)
      for (int row = 0; row < 30; ++row) ASSERT_EQ(map.Get_Tile_Image(column, row), before[column][row]);
  }
}

// A missing tile's cells show a plain grey, over whatever was drawn there before (a
// snake that moved on leaves no trail), by the whole draw and by one cell's repaint.
TEST_F(MapTest, MissingThemeFileLeavesPlainCellsAndTheRestDrawn) {
  std::remove("pixmaps/snow_fg2.png");
  testing::internal::CaptureStderr();
  map.Reset(2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Couldn't load pixmaps/snow_fg2.png\n");
  EXPECT_EQ(map.Get_Tile_Image(24, 3), nullptr);
  const Uint32 plain = GV_Test_On_Screen(0x282828);
  GV_Test_Fill_Screen(255, 255, 255);
  map.Draw(0, 0);
  EXPECT_EQ(GV_Test_Pixel(24 * 20 + 5, 3 * 20 + 5), plain);
  EXPECT_EQ(GV_Test_Pixel(23 * 20 + 5, 3 * 20 + 5), GV_Test_On_Screen(Theme_Colour(2, 0)));
  GV_Test_Fill_Screen(255, 255, 255);
  map.DrawTile(24 * 20, 3 * 20);
  EXPECT_EQ(GV_Test_Pixel(24 * 20 + 19, 3 * 20 + 19), plain);
  EXPECT_EQ(GV_Test_Pixel(24 * 20 + 20, 3 * 20 + 5), GV_Test_On_Screen(0xFFFFFF));
}

TEST_F(MapTest, FullDrawCoversTheScreenAndMarksNothing) {
  map.Reset(1);
  GV_Test_Fill_Screen(0, 0, 0);
  map.Draw(0, 0);
  // Every theme colour has blue 100, so a pixel still at 0 was never painted.
  int uncovered = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) uncovered += GV_Test_Pixel(x, y) == 0u;
  EXPECT_EQ(uncovered, 0);
  EXPECT_EQ(GV_Test_Pixel(799, 599), GV_Test_On_Screen(Theme_Colour(1, 1)));
  EXPECT_EQ(GV_Test_Pixel(24 * 20, 3 * 20), GV_Test_On_Screen(Theme_Colour(1, 3)));
  for (int column = 0; column < 40; ++column)
    for (int row = 0; row < 30; ++row) ASSERT_EQ(map.Get_Modified(column, row), 0);
}

TEST_F(MapTest, OffsetsShiftTheWholeDrawing) {
  map.Reset(1);
  map.SetXOffset(20);
  map.SetYOffset(40);
  GV_Test_Fill_Screen(0, 0, 0);
  // The argument adds to the offset: 40 - 20 moves the drawing down by 20. Were the -20 ignored,
  // (45, 45) would fall in the top border row instead of on ground.
  map.Draw(0, -20);
  EXPECT_EQ(GV_Test_Pixel(19, 30), 0u);
  EXPECT_EQ(GV_Test_Pixel(10, 19), 0u);
  // Cell (1, 1) is ground; shifted by (20, 20) it lands on (40, 40).
  EXPECT_EQ(GV_Test_Pixel(45, 45), GV_Test_On_Screen(Theme_Colour(1, 0)));
  // (35 - 20) / 20 is column 0 and (45 - 20) / 20 is row 1, a border cell.
  EXPECT_EQ(GV_Test_Pixel(35, 45), GV_Test_On_Screen(Theme_Colour(1, 1)));
}

TEST_F(MapTest, DrawTileRepaintsAndMarksExactlyOneCell) {
  map.Reset(1);
  GV_Test_Fill_Screen(0, 0, 0);
  map.DrawTile(100, 60);  // cell (5, 3) is ground
  // The scan takes in a margin of one cell on every side, so paint spilling into a neighbour is
  // caught.
  for (int y = 40; y < 100; ++y) {
    for (int x = 80; x < 140; ++x) {
      const bool inside = x >= 100 && x < 120 && y >= 60 && y < 80;
      ASSERT_EQ(GV_Test_Pixel(x, y), inside ? GV_Test_On_Screen(Theme_Colour(1, 0)) : 0u) << x << "," << y;
    }
  }
  for (int column = 0; column < 40; ++column)
    for (int row = 0; row < 30; ++row) ASSERT_EQ(map.Get_Modified(column, row), column == 5 && row == 3);
}

TEST_F(MapTest, DirtyFlagsBelongToOneCellEach) {
  map.Set_Modified(1, 39, 29);
  // 257 is 0x101, so 1 is stored. The sum below would be 259 rather than 3 if the whole value were
  // kept.
  map.Set_Modified(257, 0, 27);  // only the low byte is kept
  map.DrawTile(40, 60);
  int marked = 0;
  for (int column = 0; column < 40; ++column)
    for (int row = 0; row < 30; ++row) marked += map.Get_Modified(column, row);
  EXPECT_EQ(marked, 3);
  EXPECT_EQ(map.Get_Modified(39, 29), 1);
  EXPECT_EQ(map.Get_Modified(0, 27), 1);
  EXPECT_EQ(map.Get_Modified(2, 3), 1);
  // The end-of-tick push clears what it sent.
  for (int column = 0; column < map.GetWidth(); ++column)
    for (int row = 0; row < map.GetHeight(); ++row)
      if (map.Get_Modified(column, row) == 1) map.Set_Modified(0, column, row);
  EXPECT_EQ(map.Get_Modified(2, 3), 0);
  // Positions off the grid touch nothing.
  map.DrawTile(800, 100);
  // This is column -1, row 5. Cell (0, 5), the nearest one on the grid, is checked below to be
  // still unmarked.
  map.DrawTile(-20, 100);
  map.Set_Modified(1, 40, 0);
  // The write to column 40 was dropped, and reading off the grid gives 0.
  EXPECT_EQ(map.Get_Modified(40, 0), 0);
  EXPECT_EQ(map.Get_Modified(0, 5), 0);
}
