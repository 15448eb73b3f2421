// The input thread's rules: one turn per move, no reversal, test order, both players,
// and the command keys (pause, quit prompt, screenshot).
#include "session/input.h"

#include "session/bindings.h"

#include "gfx/bitmap.h"
#include "model/model.h"
#include "model/step.h"
#include "platform/events.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/clock.h"
#include "session/files.h"
#include "session/game.h"
#include "session/settings.h"
#include "support/keyboard.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    GV_Test_Open_Screen();
    // The holds and the thread take what the main thread hands over.
    GV_Input_Events.Open();
    Game = true;
    GV_Program.Set_Pause(0);
    for (int p = 0; p < 2; p++) {
      Control_Input[p] = false;
      Current_Directions[p] = Dir_Right;
    }
  }
  void TearDown() override { GV_Input_Events.Close(); }
  // Opens a hold (pause or quit prompt) with its key and answers it.
  void Answer_Hold(int opening_key, std::initializer_list<int> answer);

  GV_Test_Held_Keys held;
};

// One row: the direction before, the gate, the keys held, then the direction and gate after.
struct Turn_Case {
  const char* name;
  int current;
  bool gate_shut;
  std::initializer_list<int> held;
  int expected;
  bool expected_gate;
};

TEST_F(Input, DirectionRulesForPlayerOne) {
  const Turn_Case cases[] = {
      {"up turns", Dir_Right, false, {SDLK_UP}, Dir_Up, true},
      {"reversal refused, turn kept", Dir_Right, false, {SDLK_LEFT}, Dir_Right, false},
      {"same direction, turn kept", Dir_Right, false, {SDLK_RIGHT}, Dir_Right, false},
      {"up and left held: up first", Dir_Right, false, {SDLK_LEFT, SDLK_UP}, Dir_Up, true},
      {"refused key does not stop the test", Dir_Up, false, {SDLK_DOWN, SDLK_LEFT}, Dir_Left, true},
      {"down before left", Dir_Right, false, {SDLK_LEFT, SDLK_DOWN}, Dir_Down, true},
      {"shut gate takes nothing", Dir_Right, true, {SDLK_UP}, Dir_Right, true},
      {"player two's keys do not steer player one", Dir_Right, false, {SDLK_w}, Dir_Right, false},
  };
  for (const Turn_Case& c : cases) {
    SCOPED_TRACE(c.name);
    held.Release_All();
    held.Hold(c.held);
    Current_Directions[0] = c.current;
    Control_Input[0] = c.gate_shut;
    GV_Handle_Input_Event(GV_Test_Wake_Event());
    EXPECT_EQ(Current_Directions[0], c.expected);
    EXPECT_EQ(Control_Input[0], c.expected_gate);
  }
}

// The input thread's gate and the model's take the same turns: a network game plays the
// keys through the model on both computers while a local game plays them here, so any
// difference would split the two. Every gate, direction and set of held keys, and every
// single turn (the computer's), is tried on both.
TEST_F(Input, TheKeysGateAndTheModelsTakeTheSameTurns) {
  GV_Model model;
  for (bool shut : {false, true}) {
    for (int current : Held_Key_Directions) {
      for (unsigned held = 0; held < 16; held++) {
        SCOPED_TRACE(testing::Message() << "shut " << shut << ", going " << current << ", keys " << held);
        Control_Input[0] = model.gates_shut[0] = shut;
        Current_Directions[0] = model.directions[0] = current;
        EXPECT_EQ(GV_Take_Held_Turn(0, held), GV_Take_Held_Model_Turn(model, 0, held));
        EXPECT_EQ(Current_Directions[0], model.directions[0]);
        EXPECT_EQ(Control_Input[0], model.gates_shut[0]);
      }
      for (int code : Held_Key_Directions) {
        Control_Input[0] = model.gates_shut[0] = shut;
        Current_Directions[0] = model.directions[0] = current;
        SCOPED_TRACE(testing::Message() << "shut " << shut << ", going " << current << ", turn " << code);
        EXPECT_EQ(GV_Take_Turn(0, code), GV_Take_Model_Turn(model, 0, code));
        EXPECT_EQ(Current_Directions[0], model.directions[0]);
      }
    }
  }
}

