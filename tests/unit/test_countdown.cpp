// The level countdown: ready, 3, 2, 1 in the level's theme, a second each.
#include "session/countdown.h"

#include "app/main.h"
#include "session/assets.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "support/keyboard.h"
#include "support/play_fixture.h"
#include "support/sdl_env.h"

#include <chrono>
#include <vector>
#include <thread>

namespace {

using Countdown = GV_Play_Fixture;

TEST_F(Countdown, ShowsReadyThenThreeTwoOneOfTheTheme) {
  GV_Game_Reset();
  Start(0, 1);
  for (int level = 1; level <= 3; level++) {
    SCOPED_TRACE(level);
    GrimsyVypra.Set_Level(level);
    GV_Program.Set_Update(0);
    const Uint32 before = GV_Fake_Clock::Now();
    GV_Level_Reset(GrimsyVypra.Get_Level());
    EXPECT_EQ(GV_Fake_Clock::Now() - before, 4000u);
    EXPECT_EQ(GV_Program.Get_Update(), 1);
    SDL_Surface* first_ready = ready;
    GV_Level_Reset(GrimsyVypra.Get_Level());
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

// The countdown as a phase is played frame by frame at the times it asks for: each
// frame says when the next picture is due, shows it then, and never waits itself (the
// fake clock only moves when the game waits).
TEST_F(Countdown, AsAPhaseItShowsEachPictureWhenDueAndNeverWaits) {
  GV_Game_Reset();
  Start(0, 1);
  GV_Countdown countdown;
  countdown.Begin(GrimsyVypra.Get_Level());
  const Uint32 begun = GV_Fake_Clock::Now();
  struct Look {
    Uint32 at;      // ms after the countdown began
    Uint32 due_in;  // what the frame answers
    int showing;    // the picture on screen: 0 "ready", else the number
  };
  const Look looks[] = {{0, 1000, 0},    {1, 999, 0},     {999, 1, 0},    {1000, 1000, 3}, {1500, 500, 3},
                        {2000, 1000, 2}, {2999, 1, 2},    {3000, 1000, 1}, {3999, 1, 1}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.at);
    GV_Fake_Clock::Set(begun + look.at);
    EXPECT_EQ(countdown.Frame(GV_Fake_Clock::Now()), look.due_in);
    EXPECT_EQ(GV_Fake_Clock::Now(), begun + look.at) << "a frame waited";
    EXPECT_FALSE(countdown.Done());
    EXPECT_TRUE(Shows(look.showing == 0 ? ready : largenum[look.showing - 1], 300, 200));
  }
  GV_Fake_Clock::Set(begun + 4000);
  countdown.Frame(GV_Fake_Clock::Now());
  EXPECT_TRUE(countdown.Done());
}

// A pause held when a picture is due holds it back: the frame draws nothing and asks to
// be looked at again within the listening time; once R lifted the banner the picture
// shows, and its second counts from then.
TEST_F(Countdown, AsAPhaseAHeldBannerHoldsThePictureBack) {
  GV_Game_Reset();
  Start(0, 1);
  map->Draw(0, 0);  // the set-up's own countdown left its last picture
  SDL_Thread* input_thread = GV_Input_Start();
  GV_Test_Hand_To_Input(GV_Test_Key_Down(SDLK_p));
  for (int i = 0; i < 5000 && !GV_Held_Banner(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(GV_Held_Banner());
  GV_Countdown countdown;
  countdown.Begin(GrimsyVypra.Get_Level());
  const Uint32 begun = GV_Fake_Clock::Now();
  EXPECT_EQ(countdown.Frame(begun), Listen_Every_Ms);
  EXPECT_EQ(countdown.Frame(begun + 2000), Listen_Every_Ms);
  EXPECT_FALSE(Shows(ready, 300, 200)) << "the picture showed under the banner";
  GV_Test_Hand_To_Input(GV_Test_Key_Down(SDLK_r));
  for (int i = 0; i < 5000 && GV_Held_Banner(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  GV_Fake_Clock::Set(begun + 2500);
  EXPECT_EQ(countdown.Frame(begun + 2500), 1000u);
  EXPECT_TRUE(Shows(ready, 300, 200));
  GV_Fake_Clock::Set(begun + 3400);
  EXPECT_EQ(countdown.Frame(begun + 3400), 100u) << "the second did not count from the picture";
  GV_Input_Stop(input_thread);
  Game = true;
}

// The level-complete picture's hold lasts its time from when it began (a frame whose time
// was read just before counts from there too), and ends early once play ends.
TEST_F(Countdown, TheHoldOfPlayLastsItsTimeOrEndsWithPlay) {
  GV_Game_Reset();
  Start(0, 1);
  GV_Play_Hold hold;
  const Uint32 begun = GV_Fake_Clock::Now();
  hold.Begin(3000);
  EXPECT_EQ(hold.Frame(begun - 5), 3000u);
  EXPECT_EQ(hold.Frame(begun + 1000), 2000u);
  EXPECT_FALSE(hold.Done());
  hold.Frame(begun + 3000);
  EXPECT_TRUE(hold.Done());
  hold.Begin(3000);
  hold.Frame(begun);
  Game = false;
  hold.Frame(begun + 1500);
  EXPECT_TRUE(hold.Done()) << "the hold went on after play ended";
  Game = true;
  EXPECT_EQ(GV_Fake_Clock::Now(), begun) << "a frame waited";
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

// What a pause during the countdown's "3" left on the screen, seen at the fake clock's
// waits: the picture's strip below the PAUSED banner while it shows, and the picture
// once the banner went.
struct Paused_Countdown {
  Uint32 pause_at = 0;
  int stage = 0;  // 0 before the pause, 1 paused, 2 resumed, 3 seen after
  bool strip_showed_board = false;
  bool picture_back = false;
  std::vector<Uint32> board_strip;
} Seen;

// The pixels of the picture's strip that the PAUSED banner (rows 150 to 289) leaves free.
std::vector<Uint32> Strip_Below_Banner() {
  std::vector<Uint32> pixels;
  for (int y = 290; y < 300; y += 3)
    for (int x = 300; x < 500; x += 7) pixels.push_back(GV_Test_Pixel(x, y));
  return pixels;
}

void Pause_And_Resume() {
  if (Seen.stage == 0 && GV_Fake_Clock::Now() >= Seen.pause_at) {
    GV_Test_Hand_To_Input(GV_Test_Key_Down(SDLK_p));
    for (int i = 0; i < 5000 && !GV_Held_Banner(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Seen.stage = 1;
  } else if (Seen.stage == 1) {
    Seen.strip_showed_board = Strip_Below_Banner() == Seen.board_strip;
    GV_Test_Hand_To_Input(GV_Test_Key_Down(SDLK_r));
    for (int i = 0; i < 5000 && GV_Held_Banner(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Seen.stage = 2;
  } else if (Seen.stage == 2) {
    Seen.picture_back = Shows(largenum[2], 300, 200) && Strip_Below_Banner() != Seen.board_strip;
    Seen.stage = 3;
  }
}

// P during the countdown: the banner covers the countdown, whose picture does not peek
// out below it; R brings the picture back whole.
TEST_F(Countdown, APauseBannerCoversTheCountdownPicture) {
  GV_Game_Reset();
  Start(0, 1);
  Seen = Paused_Countdown();
  map->Draw(0, 0);  // the set-up's own countdown left its last picture
  Seen.board_strip = Strip_Below_Banner();
  Seen.pause_at = GV_Fake_Clock::Now() + 1500;  // "3" shows
  SDL_Thread* input_thread = GV_Input_Start();
  GV_Fake_Clock::on_wait = Pause_And_Resume;
  GV_Level_Reset(GrimsyVypra.Get_Level());
  GV_Fake_Clock::on_wait = nullptr;
  GV_Input_Stop(input_thread);
  EXPECT_EQ(Seen.stage, 3);
  EXPECT_TRUE(Seen.strip_showed_board) << "the picture showed below the PAUSED banner";
  EXPECT_TRUE(Seen.picture_back) << "the picture did not come back after R";
}

}  // namespace
