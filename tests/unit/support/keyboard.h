#ifndef GV_TESTS_KEYBOARD_H
#define GV_TESTS_KEYBOARD_H

#include <SDL.h>

#include <cstdint>
#include <vector>

// A player at random keys, with a generator of its own (xorshift on `state`), so the
// game's own draws stay the game's: one time in five a turn in a random direction, -1
// for none.
int GV_Test_Random_Turn(uint32_t& state);

// The press of `sym`, as the event queue hands it over.
SDL_Event GV_Test_Key_Down(int sym);
// An event that presses no key: a pass of the input thread or the menu acts on the
// held keys alone.
SDL_Event GV_Test_Wake_Event();
// The request to close the window.
SDL_Event GV_Test_Quit_Event();

// Puts `input_event` in SDL's queue, as the display would, and collects it as the main
// thread does: while the input thread's hand-over is open, the input thread (or a hold
// it runs) then takes it.
void GV_Test_Hand_To_Input(SDL_Event input_event);

// The key state the game reads: pushing a key event does not change SDL's own, so
// `keys` points at this object's state for its lifetime, nothing held at first. The
// state changes under the screen lock, as it does when the main thread collects events,
// so an input thread never reads it half-written.
class GV_Test_Held_Keys {
 public:
  GV_Test_Held_Keys();
  ~GV_Test_Held_Keys();
  GV_Test_Held_Keys(const GV_Test_Held_Keys&) = delete;
  GV_Test_Held_Keys& operator=(const GV_Test_Held_Keys&) = delete;

  // Holds these keys as well as those already held.
  void Hold(const std::vector<int>& syms);
  void Release_All();

 private:
  Uint8 state[SDLK_LAST];
};

#endif