// On a loaded machine the main thread may collect a short press together with its
// release: the key is no longer held when the input thread sees the press. The press
// still counts at its own event, under the same rules.
TEST_F(Input, APressCollectedWithItsReleaseStillTurns) {
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_UP));
  EXPECT_EQ(Current_Directions[0], Dir_Up);
  EXPECT_TRUE(Control_Input[0]);
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_a));
  EXPECT_EQ(Current_Directions[1], Dir_Right) << "a reversal stays refused";
  EXPECT_FALSE(Control_Input[1]);
}

// A second turn pressed before the move is lost, unless the settings keep one for the
// next move (turn_queue): never the reverse of the turn taken, and never for a snake
// whose direction the game set meanwhile (a death, a snake back).
TEST_F(Input, SecondTurnBeforeTheMoveIsLostOrKeptForTheNext) {
  const struct {
    const char* name;
    bool queue;
    int second_key;
    bool direction_set_meanwhile;
    int after_the_move;
    bool gate_after;
  } cases[] = {
      {"lost without the queue", false, SDLK_LEFT, false, Dir_Up, false},
      {"kept with the queue", true, SDLK_LEFT, false, Dir_Left, true},
      {"the reverse of the turn taken is not kept", true, SDLK_DOWN, false, Dir_Up, false},
      {"a direction set meanwhile forgets it", true, SDLK_LEFT, true, Dir_Up, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GV_Turn_Queue = c.queue;
    GV_Forget_Kept_Turns();
    Current_Directions[0] = Dir_Right;
    Control_Input[0] = false;
    held.Hold({SDLK_UP});
    GV_Handle_Input_Event(GV_Test_Wake_Event());
    ASSERT_EQ(Current_Directions[0], Dir_Up);
    held.Release_All();
    held.Hold({c.second_key});
    GV_Handle_Input_Event(GV_Test_Wake_Event());
    EXPECT_EQ(Current_Directions[0], Dir_Up) << "the gate is shut until the next move";
    held.Release_All();
    if (c.direction_set_meanwhile) GV_Record_Direction(0, Dir_Up);
    {
      // The move: it opens the gate, and a kept turn goes through it.
      std::lock_guard<std::mutex> lock(GV_Direction_Lock);
      Control_Input[0] = false;
      GV_Take_Kept_Turns_Locked();
    }
    EXPECT_EQ(Current_Directions[0], c.after_the_move);
    EXPECT_EQ(Control_Input[0], c.gate_after);
  }
  GV_Turn_Queue = false;
}

TEST_F(Input, BothPlayersTurnOnOneEvent) {
  held.Hold({SDLK_DOWN, SDLK_w});
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  EXPECT_EQ(Current_Directions[0], Dir_Down);
  EXPECT_EQ(Current_Directions[1], Dir_Up);
  EXPECT_TRUE(Control_Input[0]);
  EXPECT_TRUE(Control_Input[1]);
}

void Input::Answer_Hold(int opening_key, std::initializer_list<int> answer) {
  GV_Handle_Input_Event(GV_Test_Key_Down(opening_key));
  ASSERT_EQ(GV_Program.Get_Pause(), 1);
  // While held, a direction key does nothing.
  held.Hold({SDLK_UP});
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  EXPECT_EQ(GV_Program.Get_Pause(), 1);
  EXPECT_EQ(Current_Directions[0], Dir_Right) << "a snake turned while held";
  held.Hold(answer);
  GV_Handle_Input_Event(GV_Test_Wake_Event());
}

TEST_F(Input, PauseHoldsUntilR) {
  GV_Program.Set_Update(0);
  Answer_Hold(SDLK_p, {SDLK_r});
  EXPECT_EQ(GV_Program.Get_Pause(), 0);
  EXPECT_EQ(GV_Program.Get_Update(), 1);
  EXPECT_TRUE(Game);
  // The direction held on the event that ended the pause is taken after it.
  EXPECT_EQ(Current_Directions[0], Dir_Up);
}

TEST_F(Input, QuitPromptYesWinsOverNo) {
  Answer_Hold(SDLK_ESCAPE, {SDLK_y, SDLK_n});
  EXPECT_FALSE(Game);
  EXPECT_EQ(GV_Program.Get_Pause(), 0);
}

TEST_F(Input, QuitPromptNoResumes) {
  Answer_Hold(SDLK_ESCAPE, {SDLK_n});
  EXPECT_TRUE(Game);
  EXPECT_EQ(GV_Program.Get_Pause(), 0);
}

// The quit prompt's answer never steers: a settings file that binds N to a direction
// is refused, so Escape then N, with N still held after the prompt, leaves the snake
// as it was.
TEST_F(Input, TheQuitPromptsAnswerSteersNoSnake) {
  GV_Test_Temp_Dir folder;
  folder.Write("settings", "player1.up = n\n");
  GV_Settings settings;
  FILE* err = tmpfile();
  settings.Read("settings", err);
  fclose(err);
  const GV_Bindings born = GV_Keys;
  GV_Keys = settings.keys;
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_ESCAPE));
  ASSERT_EQ(GV_Program.Get_Pause(), 1);
  held.Hold({SDLK_n});
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_n));
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  EXPECT_TRUE(Game);
  EXPECT_EQ(Current_Directions[0], Dir_Right);
  EXPECT_FALSE(Control_Input[0]) << "no turn was taken";
  GV_Keys = born;
}

