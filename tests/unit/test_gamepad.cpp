// Gamepads: the D-pad and the stick steer under the key rules, Start pauses and resumes,
// and the D-pad, A and B drive the menu. Every event goes through SDL's own queue.
#include "app/menu.h"
#include "platform/events.h"
#include "session/game.h"
#include "session/gamepad.h"
#include "session/input.h"
#include "support/keyboard.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

SDL_Event Hat(int pad, Uint8 value) {
  SDL_Event e = {};
  e.type = SDL_JOYHATMOTION;
  e.jhat.which = static_cast<Uint8>(pad);
  e.jhat.hat = 0;
  e.jhat.value = value;
  return e;
}

SDL_Event Axis(int pad, int axis, int value) {
  SDL_Event e = {};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.which = static_cast<Uint8>(pad);
  e.jaxis.axis = static_cast<Uint8>(axis);
  e.jaxis.value = static_cast<Sint16>(value);
  return e;
}

SDL_Event Button(int pad, int button) {
  SDL_Event e = {};
  e.type = SDL_JOYBUTTONDOWN;
  e.jbutton.which = static_cast<Uint8>(pad);
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = SDL_PRESSED;
  return e;
}

// Pushes the events into SDL's queue and hands each one, as the queue gives it back,
// to `handle`.
template <typename Handle>
void Through_Queue(const std::vector<SDL_Event>& events, Handle handle) {
  for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 0);
  SDL_Event taken;
  for (size_t i = 0; i < events.size(); i++) {
    ASSERT_EQ(SDL_PollEvent(&taken), 1);
    ASSERT_EQ(taken.type, events[i].type);
    handle(taken);
  }
}

class Gamepad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GV_Test_Open_Screen(); }
  void SetUp() override {
    SDL_Event stale;
    while (SDL_PollEvent(&stale) == 1) {
    }
    GV_Pads.Release();
    Game = true;
    GV_Program.Set_Pause(0);
    GrimsyVypra.Set_Mode(Mode_Adventure);
    for (int p = 0; p < 2; p++) {
      Control_Input[p] = false;
      Current_Directions[p] = Dir_Right;
    }
  }
  void TearDown() override { GV_Pads.Release(); }
  GV_Test_Held_Keys held;
};

TEST_F(Gamepad, DPadAndStickSteerUnderTheKeyRules) {
  const int over = GV_Gamepads::Dead_Zone + 1000, under = GV_Gamepads::Dead_Zone - 1000;
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    int expected;  // player 1's direction after them, from Right
  } cases[] = {
      {"D-pad up", {Hat(0, SDL_HAT_UP)}, Dir_Up},
      {"D-pad down", {Hat(0, SDL_HAT_DOWN)}, Dir_Down},
      {"D-pad left is the reverse", {Hat(0, SDL_HAT_LEFT)}, Dir_Right},
      {"D-pad diagonal", {Hat(0, SDL_HAT_RIGHTUP)}, Dir_Right},
      {"D-pad in the middle", {Hat(0, SDL_HAT_CENTERED)}, Dir_Right},
      {"stick down over the dead zone", {Axis(0, 1, over)}, Dir_Down},
      {"stick up under the dead zone", {Axis(0, 1, -under)}, Dir_Right},
      {"stick up over the dead zone", {Axis(0, 1, -over)}, Dir_Up},
      {"both axes: the larger is up", {Axis(0, 0, -over), Axis(0, 1, -over - 5000)}, Dir_Up},
      {"both axes: the larger is the reverse", {Axis(0, 0, -over - 5000), Axis(0, 1, over)}, Dir_Right},
      {"another axis (the right stick)", {Axis(0, 3, over)}, Dir_Right},
      {"a third pad", {Hat(2, SDL_HAT_UP)}, Dir_Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Through_Queue(c.events, [](const SDL_Event& e) { GV_Handle_Input_Event(e); });
    EXPECT_EQ(Current_Directions[0], c.expected);
    EXPECT_EQ(Current_Directions[1], Dir_Right);
    // One turn per move: after a turn the D-pad's down waits for the gate; without one
    // it turns at once.
    Through_Queue({Hat(0, SDL_HAT_DOWN)}, [](const SDL_Event& e) { GV_Handle_Input_Event(e); });
    EXPECT_EQ(Current_Directions[0], c.expected != Dir_Right ? c.expected : Dir_Down);
  }
}

// With one pad and two players the pad is player 2's, and player 1 keeps the keyboard.
TEST_F(Gamepad, OnePadInAGameOfTwoSteersPlayerTwo) {
  GrimsyVypra.Set_Mode(Mode_Head_To_Head);
  held.Hold({SDLK_DOWN});
  Through_Queue({Hat(0, SDL_HAT_UP)}, [](const SDL_Event& e) { GV_Handle_Input_Event(e); });
  EXPECT_EQ(Current_Directions[0], Dir_Down);
  EXPECT_EQ(Current_Directions[1], Dir_Up);
}

// Start pauses, as P does; only Start (or R) resumes.
TEST_F(Gamepad, StartPausesAndResumes) {
  Through_Queue({Button(0, GV_Gamepads::Button_Start)}, GV_Handle_Input_Event);
  EXPECT_EQ(GV_Program.Get_Pause(), 1);
  // Another button or the D-pad does not resume.
  Through_Queue({Button(0, GV_Gamepads::Button_A), Hat(0, SDL_HAT_UP)}, GV_Handle_Input_Event);
  EXPECT_EQ(GV_Program.Get_Pause(), 1);
  Through_Queue({Button(0, GV_Gamepads::Button_Start)}, GV_Handle_Input_Event);
  EXPECT_EQ(GV_Program.Get_Pause(), 0);
}

TEST_F(Gamepad, DPadAAndBDriveTheMenu) {
  GV_Test_Temp_Dir folder;
  GV_Program.Set_Menu_Location(0);
  GrimsyVypra.Set_Difficulty(1);
  std::vector<int> answers;
  const auto pass = [&answers](const SDL_Event& e) { answers.push_back(GV_Menu_Pass(e)); };
  Through_Queue({Hat(0, SDL_HAT_RIGHT), Button(0, GV_Gamepads::Button_A), Hat(0, SDL_HAT_CENTERED)}, pass);
  EXPECT_EQ(GrimsyVypra.Get_Difficulty(), 3);
  Through_Queue({Hat(0, SDL_HAT_DOWN), Hat(0, SDL_HAT_DOWN), Hat(0, SDL_HAT_DOWN)}, pass);
  EXPECT_EQ(GV_Program.Get_Menu_Location(), 3);
  Through_Queue({Button(0, 5), Button(0, GV_Gamepads::Button_A), Button(0, GV_Gamepads::Button_B)}, pass);
  EXPECT_EQ(answers, (std::vector<int>{Menu_Stay, Menu_Stay, Menu_Stay, Menu_Stay, Menu_Stay, Menu_Stay, Menu_Stay,
                                       Menu_Start, Menu_Exit}));
}

}  // namespace
