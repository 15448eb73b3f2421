/*
 * Turns SDL joystick events into one held direction per player, which input.cpp reads through Held
 * and treats like a held key. During play Take routes each event through Player_Of and overwrites
 * that player's direction; Menu_Key is separate and touches no state.
 */
#include "session/gamepad.h"

#include "session/game.h"

#include <cstdlib>

GV_Gamepads GV_Pads;

namespace {

// Key indexes of the directions: up, down, left, right, as the bindings order them.
const int Up = 0;
const int Down = 1;
const int Left = 2;
const int Right = 3;

// The D-pad's position as a direction; a diagonal or the middle points nowhere.
int Hat_Direction(Uint8 value) {
  switch (value) {
    case SDL_HAT_UP: return Up;
    case SDL_HAT_DOWN: return Down;
    case SDL_HAT_LEFT: return Left;
    case SDL_HAT_RIGHT: return Right;
    default: return -1;
  }
}

}  // namespace

void GV_Gamepads::Open() {
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) return;
  const int found = SDL_NumJoysticks();
  for (int pad = 0; pad < found && pad < 2; pad++) {
    // This is one past the highest index that opened, not a count: if pad 0 fails and pad 1 opens,
    // it is 2 and each pad steers the player of its own number.
    if (SDL_JoystickOpen(pad)) opened = pad + 1;
  }
  SDL_JoystickEventState(SDL_ENABLE);
}

int GV_Gamepads::Player_Of(int pad) const {
  if (pad < 0 || pad > 1) return -1;
  // A single pad in a game of two is the second player's: the first keeps the arrows.
  if (opened <= 1 && pad == 0) return GrimsyVypra.Get_Players() == 2 ? 1 : 0;
  return pad;
}

int GV_Gamepads::Stick_Direction(int pad) const {
  const int x = stick[pad][0], y = stick[pad][1];
  if (abs(x) < Dead_Zone && abs(y) < Dead_Zone) return -1;
  // A tie goes to the horizontal axis: x = -9000, y = 9000 gives Left. SDL's y grows downwards, so
  // a negative y is Up.
  if (abs(x) >= abs(y)) return x < 0 ? Left : Right;
  return y < 0 ? Up : Down;
}

bool GV_Gamepads::Take(const SDL_Event& pad_event) {
  switch (pad_event.type) {
    case SDL_JOYHATMOTION: {
      const int player = Player_Of(pad_event.jhat.which);
      // Hat and stick share this slot, so the latest event wins: centring the hat clears a
      // direction the stick set.
      if (player >= 0 && pad_event.jhat.hat == 0) held[player] = Hat_Direction(pad_event.jhat.value);
      return false;
    }
    case SDL_JOYAXISMOTION: {
      const int pad = pad_event.jaxis.which, player = Player_Of(pad);
      if (player < 0 || pad_event.jaxis.axis > 1) return false;
      // An event carries one axis only, so the other is remembered. The player check above also
      // keeps `pad` within the array.
      stick[pad][pad_event.jaxis.axis] = pad_event.jaxis.value;
      held[player] = Stick_Direction(pad);
      return false;
    }
    case SDL_JOYBUTTONDOWN:
      return Player_Of(pad_event.jbutton.which) >= 0 && pad_event.jbutton.button == Button_Start;
    default:
      return false;
  }
}

void GV_Gamepads::Release() {
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    held[p] = -1;
    stick[p][0] = stick[p][1] = 0;
  }
}

int GV_Gamepads::Menu_Key(const SDL_Event& pad_event) {
  if (pad_event.type == SDL_JOYHATMOTION && pad_event.jhat.hat == 0) {
    const SDLKey keys[4] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    const int direction = Hat_Direction(pad_event.jhat.value);
    // The hat's return to the middle gives 0, so it presses no key.
    return direction >= 0 ? keys[direction] : 0;
  }
  if (pad_event.type != SDL_JOYBUTTONDOWN) return 0;
  if (pad_event.jbutton.button == Button_A) return SDLK_RETURN;
  if (pad_event.jbutton.button == Button_B) return SDLK_ESCAPE;
  return 0;
}
