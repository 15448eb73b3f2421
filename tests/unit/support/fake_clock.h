#ifndef GV_TESTS_FAKE_CLOCK_H
#define GV_TESTS_FAKE_CLOCK_H

#include <SDL.h>

// A clock that only moves when the game waits: every wait returns at once and adds
// its length, so whole games run in milliseconds and timings are exact.
class GV_Fake_Clock {
 public:
  explicit GV_Fake_Clock(Uint32 start = 1000);
  ~GV_Fake_Clock();
  static Uint32 Now();
  static void Set(Uint32 now);
  // Called on every wait, after the time has advanced (tests use it to act "meanwhile").
  static void (*on_wait)();
};

#endif
