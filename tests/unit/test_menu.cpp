/*
 * Drives the menu one SDL event at a time through GV_Menu_Pass and checks what it returns, what it
 * changed in the globals GrimsyVypra and GV_Program, and what it drew. Those globals outlive a
 * test, so a test first puts them in a known state with Settle, then sends presses and reads the
 * settings, the screen's pixels or the files back. Menu_Stay means the menu goes on; Menu_Start
 * and Menu_Exit hand the decision to the caller. Some tests call GV_Draw_Menu directly to look at
 * the picture without a key press.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/menu.h"
#include "gfx/bitmap.h"
#include "session/assets.h"
#include "session/files.h"
#include "session/game.h"
#include "session/input.h"
#include "session/settings.h"
#include "support/art.h"
#include "support/keyboard.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

namespace {

// The menu reads the keyboard through `keys`; the tests hold keys of their own.
class Menu : public ::testing::Test {
 protected:
  // The screen must be open before the first test: the checks read its pixels and convert pictures
  // to screen->format.
  static void SetUpTestSuite() { GV_Test_Open_Screen(); }

  // Holds exactly these keys.
  void Hold(const std::vector<int>& syms) {
    // Releasing first makes each call replace the keys held before, so Hold({}) leaves none down.
    held.Release_All();
    held.Hold(syms);
  }

  // Sets what the menu reads and changes. The opponent goes back to human each time, so a case
  // against the computer has to set it after this call.
  static void Settle(int row, int difficulty, int mode, int music) {
    GrimsyVypra.Set_Opponent(Opponent_Human);
    GrimsyVypra.Set_Mode(mode);
    GrimsyVypra.Set_Difficulty(difficulty);
    GV_Program.Set_Music(music);
    GV_Program.Set_Menu_Location(row);
  }

  // The working folder during a test, so the score, counter, settings and snapshot files named by
  // relative paths land here.
  GV_Test_Temp_Dir dir;
  GV_Test_Held_Keys held;
};

// An event that is no key press, for checking that the menu does not act on keys merely held when
// something else wakes it.
const SDL_Event Wake = GV_Test_Wake_Event();

// Rows count from 0: difficulty, mode, music, Start, Exit. Difficulty runs from 1 to 9, mode from
// 0 to 3, music from 0 (the menu's tune) to 4 (off).
struct State {
  int row, difficulty, mode, music;
};

// Presses `keys` in order, one event each; none of them ends the menu.
struct PressCase {
  const char* name;
  State before;
  std::vector<int> keys;
  State after;
};

}  // namespace

TEST_F(Menu, EachPressActsOnceOnTheHighlightedRow) {
  // The state after lists all four values, so a press that also disturbs another row's setting
  // fails. Presses build on each other: from difficulty 2, the 9 key sets 9 and Right then wraps
  // to 1; from row 0, Down moves to the mode row, so the Right after it raises mode 0 to 1 and
  // leaves difficulty at 2.
  const PressCase cases[] = {
      {"difficulty wraps up", {0, 9, 0, 0}, {SDLK_RIGHT}, {0, 1, 0, 0}},
      {"enter raises difficulty", {0, 9, 0, 0}, {SDLK_RETURN}, {0, 1, 0, 0}},
      {"difficulty wraps down", {0, 1, 0, 0}, {SDLK_LEFT}, {0, 9, 0, 0}},
      {"right then enter", {0, 3, 0, 0}, {SDLK_RIGHT, SDLK_RETURN}, {0, 5, 0, 0}},
      {"right and left cancel", {0, 4, 0, 0}, {SDLK_RIGHT, SDLK_LEFT}, {0, 4, 0, 0}},
      {"enter raises mode", {1, 2, 1, 0}, {SDLK_RETURN}, {1, 2, 2, 0}},
      {"music up from off", {2, 1, 0, 4}, {SDLK_RIGHT}, {2, 1, 0, 0}},
      {"music down from menu", {2, 1, 0, 0}, {SDLK_LEFT}, {2, 1, 0, 4}},
      {"music up to off", {2, 1, 0, 3}, {SDLK_RETURN}, {2, 1, 0, 4}},
      {"music down to menu", {2, 1, 0, 1}, {SDLK_LEFT}, {2, 1, 0, 0}},
      {"music up a track", {2, 1, 0, 1}, {SDLK_RIGHT}, {2, 1, 0, 2}},
      {"down wraps to difficulty", {4, 1, 0, 0}, {SDLK_DOWN}, {0, 1, 0, 0}},
      {"up wraps to exit", {0, 1, 0, 0}, {SDLK_UP}, {4, 1, 0, 0}},
      {"down one row", {2, 1, 0, 0}, {SDLK_DOWN}, {3, 1, 0, 0}},
      {"up one row", {3, 1, 0, 0}, {SDLK_UP}, {2, 1, 0, 0}},
      {"up and down cancel", {1, 1, 0, 0}, {SDLK_UP, SDLK_DOWN}, {1, 1, 0, 0}},
      {"arrows on start do nothing", {3, 4, 2, 1}, {SDLK_RIGHT, SDLK_LEFT}, {3, 4, 2, 1}},
      {"arrows on exit do nothing", {4, 4, 2, 1}, {SDLK_RIGHT}, {4, 4, 2, 1}},
      {"digit on any row", {3, 2, 0, 0}, {SDLK_7}, {3, 7, 0, 0}},
      {"the last digit pressed wins", {2, 2, 0, 0}, {SDLK_8, SDLK_3}, {2, 3, 0, 0}},
      {"zero key does nothing", {0, 2, 0, 0}, {SDLK_0}, {0, 2, 0, 0}},
      {"digit before right", {0, 2, 0, 0}, {SDLK_9, SDLK_RIGHT}, {0, 1, 0, 0}},
      {"a row change holds for the next press", {0, 2, 0, 0}, {SDLK_DOWN, SDLK_RIGHT}, {1, 2, 1, 0}},
      {"keypad enter acts as enter", {0, 2, 0, 0}, {SDLK_KP_ENTER}, {0, 3, 0, 0}},
      {"keypad digits act as digits", {2, 2, 0, 0}, {SDLK_KP7, SDLK_KP0}, {2, 7, 0, 0}},
  };
  for (const PressCase& c : cases) {
    // The case before left its own values in the globals, so each one starts afresh.
    Settle(c.before.row, c.before.difficulty, c.before.mode, c.before.music);
    for (int key : c.keys) ASSERT_EQ(GV_Menu_Pass(GV_Test_Key_Down(key)), Menu_Stay) << c.name;
    EXPECT_EQ(GV_Program.Get_Menu_Location(), c.after.row) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Difficulty(), c.after.difficulty) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Mode(), c.after.mode) << c.name;
    EXPECT_EQ(GV_Program.Get_Music(), c.after.music) << c.name;
  }
}

// After the four modes the row offers the two head-to-head modes against the computer,
// then wraps; the mode row's picture says which, and the menu's choice goes to the
// settings file with the others.
TEST_F(Menu, TheModeRowOffersTheComputerAfterTheFourModes) {
  const int H = Opponent_Human;
  const int C = Opponent_Computer;
  const struct {
    const char* name;
    int mode, opponent, key, after_mode, after_opponent;
    // The address of the global pointer, not the surface: the pictures are put in place only after
    // this table is built.
    SDL_Surface** shown;
  } cases[] = {
      {"instant goes on to the computer", 3, H, SDLK_RIGHT, 2, C, &menu_versus_computer},
      {"then instant against the computer", 2, C, SDLK_RETURN, 3, C, &menu_instant_versus_computer},
      {"which wraps to adventure", 3, C, SDLK_RIGHT, 0, H, &menu_adventure},
      {"adventure wraps down to the computer", 0, H, SDLK_LEFT, 3, C, &menu_instant_versus_computer},
      {"back from the computer to instant", 2, C, SDLK_LEFT, 3, H, &menu_instant_head_to_head},
      {"a one-player mode never has a computer", 1, C, SDLK_RIGHT, 2, H, &menu_head_to_head},
  };
  // Each value picture in a colour of its own (kept for the process, as the game's are).
  SDL_Surface** values[] = {&menu_adventure, &menu_head_to_head, &menu_instant_head_to_head, &menu_versus_computer,
                            &menu_instant_versus_computer};
  // With n from 1 to 5, red climbs from 40 to 200 while blue falls from 210 to 50, so no two
  // pictures share a colour.
  int n = 0;
  for (SDL_Surface** value : values) {
    n++;
    *value = GV_Test_Solid_Surface(40, 20, static_cast<Uint8>(n * 40), 90, static_cast<Uint8>(250 - n * 40));
  }
  for (const auto& c : cases) {
    Settle(1, 4, c.mode, 0);
    // Has to follow Settle, which would set the opponent back to human.
    GrimsyVypra.Set_Opponent(c.opponent);
    ASSERT_EQ(GV_Menu_Pass(GV_Test_Key_Down(c.key)), Menu_Stay) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Mode(), c.after_mode) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Opponent(), c.after_opponent) << c.name;
    // Modes 2 and 3 count two players even when the second is the computer.
    EXPECT_EQ(GrimsyVypra.Get_Players(), c.after_mode >= 2 ? 2 : 1) << c.name;
    EXPECT_EQ(GrimsyVypra.Get_Difficulty(), 4) << c.name;
    // Pixel values compare only within one format, so the picture is converted to the screen's
    // before its colour is read.
    SDL_Surface* converted = SDL_ConvertSurface(*c.shown, screen->format, SDL_SWSURFACE);
    // Two pixels inside the value picture, whose corner on the mode row is at (400, 315).
    EXPECT_EQ(GV_Test_Pixel(402, 317), GV_Test_Surface_Pixel(converted, 2, 2)) << c.name;
    SDL_FreeSurface(converted);
  }
  Settle(3, 4, 2, 0);
  GrimsyVypra.Set_Opponent(Opponent_Computer);
  ASSERT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_RETURN)), Menu_Start);
  // The choices must be in GV_Current_Settings before the store, which writes the file read back
  // below.
  GV_Current_Settings.Take_Menu_Choices();
  GV_Settings_Store();
  // A separate object, so the values checked come by way of the file and not from the settings
  // still in memory.
  GV_Settings kept;
  kept.Read(GV_Settings_File, stderr);
  EXPECT_EQ(kept.opponent, Opponent_Computer);
  EXPECT_EQ(kept.mode, Mode_Head_To_Head);
  // Set to human first, so the computer can only come back through Give_Menu_Choices.
  GrimsyVypra.Set_Opponent(Opponent_Human);
  kept.Give_Menu_Choices();
  EXPECT_EQ(GrimsyVypra.Get_Opponent(), Opponent_Computer) << "the next run's menu opens on it";
  GrimsyVypra.Set_Opponent(Opponent_Human);
}

// A key kept down acts once: other events (its release, another key's press and
// release, on a machine that falls behind a press already released) change nothing.
TEST_F(Menu, AHeldKeyDoesNotActAgainAtOtherEvents) {
  Settle(0, 3, 0, 0);
  // Both keys are down, but only Right gets an event: difficulty goes from 3 to 4 once and the row
  // stays 0.
  Hold({SDLK_RIGHT, SDLK_DOWN});
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_RIGHT)), Menu_Stay);
  EXPECT_EQ(GV_Menu_Pass(Wake), Menu_Stay);
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_x)), Menu_Stay);
  EXPECT_EQ(GrimsyVypra.Get_Difficulty(), 4);
  EXPECT_EQ(GV_Program.Get_Menu_Location(), 0) << "Down, held but pressed before, moved nothing";
  // The opposite case: nothing is held, yet the Down event still moves the row from 0 to 1. The
  // event decides, not the state of the keyboard.
  Hold({});
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_DOWN)), Menu_Stay) << "a press already released";
  EXPECT_EQ(GV_Program.Get_Menu_Location(), 1);
  Settle(3, 3, 0, 0);
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_RETURN)), Menu_Start);
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_KP_ENTER)), Menu_Start);
}

// Difficulty stays at 4 throughout. Passing through mode 1 brings men down to 1 and obstacles and
// length to 0, so finding 4, 11 and 3 after the second press shows that the preset was applied
// again and not just left over.
TEST_F(Menu, ModeChangeReappliesTheDifficultyPreset) {
  Settle(1, 4, 0, 0);
  GV_Menu_Pass(GV_Test_Key_Down(SDLK_RIGHT));  // adventure -> longest: one man, no obstacles
  EXPECT_EQ(GrimsyVypra.Get_Mode(), 1);
  EXPECT_EQ(GrimsyVypra.Get_Men(), 1);
  EXPECT_EQ(GrimsyVypra.Get_Obstacles(), 0);
  EXPECT_EQ(GrimsyVypra.Get_Man_Length(), 0);
  EXPECT_EQ(GrimsyVypra.Get_Players(), 1);
  GV_Menu_Pass(GV_Test_Key_Down(SDLK_RIGHT));  // longest -> head to head: the full preset of difficulty 4 again
  EXPECT_EQ(GrimsyVypra.Get_Mode(), 2);
  EXPECT_EQ(GrimsyVypra.Get_Men(), 4);
  EXPECT_EQ(GrimsyVypra.Get_Obstacles(), 11);
  EXPECT_EQ(GrimsyVypra.Get_Man_Length(), 3);
  EXPECT_EQ(GrimsyVypra.Get_Players(), 2);
}

TEST_F(Menu, EnterOnStartReturnsWithoutRedrawing) {
  // A redraw reads the best score into f; without one f keeps its old value.
  dir.Write("data", "77 HighScore");
  Settle(3, 5, 0, 0);
  // Differs from the 77 in the file, so a redraw would show in f.
  f = 0;
  Hold({SDLK_RIGHT, SDLK_DOWN});
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_RETURN)), Menu_Start);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(GV_Program.Get_Menu_Location(), 3) << "held keys are not looked at";
  // The counter-check: Right changes nothing on the Start row, but the menu stays and redraws, so
  // f becomes 77. Without it, the f of 0 above could mean merely that the score is not read at
  // all.
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_RIGHT)), Menu_Stay);
  EXPECT_EQ(f, 77);
}

TEST_F(Menu, F12SavesTheMenuAndAdvancesTheCounter) {
  std::filesystem::create_directory("snaps");
  dir.Write("data1", "4 Snap");
  // The counter in memory starts level with the one in data1; the press must move both to 5, and
  // the picture takes the new number, snap5 and not snap4.
  GV_Program.Set_Snap(4);
  Settle(0, 1, 0, 0);
  GV_Menu_Pass(GV_Test_Key_Down(SDLK_F12));
  EXPECT_EQ(GV_Program.Get_Snap(), 5);
  EXPECT_EQ(dir.Read("data1"), "5 Snap");
  EXPECT_TRUE(std::filesystem::exists("snaps/snap5.bmp"));
}

// Mode 1 has its best score in data2, while the other three modes share the one in data.
TEST_F(Menu, ShownBestScoreFollowsTheMode) {
  dir.Write("data", "120 HighScore");
  dir.Write("data2", "7 HighScore");
  const struct { int mode, shown; } cases[] = {{0, 120}, {1, 7}, {2, 120}, {3, 120}};
  for (const auto& c : cases) {
    // Neither file holds -1, so a draw that failed to read a score cannot pass on the value of the
    // case before.
    f = -1;
    Settle(1, 1, c.mode, 0);
    GV_Draw_Menu(1);
    EXPECT_EQ(f, c.shown) << "mode " << c.mode;
  }
}

// Leaving is the caller's to carry out (the entry ends the program with its farewell,
// which e2e_test_menu checks): the menu reports it.
TEST_F(Menu, EscapeAndExitEndTheProgram) {
  // Escape is pressed on the difficulty row, so leaving this way does not depend on Exit being
  // highlighted.
  Settle(0, 1, 0, 0);
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_ESCAPE)), Menu_Exit);
  Settle(4, 1, 0, 0);
  EXPECT_EQ(GV_Menu_Pass(GV_Test_Key_Down(SDLK_RETURN)), Menu_Exit);
}

// Every image of the menu gets a colour of its own, so the picture shows which image
// went where. The surfaces stay for the rest of the process, as the game's own do.
TEST_F(Menu, DrawPlacesEveryImageAndHighlightsOneRow) {
  // Indexed by row number, with the top left corner where each label belongs. Pointers to the
  // globals, since the surfaces are replaced below.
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
    // For n from 1 to 16 green falls from 243 to 63 in steps of 12, which keeps the colours apart
    // even where red wraps to 0 at n = 16. None equals the backdrop's 30, 30, 30.
    ++n;
    *image = GV_Test_Solid_Surface(40, 20, static_cast<Uint8>(n * 16), static_cast<Uint8>(255 - n * 12),
                                   static_cast<Uint8>(n * 40 % 256));
  }
  // Tells whether the image's colour is on the screen two pixels inside the given corner. One
  // pixel is enough, as each image is a single colour.
  auto shows = [](SDL_Surface* image, int x, int y) {
    SDL_Surface* converted = SDL_ConvertSurface(image, screen->format, SDL_SWSURFACE);
    const Uint32 want = GV_Test_Surface_Pixel(converted, 0, 0);
    SDL_FreeSurface(converted);
    return GV_Test_Pixel(x + 2, y + 2) == want;
  };

  // Difficulty 5, mode 1 and music 2 select menu_num[5], menu_longest and menu_music_snow. The
  // stored row stays 2 during the loop, so the highlight has to follow the argument of
  // GV_Draw_Menu.
  Settle(2, 5, 1, 2);
  for (int highlighted = 0; highlighted < 5; ++highlighted) {
    // Blacked out so that a picture left from the pass before cannot satisfy the checks.
    GV_Test_Fill_Screen(0, 0, 0);
    GV_Draw_Menu(highlighted);
    // A spot clear of the labels and values, where the backdrop shows through.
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
  // Other settings at the same places: mode 2 and music off. Neither picture was drawn in the loop
  // above, so their colours can only come from this draw.
  Settle(2, 5, 2, 4);
  GV_Draw_Menu(2);
  EXPECT_TRUE(shows(menu_head_to_head, 400, 315));
  EXPECT_TRUE(shows(menu_off, 400, 375));
}
