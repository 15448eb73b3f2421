#ifndef GV_APP_DEMO_H
#define GV_APP_DEMO_H

#include <SDL.h>

#include <memory>

// The demo: when nobody has touched the menu for a while, two computer snakes play a
// head-to-head game at the menu's difficulty, with the menu's music, a "DEMO" mark on
// the score panel. Any key or click ends it (F12 takes a screenshot and lets it play
// on), and the menu comes back as it was: the demo stores no score and changes no file.
// Main thread only, from the menu.

// How a demo ended: a key or a click, the game's own end, or a closed window.
const int Demo_Ended = 0;
const int Demo_Quit = 1;

// Milliseconds without a key before the demo plays (the settings' demo_idle), or
// GV_Wait_Forever (core/clock.h) when it never plays.
Uint32 GV_Demo_Idle_Ms();
// A demo game as frames that never sleep (the page's frame callback runs them): Begin
// sets it up on a game of its own that starts from the menu's, Frame plays what is due
// (the window's events first, which may end it) and says when it is next due, and End,
// once Done, gives the menu back as it was: Demo_Ended or Demo_Quit. The caller draws
// the menu again afterwards.
class GV_Demo {
 public:
  GV_Demo();
  ~GV_Demo();
  GV_Demo(const GV_Demo&) = delete;
  GV_Demo& operator=(const GV_Demo&) = delete;
  void Begin();
  Uint32 Frame(Uint32 now);
  bool Done() const;
  int End();
  // True from Begin to End.
  bool Playing_Now() const { return playing != nullptr; }

 private:
  struct Playing;
  std::unique_ptr<Playing> playing;
};

// Plays a demo game to its end, asleep between its frames (the desktop's menu).
int GV_Demo_Play();

class GV_Model;
// The demo's game while a demo plays (what it shows), else null.
const GV_Model* GV_Demo_Game();

#endif
