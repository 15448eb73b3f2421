/*
 * Builds key, wake and quit events and stands in for the held keys. Events travel through SDL's
 * queue, while held keys are read through the shared pointer, so a test may need both.
 */
#include "support/keyboard.h"

#include "gfx/bitmap.h"
#include "platform/events.h"
#include "session/input.h"

#include <cstring>
#include <mutex>

SDL_Event GV_Test_Key_Down(int sym) {
  SDL_Event press = {};
  press.type = SDL_KEYDOWN;
  press.key.state = SDL_PRESSED;
  press.key.keysym.sym = static_cast<SDLKey>(sym);
  return press;
}

void GV_Test_Hand_To_Input(SDL_Event input_event) {
  SDL_PushEvent(&input_event);
  GV_Input_Events.Hand_Over();
}

SDL_Event GV_Test_Wake_Event() {
  SDL_Event wake = {};
  wake.type = SDL_USEREVENT;
  return wake;
}

SDL_Event GV_Test_Quit_Event() {
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  return quit;
}

GV_Test_Held_Keys::GV_Test_Held_Keys() {
  std::memset(state, 0, sizeof state);
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  keys = state;
}

GV_Test_Held_Keys::~GV_Test_Held_Keys() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  // The array dies with this object, so the pointer must not outlive it.
  keys = nullptr;
}

void GV_Test_Held_Keys::Hold(const std::vector<int>& syms) {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  for (int sym : syms) state[sym] = 1;
}

void GV_Test_Held_Keys::Release_All() {
  std::lock_guard<std::recursive_mutex> lock(GV_Screen_Lock);
  std::memset(state, 0, sizeof state);
}

int GV_Test_Random_Turn(uint32_t& state) {
  // The state must not start at zero, which these shifts never leave. From 1 they give 8193, 8193
  // and 270369; that is 4 modulo 5, so no turn.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state % 5 == 0 ? static_cast<int>((state >> 8) % 4) : -1;
}