// The pause banner names R only while R resumes; with the resume on another key it
// shows the banner that names no key, and that key ends the pause.
TEST_F(Input, ThePauseBannerNamesROnlyWhileRResumes) {
  paused = GV_Load("pixmaps/text_paused.png");
  paused_plain = GV_Load("pixmaps/text_paused_plain.png");
  ASSERT_NE(paused, nullptr);
  ASSERT_NE(paused_plain, nullptr);
  const GV_Bindings born = GV_Keys;
  const struct {
    int resume;
    SDL_Surface* banner;
  } cases[] = {{SDLK_r, paused}, {SDLK_SPACE, paused_plain}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resume);
    GV_Keys = born;
    ASSERT_EQ(GV_Keys.Bind(Action_Resume, c.resume), -1);
    held.Release_All();
    GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_p));
    EXPECT_EQ(GV_Held_Banner(), c.banner);
    held.Hold({c.resume});
    GV_Handle_Input_Event(GV_Test_Wake_Event());
    EXPECT_EQ(GV_Program.Get_Pause(), 0);
  }
  GV_Keys = born;
  GV_Free(paused);
  GV_Free(paused_plain);
}

TEST_F(Input, AQuitWhileHeldEndsTheGame) {
  for (int opening_key : {SDLK_p, SDLK_ESCAPE}) {
    SCOPED_TRACE(opening_key);
    Game = true;
    GV_Quit_Requested = false;
    GV_Handle_Input_Event(GV_Test_Key_Down(opening_key));
    ASSERT_EQ(GV_Program.Get_Pause(), 1);
    GV_Handle_Input_Event(GV_Test_Quit_Event());
    EXPECT_FALSE(Game);
    EXPECT_TRUE(GV_Quit_Requested);
    EXPECT_EQ(GV_Program.Get_Pause(), 0);
  }
  GV_Quit_Requested = false;
}

// Every push the display gets, and from which thread.
struct Push_Record {
  std::thread::id thread;
  bool whole;
};
std::mutex Pushes_Lock;
std::vector<Push_Record> Pushes;

void Record_Push(SDL_Surface*, int count, SDL_Rect* rects) {
  std::lock_guard<std::mutex> lock(Pushes_Lock);
  const bool whole = count == 1 && rects[0].x == 0 && rects[0].y == 0 && rects[0].w == 0 && rects[0].h == 0;
  Pushes.push_back({std::this_thread::get_id(), whole});
}

