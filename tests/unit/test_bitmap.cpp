// Loading and blitting pictures on the real 16-bit dummy screen.
#include "gfx/bitmap.h"

#include "support/art.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Bitmap : public ::testing::Test {
 protected:
  void SetUp() override { GV_Test_Open_Screen(); }
};

TEST_F(Bitmap, UnreadableFilesReportOneLineAndDrawNothing) {
  // Entered after SetUp, because opening the screen changes the working directory; the relative
  // names below resolve in this folder.
  GV_Test_Temp_Dir dir;
  dir.Write("corrupt.png", "\x89PNG\r\n\x1a\nthis is not a picture");
  // Three ways to fail: no such file, a PNG signature followed by junk, and a directory.
  const char* cases[] = {"missing.png", "corrupt.png", "."};
  for (const char* path : cases) {
    SCOPED_TRACE(path);
    GV_Test_Fill_Screen(10, 20, 30);
    const Uint32 before = GV_Test_Pixel(5, 5);
    testing::internal::CaptureStderr();
    SDL_Surface* surface = GV_Load(path);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(surface, nullptr);
    // The image library may add a line of its own about a damaged file; ours comes once.
    const std::string line = std::string("Error: Couldn't load ") + path + "\n";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    // The first and last match coincide only when the message appears once.
    EXPECT_EQ(err.find("Error: Couldn't load"), err.rfind("Error: Couldn't load")) << err;
    // The surface is null here, so both calls must accept null and leave the screen as it was.
    GV_Draw(surface, 0, 0);
    GV_Set_Key(surface);
    EXPECT_EQ(GV_Test_Pixel(5, 5), before);
  }
}

TEST_F(Bitmap, KeyedSpriteShowsTheBackgroundThroughPureBlue) {
  GV_Test_Temp_Dir dir;
  SDL_Surface* fixture = GV_Test_Solid_Surface(20, 20, 0, 0, 255);
  // Columns 0 to 9 become solid and 10 to 19 stay blue. Drawn at x 100, screen x 104 is column 4,
  // solid, and x 115 is column 15, blue.
  SDL_Rect solid = {0, 0, 10, 20};
  SDL_FillRect(fixture, &solid, SDL_MapRGB(fixture->format, 200, 40, 40));
  GV_Test_Write_Image("sprite.png", fixture);
  SDL_FreeSurface(fixture);

  SDL_Surface* sprite = GV_Load("sprite.png");
  ASSERT_NE(sprite, nullptr);
  GV_Test_Fill_Screen(0, 255, 0);
  GV_Draw(sprite, 100, 100);
  EXPECT_EQ(GV_Test_Pixel(115, 110), 0x0000ffu) << "without a key blue is drawn";

  GV_Test_Fill_Screen(0, 255, 0);
  GV_Set_Key(sprite);
  GV_Draw(sprite, 100, 100);
  EXPECT_EQ(GV_Test_Pixel(115, 110), 0x00ff00u) << "background shows through the key";
  // The red drawn was 200, or 0xc8; a lower bound allows for the rounding of a 16-bit screen.
  EXPECT_GT(GV_Test_Pixel(104, 110) >> 16, 0xc0u) << "the solid half is drawn";
  GV_Free(sprite);
  EXPECT_EQ(sprite, nullptr);
}

TEST_F(Bitmap, PartlyOffscreenBlitIsClipped) {
  SDL_Surface* red = GV_Test_Solid_Surface(40, 40, 255, 0, 0);
  GV_Test_Fill_Screen(0, 0, 0);
  // Only the first 20 rows and columns fit, ending at the corner pixel (799, 599).
  GV_Draw(red, 780, 580);
  EXPECT_EQ(GV_Test_Pixel(799, 599) >> 16, 0xffu);
  EXPECT_EQ(GV_Test_Pixel(779, 579), 0u);
  // The square covers -30 to 9 on both axes, so (9, 9) is its last pixel and (10, 10) must stay
  // black.
  GV_Draw(red, -30, -30);
  EXPECT_EQ(GV_Test_Pixel(9, 9) >> 16, 0xffu);
  EXPECT_EQ(GV_Test_Pixel(10, 10), 0u);
  SDL_FreeSurface(red);
}

}  // namespace
