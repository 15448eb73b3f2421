#ifndef GV_SESSION_COUNTDOWN_H
#define GV_SESSION_COUNTDOWN_H

#include <SDL.h>

#include "session/phase.h"

// The countdown pictures of the current theme: "ready", and the numbers 1, 2, 3 in
// entries 0, 1, 2. Set by GV_Level_Reset on the main thread.
extern SDL_Surface* ready;
extern SDL_Surface* largenum[3];

// The level's countdown as a phase: ready, 3, 2, 1 in the level's theme, each a full
// second from when it shows, then a full redraw at the next frame. A pause or the quit
// prompt holds the next picture back (the banner covering the one that shows), and the
// countdown ends early once play ends (the game over, or its driver says so).
class GV_Countdown : public GV_Phase {
 public:
  void Begin(int level);
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return done; }

 private:
  Uint32 Show_Due_Picture();
  void Finish();
  int step = 0;          // the picture due: 0 "ready", then 3, 2, 1
  bool showing = false;  // the step's picture is on screen, since `shown_at`
  Uint32 shown_at = 0;
  bool done = true;
};

// The countdown run to its end: shown at a game's start, after a level change and when
// the snakes of a head-to-head game come back together.
void GV_Level_Reset(int level);

// A wait while play stands still (the level-complete picture's time) as a phase: over
// once its time is up, or earlier once play ends meanwhile (a closed window, a signal, a
// key that ends the demo), so the end comes at once.
class GV_Play_Hold : public GV_Phase {
 public:
  void Begin(Uint32 ms);
  Uint32 Frame(Uint32 now) override;
  bool Done() const override { return done; }

 private:
  Uint32 length = 0;
  Uint32 begun = 0;
  bool looked = false;  // a frame has answered: the next ones ask whether play goes on
  bool done = true;
};

// Reads the countdown pictures of every theme, before the first frame (a theme not read
// yet is read at its first countdown). Main thread.
void GV_Load_Countdowns();
// Frees the countdown pictures of every theme (they are loaded once and kept).
void GV_Unload_Countdowns();

#endif