// A banner the input thread draws reaches the window through the main thread: the
// display layer under the game shows a push of another thread only if no push of the
// main thread comes first, and a pause would then show no banner for as long as it lasts.
TEST_F(Input, ABannerIsPushedByTheMainThread) {
  Pushes.clear();
  GV_Screen_Set_Pusher(Record_Push);
  std::thread holder([] { GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_p)); });
  holder.join();
  ASSERT_EQ(GV_Program.Get_Pause(), 1);
  {
    std::lock_guard<std::mutex> lock(Pushes_Lock);
    EXPECT_TRUE(Pushes.empty()) << "the input thread pushed";
  }
  GV_Delay(1);  // the main thread's wait collects events, and pushes what was asked for
  {
    std::lock_guard<std::mutex> lock(Pushes_Lock);
    ASSERT_EQ(Pushes.size(), 1u);
    EXPECT_EQ(Pushes[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(Pushes[0].whole);
  }
  held.Hold({SDLK_r});
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  GV_Screen_Set_Pusher(nullptr);
}

// The pixels of `screen`, for comparing what shows before and after a banner.
std::vector<Uint8> Screen_Pixels() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  const Uint8* first = static_cast<const Uint8*>(screen->pixels);
  return std::vector<Uint8>(first, first + screen->pitch * screen->h);
}

// A picture between the moves (a countdown number, the level-complete or
// congratulations picture) is not drawn while a banner holds the game, and the lifted
// banner gives back exactly what it covered: no banner mixes with a picture or stays.
TEST_F(Input, PicturesWaitForTheBannerWhichLeavesNoTrace) {
  paused = GV_Load("pixmaps/text_paused.png");
  ASSERT_NE(paused, nullptr);
  {
    std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 90, 160));
  }
  const std::vector<Uint8> before = Screen_Pixels();
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_p));
  ASSERT_EQ(GV_Program.Get_Pause(), 1);
  EXPECT_NE(Screen_Pixels(), before) << "no banner shows";
  std::atomic<bool> drawn{false};
  EXPECT_FALSE(GV_Draw_If_No_Banner([&] { drawn = true; })) << "drawn while the banner held the game";
  // The main thread waits on the banner while the input thread answers the hold.
  std::thread answer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(drawn) << "drawn while the banner held the game";
    held.Hold({SDLK_r});
    GV_Handle_Input_Event(GV_Test_Wake_Event());
  });
  GV_Draw_Without_Banner([&] { drawn = true; });
  answer.join();
  EXPECT_TRUE(drawn);
  EXPECT_EQ(Screen_Pixels(), before) << "the banner stayed";
  GV_Free(paused);
}

TEST_F(Input, ScreenshotNumbersWrapAndAreStored) {
  GV_Test_Temp_Dir dir;
  std::filesystem::create_directory("snaps");
  dir.Write("data1", "998 Snap");
  GV_Program.Set_Snap(997);
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_F12));
  EXPECT_TRUE(std::filesystem::exists("snaps/snap998.bmp"));
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_F12));
  EXPECT_EQ(GV_Program.Get_Snap(), 0);
  EXPECT_TRUE(std::filesystem::exists("snaps/snap0.bmp"));
  EXPECT_EQ(dir.Read("data1"), "0 Snap");
  SDL_Surface* shot = SDL_LoadBMP("snaps/snap0.bmp");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 800);
  EXPECT_EQ(shot->h, 600);
  SDL_FreeSurface(shot);
}

TEST_F(Input, ScreenshotWithoutSnapsFolderStillCounts) {
  GV_Test_Temp_Dir dir;
  dir.Write("data1", "4 Snap");
  GV_Program.Set_Snap(4);
  GV_Handle_Input_Event(GV_Test_Key_Down(SDLK_F12));
  EXPECT_EQ(GV_Program.Get_Snap(), 5);
  EXPECT_EQ(dir.Read("data1"), "5 Snap");
}

