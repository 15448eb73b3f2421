#ifndef GV_SESSION_GAMEPAD_H
#define GV_SESSION_GAMEPAD_H

#include <SDL.h>

#include <atomic>

#include "model/model.h"

// Gamepads beside the keyboard. The first pad steers player 1 and the second player 2;
// with one pad and two players the pad steers player 2 and player 1 keeps the keyboard.
// The D-pad (hat) and the left stick steer, the stick with a dead zone and its larger
// axis winning; Start pauses and resumes. In the menu the D-pad moves, A (button 0) is
// Return and B (button 1) Escape. A pad that sends nothing (pulled out, or one without
// a hat) simply steers nothing.
class GV_Gamepads {
 public:
  // Stick travel (of 32767) that still counts as the middle.
  static const int Dead_Zone = 8000;
  // Buttons as a common pad numbers them.
  static const int Button_A = 0;
  static const int Button_B = 1;
  static const int Button_Start = 7;

  // Main thread, at start: opens the first two pads, if any.
  void Open();
  // True when a pad was opened.
  bool Any_Open() const { return opened > 0; }
  // The player a pad's events steer, or -1 for none.
  int Player_Of(int pad) const;
  // Input thread: takes a pad's event; the direction each player's pad holds is then
  // in Held(player). True if the event is the Start button's press.
  bool Take(const SDL_Event& pad_event);
  // The held direction of a player's pad as a key index (0 up, 1 down, 2 left, 3 right),
  // or -1 while the pad points nowhere.
  int Held(int player) const { return held[player]; }
  // Forgets what the pads held (a new game starts with the pads in the middle).
  void Release();
  // The menu's key for a pad event (the D-pad's direction, A, B), or 0 for none.
  static int Menu_Key(const SDL_Event& pad_event);

 private:
  int Stick_Direction(int pad) const;

  // The left stick's axes as SDL numbers them: x, y.
  static const int Stick_Axes = 2;

  int opened = 0;
  // Last stick position of each pad (one pad a player): x, y. Input thread.
  int stick[GV_Model::Max_Players][Stick_Axes] = {};
  // Held direction per player: written by the input thread, read by it and the tests.
  std::atomic<int> held[GV_Model::Max_Players] = {{-1}, {-1}};
};

// The pads of the run: opened by the main thread at start, then read by the input thread
// (during play) and the menu (main thread, while no input thread runs).
extern GV_Gamepads GV_Pads;

#endif
