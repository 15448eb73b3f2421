// Switching between a window and the whole screen: the picture stays, it is pushed
// whole, the switch is reported, and a switch asked for by another thread waits for the
// main thread; the keys that ask for it.
#include "gfx/bitmap.h"
#include "platform/screen.h"
#include "session/bindings.h"
#include "session/clock.h"
#include "support/sdl_env.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<bool> Whole_Pushes;  // one entry a push: was it of the whole screen
std::vector<bool> Reported;      // the modes the switch listener heard of

void Record_Push(SDL_Surface*, int count, SDL_Rect* rects) {
  Whole_Pushes.push_back(count == 1 && rects->w == 0 && rects->h == 0);
}

void Record_Switch(bool window) { Reported.push_back(window); }

std::vector<Uint8> Screen_Pixels() {
  const Uint8* first = static_cast<const Uint8*>(screen->pixels);
  return std::vector<Uint8>(first, first + screen->pitch * screen->h);
}

class Screen_Switch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GV_Test_Open_Screen(); }
  void SetUp() override {
    Whole_Pushes.clear();
    Reported.clear();
    GV_Screen_Set_Pusher(Record_Push);
    GV_Screen_Set_Switch_Listener(Record_Switch);
  }
  void TearDown() override {
    GV_Screen_Set_Pusher(nullptr);
    GV_Screen_Set_Switch_Listener(nullptr);
  }
};

TEST_F(Screen_Switch, ThePictureStaysAndIsPushedWhole) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  GV_Test_Fill_Screen(40, 90, 160);
  const bool was_window = GV_Screen_Is_Window();
  const std::vector<Uint8> before = Screen_Pixels();
  for (int round = 1; round <= 2; round++) {
    ASSERT_TRUE(GV_Screen_Switch());
    EXPECT_EQ(GV_Screen_Is_Window(), round == 1 ? !was_window : was_window);
    EXPECT_EQ(Screen_Pixels(), before);
    EXPECT_EQ(Whole_Pushes, std::vector<bool>(round, true));
  }
  EXPECT_EQ(Reported, (std::vector<bool>{!was_window, was_window}));
}

TEST_F(Screen_Switch, AnotherThreadOnlyAsksAndTheMainThreadSwitches) {
  const bool was_window = GV_Screen_Is_Window();
  std::thread([] { GV_Screen_Ask_Switch(); }).join();
  EXPECT_EQ(GV_Screen_Is_Window(), was_window);
  EXPECT_TRUE(Whole_Pushes.empty());
  GV_Delay(1);  // the main thread's wait collects events and carries out what was asked
  EXPECT_EQ(GV_Screen_Is_Window(), !was_window);
  EXPECT_EQ(Whole_Pushes, std::vector<bool>{true});
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  GV_Screen_Switch();
}

TEST(Switch_Keys, F11OrAltWithReturn) {
  struct Case {
    int sym;
    int mod;
    bool switches;
  } cases[] = {
      {SDLK_F11, KMOD_NONE, true},        {SDLK_F11, KMOD_LSHIFT, true},    {SDLK_RETURN, KMOD_LALT, true},
      {SDLK_RETURN, KMOD_RALT, true},     {SDLK_KP_ENTER, KMOD_LALT, true}, {SDLK_RETURN, KMOD_NONE, false},
      {SDLK_RETURN, KMOD_LCTRL, false},   {SDLK_F12, KMOD_LALT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sym << " with " << c.mod);
    SDL_Event press = {};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = static_cast<SDLKey>(c.sym);
    press.key.keysym.mod = static_cast<SDLMod>(c.mod);
    EXPECT_EQ(GV_Is_Switch_Key(press), c.switches);
    press.type = SDL_KEYUP;
    EXPECT_FALSE(GV_Is_Switch_Key(press));
  }
}

}  // namespace