// The real thread: it takes a key pushed as an event and stops on a wake-up and join.
TEST_F(Input, ThreadTakesKeysAndStopsOnWakeUp) {
  SDL_Thread* thread = GV_Input_Start();
  ASSERT_NE(thread, nullptr);
  held.Hold({SDLK_DOWN});
  SDL_Event nudge = GV_Test_Wake_Event();
  GV_Test_Hand_To_Input(nudge);
  for (int i = 0; i < 200 && !Control_Input[0]; i++) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(Current_Directions[0], Dir_Down);
  GV_Input_Stop(thread);
  EXPECT_EQ(thread, nullptr);
  EXPECT_FALSE(Game);
}

TEST_F(Input, ClosingTheWindowEndsTheGameAndAsksToQuit) {
  GV_Quit_Requested = false;
  GV_Handle_Input_Event(GV_Test_Quit_Event());
  EXPECT_FALSE(Game);
  EXPECT_TRUE(GV_Quit_Requested);
  GV_Quit_Requested = false;
}

TEST_F(Input, ThreadEndsAtOnceWhenNoGameRuns) {
  Game = false;
  EXPECT_EQ(GV_Control_Check(nullptr), 1);
}

}  // namespace

namespace {

SDL_Event Focus_Event(bool gain, Uint8 state) {
  SDL_Event focus;
  focus.type = SDL_ACTIVEEVENT;
  focus.active.gain = gain;
  focus.active.state = state;
  return focus;
}

}  // namespace

// The window losing the keyboard pauses as the pause key does, banner included; getting
// the keyboard back does not resume, only the resume key does. Losing only the mouse
// changes nothing.
TEST_F(Input, LosingTheKeyboardPausesUntilResumed) {
  paused = GV_Load("pixmaps/text_paused.png");
  ASSERT_NE(paused, nullptr);
  GV_Handle_Input_Event(Focus_Event(false, SDL_APPMOUSEFOCUS));
  EXPECT_EQ(GV_Program.Get_Pause(), 0);
  GV_Test_Fill_Screen(40, 90, 160);
  const std::vector<Uint8> before = Screen_Pixels();
  GV_Handle_Input_Event(Focus_Event(false, SDL_APPINPUTFOCUS | SDL_APPACTIVE));
  ASSERT_EQ(GV_Program.Get_Pause(), 1);
  EXPECT_NE(Screen_Pixels(), before) << "no banner shows";
  for (SDL_Event back : {Focus_Event(true, SDL_APPINPUTFOCUS), GV_Test_Key_Down(SDLK_p), GV_Test_Wake_Event()})
    GV_Handle_Input_Event(back);
  EXPECT_EQ(GV_Program.Get_Pause(), 1);
  held.Hold({SDLK_r});
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  EXPECT_EQ(GV_Program.Get_Pause(), 0);
  GV_Free(paused);
}

// Rebound keys steer under the same rules, and the keys they replaced do nothing.
TEST_F(Input, ReboundKeysSteerAndTheOldOnesDoNot) {
  const GV_Bindings born = GV_Keys;
  ASSERT_EQ(GV_Keys.Bind(Action_Player1_Down, SDLK_j), -1);
  ASSERT_EQ(GV_Keys.Bind(Action_Player2_Up, SDLK_i), -1);
  held.Hold({SDLK_DOWN, SDLK_w});
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  EXPECT_EQ(Current_Directions[0], Dir_Right);
  EXPECT_EQ(Current_Directions[1], Dir_Right);
  EXPECT_FALSE(Control_Input[0]);
  held.Hold({SDLK_j, SDLK_i});
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  EXPECT_EQ(Current_Directions[0], Dir_Down);
  EXPECT_EQ(Current_Directions[1], Dir_Up);
  // One turn per move: the gate is shut until the loop opens it.
  held.Release_All();
  held.Hold({SDLK_LEFT});
  GV_Handle_Input_Event(GV_Test_Wake_Event());
  EXPECT_EQ(Current_Directions[0], Dir_Down);
  GV_Keys = born;
}
