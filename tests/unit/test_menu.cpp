#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/assets.h"
#include "core/game.h"
#include "frontend/files.h"
#include "frontend/input.h"
#include "frontend/menu.h"
#include "gfx/bitmap.h"
#include "support/sdl_env.h"

namespace {

// The menu reads the keyboard through `keys`; the tests hold keys in an array of
// their own.
class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    GV_Test_Open_Screen();
    dir = new GV_Test_Temp_Dir();
    std::memset(held, 0, sizeof(held));
    keys = held;
  }
  void TearDown() override { delete dir; }

  void Hold(const std::vector<int>& syms) {
    std::memset(held, 0, sizeof(held));
    for (int sym : syms) held[sym] = 1;
  }

  static void Settle(int row, int difficulty, int mode, int music) {
    GrimsyVypra.Set_Mode(mode);
    GrimsyVypra.Set_Difficulty(difficulty);
    GrimsyVypra.Set_Music(music);
    GrimsyVypra.Set_Menu_Location(row);
  }

  Uint8 held[SDLK_LAST];
  GV_Test_Temp_Dir* dir = nullptr;
};

// An event that presses no key: the pass acts on the held keys alone.
const SDL_Event Wake = [] {
  SDL_Event wake;
  std::memset(&wake, 0, sizeof wake);
  wake.type = SDL_USEREVENT;
  return wake;
}();

// The press of `sym`, as the event queue hands it over.
SDL_Event Press(SDLKey sym) {
  SDL_Event press;
  std::memset(&press, 0, sizeof press);
  press.type = SDL_KEYDOWN;
  press.key.keysym.sym = sym;
  return press;
}

struct State {
  int row, difficulty, mode, music;
};

struct PassCase {
  const char* name;
  State before;
  std::vector<int> keys;
  int passes;
  State after;
};

}  // namespace

TEST_F(Menu, KeysChangeRowAndValues) {
  const PassCase cases[] = {
      {"difficulty wraps up", {0, 9, 0, 0}, {SDLK_RIGHT}, 1, {0, 1, 0, 0}},
      {"enter raises difficulty", {0, 9, 0, 0}, {SDLK_RETURN}, 1, {0, 1, 0, 0}},
      {"difficulty wraps down", {0, 1, 0, 0}, {SDLK_LEFT}, 1, {0, 9, 0, 0}},
      {"right and enter together", {0, 3, 0, 0}, {SDLK_RIGHT, SDLK_RETURN}, 1, {0, 5, 0, 0}},
      {"held key acts at every event", {0, 3, 0, 0}, {SDLK_RIGHT}, 3, {0, 6, 0, 0}},
      {"right and left cancel", {0, 4, 0, 0}, {SDLK_RIGHT, SDLK_LEFT}, 1, {0, 4, 0, 0}},
      {"mode wraps up", {1, 2, 3, 0}, {SDLK_RIGHT}, 1, {1, 2, 0, 0}},
      {"mode wraps down", {1, 2, 0, 0}, {SDLK_LEFT}, 1, {1, 2, 3, 0}},
      {"enter raises mode", {1, 2, 1, 0}, {SDLK_RETURN}, 1, {1, 2, 2, 0}},
      {"music up from off", {2, 1, 0, 4}, {SDLK_RIGHT}, 1, {2, 1, 0, 0}},
      {"music down from menu", {2, 1, 0, 0}, {SDLK_LEFT}, 1, {2, 1, 0, 4}},
      {"music up to off", {2, 1, 0, 3}, {SDLK_RETURN}, 1, {2, 1, 0, 4}},
      {"music down to menu", {2, 1, 0, 1}, {SDLK_LEFT}, 1, {2, 1, 0, 0}},
      {"music up a track", {2, 1, 0, 1}, {SDLK_RIGHT}, 1, {2, 1, 0, 2}},
      {"down wraps to difficulty", {4, 1, 0, 0}, {SDLK_DOWN}, 1, {0, 1, 0, 0}},
      {"up wraps to exit", {0, 1, 0, 0}, {SDLK_UP}, 1, {4, 1, 0, 0}},
      {"down one row", {2, 1, 0, 0}, {SDLK_DOWN}, 1, {3, 1, 0, 0}},
      {"up one row", {3, 1, 0, 0}, {SDLK_UP}, 1, {2, 1, 0, 0}},
      {"up and down cancel", {1, 1, 0, 0}, {SDLK_UP, SDLK_DOWN}, 1, {1, 1, 0, 0}},
      {"arrows on start do nothing", {3, 4, 2, 1}, {SDLK_RIGHT, SDLK_LEFT}, 1, {3, 4, 2, 1}},
      {"arrows on exit do nothing", {4, 4, 2, 1}, {SDLK_RIGHT}, 1, {4, 4, 2, 1}},
      {"digit on any row", {3, 2, 0, 0}, {SDLK_7}, 1, {3, 7, 0, 0}},
      {"largest digit wins", {2, 2, 0, 0}, {SDLK_8, SDLK_3}, 1, {2, 8, 0, 0}},
      {"zero key does nothing", {0, 2, 0, 0}, {SDLK_0}, 1, {0, 2, 0, 0}},
      {"digit before right", {0, 2, 0, 0}, {SDLK_9, SDLK_RIGHT}, 1, {0, 1, 0, 0}},
      {"row change acts next pass", {0, 2, 0, 0}, {SDLK_DOWN, SDLK_RIGHT}, 2, {2, 3, 1, 0}},
      {"keypad enter does nothing", {0, 2, 0, 0}, {SDLK_KP_ENTER}, 1, {0, 2, 0, 0}},
  };
  for (const PassCase& c : cases) {
    Settle(c.before.row, c.before.difficulty, c.before.mode, c.before.music);
    Hold(c.keys);
    for (int pass = 0; pass < c.passes; ++pass) ASSERT_EQ(GV_Menu_Pass(Wake), 0) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Menu_Location(), c.after.row) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Difficulty(), c.after.difficulty) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Mode(), c.after.mode) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Music(), c.after.music) << c.name;
  }
}

