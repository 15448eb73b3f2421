#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/menu.h"
#include "model/snake.h"
#include "session/files.h"
#include "session/game.h"
#include "session/loop.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

// A best-score file that holds no number must not inherit the best score of the mode
// the menu showed before: that score would then be the one to beat, and a real new
// best score of this mode would never be stored.
TEST(BadNumbers, NoNumberInTheModesFileNeverHidesANewBestScore) {
  GV_Test_Open_Screen();
  const char* broken[] = {"", "HighScore", "\x01\xfe"};
  for (const char* contents : broken) {
    GV_Test_Temp_Dir dir;
    dir.Write("data2", "500 HighScore");
    dir.Write("data", contents);
    GrimsyVypra.Set_Mode(1);
    GV_Draw_Menu(1);
    ASSERT_EQ(f, 500);
    GrimsyVypra.Set_Mode(0);
    GV_Draw_Menu(1);
    EXPECT_EQ(f, 0) << "'" << contents << "' shows longest's best score for adventure";

    GV_Store_High_Score(300);
    EXPECT_EQ(dir.Read("data").substr(0, 4), "300 ") << "'" << contents << "'";
  }
}
