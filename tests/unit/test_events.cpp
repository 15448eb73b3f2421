// How the main thread hands events to the input thread, and how its sleep is woken:
// nothing lost, nothing taken twice, nothing out of order, no wake-up missed.
#include "platform/events.h"
#include "platform/screen.h"
#include "platform/wake.h"
#include "session/clock.h"
#include "support/sdl_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

SDL_Event Numbered(int number) {
  SDL_Event numbered = {};
  numbered.type = SDL_USEREVENT;
  numbered.user.code = number;
  return numbered;
}

void Drop_Queued_Events() {
  SDL_Event stale;
  while (SDL_PollEvent(&stale) == 1) {
  }
}

using Clock = std::chrono::steady_clock;

// Milliseconds `call` took.
template <typename Call>
long Ms_Taken(Call call) {
  const Clock::time_point start = Clock::now();
  call();
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class Events : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GV_Test_Open_Screen(); }
  void SetUp() override { Drop_Queued_Events(); }
};

// A storm: one thread queues events as fast as SDL takes them, the main thread hands
// them over while they come, the input thread takes them. Every event arrives once,
// in the order it was queued.
TEST_F(Events, AStormArrivesWholeAndInOrder) {
  const int storm = 20000;
  GV_Event_Handover handover;
  handover.Open();
  std::vector<int> taken;  // read once the input side has ended
  std::atomic<int> taken_count{0};
  std::thread input([&] {
    SDL_Event next;
    while (taken_count < storm && handover.Take(&next)) {
      taken.push_back(next.user.code);
      taken_count++;
    }
  });
  std::atomic<bool> queued_all{false};
  std::thread keyboard([&] {
    for (int n = 0; n < storm; n++) {
      SDL_Event event = Numbered(n);
      // SDL's queue is short; a full one refuses, and the event is offered again.
      while (SDL_PushEvent(&event) != 0) std::this_thread::yield();
    }
    queued_all = true;
  });
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (!queued_all && Clock::now() < deadline) handover.Hand_Over();
  keyboard.join();
  // Closing stops the input side at once, as it stops the input thread: first let it
  // take what is still on its way.
  while (taken_count < storm && Clock::now() < deadline) handover.Hand_Over();
  handover.Close();
  input.join();
  ASSERT_EQ(static_cast<int>(taken.size()), storm);
  for (int n = 0; n < storm; n++) ASSERT_EQ(taken[n], n) << "event " << n;
}

// Stopping the input thread wakes its wait, and what it did not take goes back to the
// front of SDL's queue for the wait that comes next (a Return pressed as play ended
// starts the next game).
TEST_F(Events, ClosingWakesTheTakerAndGivesBackWhatWasNotTaken) {
  GV_Event_Handover handover;
  handover.Open();
  std::atomic<bool> taken{true};
  std::thread input([&] {
    SDL_Event next;
    taken = handover.Take(&next);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  handover.Close();
  input.join();
  EXPECT_FALSE(taken) << "a closed hand-over still gave an event";

  handover.Open();
  for (int n : {1, 2}) {
    SDL_Event event = Numbered(n);
    SDL_PushEvent(&event);
  }
  handover.Hand_Over();
  SDL_Event later = Numbered(3);
  SDL_PushEvent(&later);
  handover.Close();
  SDL_Event next;
  EXPECT_FALSE(handover.Take(&next));
  std::vector<int> given_back;
  while (SDL_PollEvent(&next) == 1) given_back.push_back(next.user.code);
  EXPECT_EQ(given_back, (std::vector<int>{1, 2, 3}));
}

// Nothing is handed over while no input thread runs: the menu and the wait for the
// next game read SDL's queue themselves.
TEST_F(Events, AClosedHandOverLeavesTheEventsToTheMainThread) {
  GV_Event_Handover handover;
  SDL_Event event = Numbered(7);
  SDL_PushEvent(&event);
  handover.Hand_Over();
  SDL_Event next;
  ASSERT_EQ(SDL_PollEvent(&next), 1);
  EXPECT_EQ(next.user.code, 7);
}

// The main thread's sleep ends on a wake-up from another thread, or on one that came
// just before it began; a quit signal wakes it too and becomes SDL's quit request.
TEST_F(Events, WakeUpsEndTheSleepWhenEverTheyCome) {
  GV_Wake_Setup(false);
  EXPECT_FALSE(GV_Wake_Can_Sleep()) << "the dummy display has no connection to sleep on";
  EXPECT_GE(Ms_Taken([] { GV_Wake_Sleep(30); }), 30) << "the time given is slept";

  std::thread other([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    GV_Wake_Main();
  });
  EXPECT_LT(Ms_Taken([] { GV_Wake_Sleep(20000); }), 10000) << "the wake-up was missed";
  other.join();

  GV_Wake_Main();
  EXPECT_LT(Ms_Taken([] { GV_Wake_Sleep(20000); }), 10000) << "a wake-up before the sleep was missed";

  GV_Wake_On_Quit_Signals();
  Drop_Queued_Events();
  std::thread terminal([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    kill(getpid(), SIGHUP);
  });
  EXPECT_LT(Ms_Taken([] { GV_Wake_Sleep(20000); }), 10000) << "the hang-up did not wake the sleep";
  terminal.join();
  SDL_Event next;
  bool quit = false;
  while (SDL_PollEvent(&next) == 1) quit = quit || next.type == SDL_QUIT;
  EXPECT_TRUE(quit) << "the hang-up did not ask to quit";
}

// A window uncovered or restored gets the whole picture again at the main thread's next
// collection of events, whatever shows: the display's expose goes through the game's
// filter as SDL collects it, and no other event asks for a push.
std::vector<bool> Whole_Pushes;  // one entry a push: was it of the whole screen
void Record_Push(SDL_Surface*, int count, SDL_Rect* rects) {
  Whole_Pushes.push_back(count == 1 && rects->w == 0 && rects->h == 0);
}

TEST_F(Events, AnExposeBringsTheWholePictureBack) {
  GV_Screen_Redraw_On_Expose();
  SDL_EventFilter filter = SDL_GetEventFilter();
  ASSERT_NE(filter, nullptr);
  GV_Screen_Set_Pusher(Record_Push);
  Whole_Pushes.clear();
  SDL_Event expose = {};
  expose.type = SDL_VIDEOEXPOSE;
  const SDL_Event others[] = {Numbered(1), {}};
  for (const SDL_Event& other : others) EXPECT_EQ(filter(&other), 1) << "an event of the game's was dropped";
  GV_Sleep(1);
  EXPECT_TRUE(Whole_Pushes.empty()) << "a push without an expose";
  EXPECT_EQ(filter(&expose), 0) << "nothing else needs the expose";
  GV_Sleep(1);
  EXPECT_EQ(Whole_Pushes, std::vector<bool>{true});
  GV_Screen_Set_Pusher(nullptr);
  SDL_SetEventFilter(nullptr);
}

}  // namespace