// On a slow machine a short press and its release are collected in one go: the key is
// no longer held when its press is handled, and the press still counts, once.
TEST_F(Menu, APressReleasedBeforeItsPassStillActsOnce) {
  Settle(0, 3, 0, 0);
  Hold({});
  EXPECT_EQ(GV_Menu_Pass(Press(SDLK_DOWN)), 0);
  EXPECT_EQ(GrimsyVypra.Get_Menu_Location(), 1);
  EXPECT_EQ(GV_Menu_Pass(Press(SDLK_RIGHT)), 0);
  EXPECT_EQ(GrimsyVypra.Get_Mode(), 1);
  EXPECT_EQ(GV_Menu_Pass(Wake), 0) << "the release acts on nothing";
  EXPECT_EQ(GrimsyVypra.Get_Mode(), 1);
  Settle(3, 3, 0, 0);
  EXPECT_EQ(GV_Menu_Pass(Press(SDLK_RETURN)), 1);
}

TEST_F(Menu, ModeChangeReappliesTheDifficultyPreset) {
  Settle(1, 4, 0, 0);
  Hold({SDLK_RIGHT});
  GV_Menu_Pass(Wake);  // adventure -> longest: one man, no obstacles
  EXPECT_EQ(GrimsyVypra.Get_Mode(), 1);
  EXPECT_EQ(GrimsyVypra.Get_Men(), 1);
  EXPECT_EQ(GrimsyVypra.Get_Obstacles(), 0);
  EXPECT_EQ(GrimsyVypra.Get_Man_Length(), 0);
  EXPECT_EQ(GrimsyVypra.Get_Players(), 1);
  GV_Menu_Pass(Wake);  // longest -> head to head: the full preset of difficulty 4 again
  EXPECT_EQ(GrimsyVypra.Get_Mode(), 2);
  EXPECT_EQ(GrimsyVypra.Get_Men(), 4);
  EXPECT_EQ(GrimsyVypra.Get_Obstacles(), 11);
  EXPECT_EQ(GrimsyVypra.Get_Man_Length(), 3);
  EXPECT_EQ(GrimsyVypra.Get_Players(), 2);
}

TEST_F(Menu, EnterOnStartReturnsWithoutRedrawing) {
  // A redraw reads the best score into f; without one f keeps its old value.
  dir->Write("data", "77 HighScore");
  Settle(3, 5, 0, 0);
  f = 0;
  Hold({SDLK_RETURN, SDLK_RIGHT, SDLK_DOWN});
  EXPECT_EQ(GV_Menu_Pass(Wake), 1);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(GrimsyVypra.Get_Menu_Location(), 3) << "the keys after Enter are not looked at";
  Hold({SDLK_RIGHT});
  EXPECT_EQ(GV_Menu_Pass(Wake), 0);
  EXPECT_EQ(f, 77);
}

