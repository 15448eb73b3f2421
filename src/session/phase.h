#ifndef GV_SESSION_PHASE_H
#define GV_SESSION_PHASE_H

#include <SDL.h>

// A stretch of play that shows pictures over time (a countdown, a level change, a whole
// move with them) without ever sleeping itself: whoever runs it asks it what is due, and
// sleeps between its frames for as long as it says. Main thread.
class GV_Phase {
 public:
  virtual ~GV_Phase() = default;
  // Plays what is due at `now`; returns the milliseconds until something is next due
  // (GV_Wait_Forever, session/clock.h, when only an input can move it on).
  virtual Uint32 Frame(Uint32 now) = 0;
  // True once the phase has played its last frame.
  virtual bool Done() const = 0;
};

// Milliseconds from `from` to `now`, 0 when `now` is earlier: a frame's time is read as
// it begins, and a phase it begins on the way counts from a later reading.
inline Uint32 GV_Phase_Since(Uint32 now, Uint32 from) {
  return static_cast<Sint32>(now - from) > 0 ? now - from : 0;
}

// Runs a phase to its end, asleep between its frames (for those who wait on it whole:
// network play, the page's moves, the tests).
void GV_Run_Phase(GV_Phase& phase);

#endif