TEST_F(Menu, F12SavesTheMenuAndAdvancesTheCounter) {
  std::filesystem::create_directory("snaps");
  dir->Write("data1", "4 Snap");
  GrimsyVypra.Set_Snap(4);
  Settle(0, 1, 0, 0);
  Hold({SDLK_F12});
  GV_Menu_Pass(Wake);
  EXPECT_EQ(GrimsyVypra.Get_Snap(), 5);
  EXPECT_EQ(dir->Read("data1"), "5 Snap");
  EXPECT_TRUE(std::filesystem::exists("snaps/snap5.bmp"));
}

TEST_F(Menu, ShownBestScoreFollowsTheMode) {
  dir->Write("data", "120 HighScore");
  dir->Write("data2", "7 HighScore");
  const struct { int mode, shown; } cases[] = {{0, 120}, {1, 7}, {2, 120}, {3, 120}};
  for (const auto& c : cases) {
    f = -1;
    Settle(1, 1, c.mode, 0);
    GV_Draw_Menu(1);
    EXPECT_EQ(f, c.shown) << "mode " << c.mode;
  }
}

TEST_F(Menu, EscapeAndExitEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The farewell goes to standard output; send it where the death test looks.
  Settle(0, 1, 0, 0);
  Hold({SDLK_ESCAPE});
  EXPECT_EXIT((dup2(2, 1), GV_Menu_Pass(Wake)), ::testing::ExitedWithCode(0), "GV safely exited");
  Settle(4, 1, 0, 0);
  Hold({SDLK_RETURN});
  EXPECT_EXIT((dup2(2, 1), GV_Menu_Pass(Wake)), ::testing::ExitedWithCode(0), "GV safely exited");
}

// Every image of the menu gets a colour of its own, so the picture shows which image
// went where. The surfaces stay for the rest of the process, as the game's own do.
TEST_F(Menu, DrawPlacesEveryImageAndHighlightsOneRow) {
  const struct {
    SDL_Surface** plain;
    SDL_Surface** alt;
    int x, y;
  } rows[] = {{&menu_difficulty, &menu_difficulty_alt, 140, 255},
              {&menu_players, &menu_players_alt, 140, 315},
              {&menu_music, &menu_music_alt, 140, 370},
              {&menu_start, &menu_start_alt, 200, 430},
              {&menu_exit, &menu_exit_alt, 335, 490}};
  SDL_Surface** images[] = {&menu_high,    &menu_num[5],     &menu_longest, &menu_head_to_head,
                            &menu_off,     &menu_music_snow, rows[0].plain, rows[0].alt,
                            rows[1].plain, rows[1].alt,      rows[2].plain, rows[2].alt,
                            rows[3].plain, rows[3].alt,      rows[4].plain, rows[4].alt};
  menu = GV_Test_Solid_Surface(800, 600, 30, 30, 30);
  int n = 0;
  for (SDL_Surface** image : images) {
    ++n;
    *image = GV_Test_Solid_Surface(40, 20, static_cast<Uint8>(n * 16), static_cast<Uint8>(255 - n * 12),
                                   static_cast<Uint8>(n * 40 % 256));
  }
  auto shows = [](SDL_Surface* image, int x, int y) {
    SDL_Surface* converted = SDL_ConvertSurface(image, screen->format, SDL_SWSURFACE);
    const Uint32 want = GV_Test_Surface_Pixel(converted, 0, 0);
    SDL_FreeSurface(converted);
    return GV_Test_Pixel(x + 2, y + 2) == want;
  };

  Settle(2, 5, 1, 2);
  for (int highlighted = 0; highlighted < 5; ++highlighted) {
    GV_Test_Fill_Screen(0, 0, 0);
    GV_Draw_Menu(highlighted);
    EXPECT_TRUE(shows(menu, 700, 20));
    for (int r = 0; r < 5; ++r) {
      EXPECT_TRUE(shows(r == highlighted ? *rows[r].alt : *rows[r].plain, rows[r].x, rows[r].y))
          << "row " << r << " with row " << highlighted << " highlighted";
    }
    EXPECT_TRUE(shows(menu_num[5], 400, 255));
    EXPECT_TRUE(shows(menu_longest, 400, 315));
    EXPECT_TRUE(shows(menu_music_snow, 400, 375));
    EXPECT_TRUE(shows(menu_high, 200, 550));
  }
  Settle(2, 5, 2, 4);
  GV_Draw_Menu(2);
  EXPECT_TRUE(shows(menu_head_to_head, 400, 315));
  EXPECT_TRUE(shows(menu_off, 400, 375));
}
