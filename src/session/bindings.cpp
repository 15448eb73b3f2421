#include "session/bindings.h"

#include <SDL.h>
#include <strings.h>

GV_Bindings GV_Keys;

namespace {

const char* const Action_Names[Action_Count] = {
    "player1.up", "player1.down", "player1.left", "player1.right",
    "player2.up", "player2.down", "player2.left", "player2.right",
    "key.pause",  "key.resume",   "key.quit",     "key.music",     "key.screenshot",
};

const int Default_Keys[Action_Count] = {
    SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_w, SDLK_s, SDLK_a,
    SDLK_d,  SDLK_p,    SDLK_r,    SDLK_ESCAPE, SDLK_m, SDLK_F12,
};

// Keys no action may have: F11 switches between window and full screen at any moment,
// and Y and N answer the quit prompt, whose answer must never also steer or pause.
bool Reserved(int sym) { return GV_Bindings::Kept_For(sym) != nullptr; }

}  // namespace

GV_Bindings::GV_Bindings() {
  for (int a = 0; a < Action_Count; a++) keys[a] = Default_Keys[a];
}

int GV_Bindings::Bind(int action, int sym) {
  if (Reserved(sym)) return action;
  for (int a = 0; a < Action_Count; a++) {
    if (a != action && keys[a] == sym) return a;
  }
  keys[action] = sym;
  return -1;
}

int GV_Bindings::Restore_Unset() {
  for (int a = 0; a < Action_Count; a++) {
    if (keys[a] >= 0) continue;
    int holder = -1;
    for (int b = 0; b < Action_Count; b++) {
      if (keys[b] == Default_Keys[a]) holder = b;
    }
    keys[a] = Default_Keys[a];
    // The defaults are all different, so the holder had a key of the file's; it goes
    // back to its own default, which ends after each action has moved once at most.
    if (holder >= 0) {
      keys[holder] = -1;
      return holder;
    }
  }
  return -1;
}

bool GV_Is_Switch_Key(const SDL_Event& key_event) {
  if (key_event.type != SDL_KEYDOWN) return false;
  const SDL_keysym& key = key_event.key.keysym;
  if (key.sym == SDLK_F11) return true;
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
}

const char* GV_Bindings::Kept_For(int sym) {
  if (sym == SDLK_F11) return "switching between window and full screen";
  if (sym == SDLK_y || sym == SDLK_n) return "answering the quit prompt";
  return nullptr;
}

int GV_Bindings::Default_Key(int action) { return Default_Keys[action]; }

const char* GV_Bindings::Action_Name(int action) {
  return action >= 0 && action < Action_Count ? Action_Names[action] : "";
}

int GV_Bindings::Action_By_Name(const std::string& name) {
  for (int a = 0; a < Action_Count; a++) {
    if (name == Action_Names[a]) return a;
  }
  return -1;
}

std::string GV_Bindings::Key_Name(int sym) { return SDL_GetKeyName(static_cast<SDLKey>(sym)); }

int GV_Bindings::Key_By_Name(const std::string& name) {
  if (name.empty()) return -1;
  // SDL names keys it has no name for "unknown key"; that is no key of a keyboard.
  for (int sym = SDLK_FIRST + 1; sym < SDLK_LAST; sym++) {
    const char* known = SDL_GetKeyName(static_cast<SDLKey>(sym));
    if (known && strcasecmp(known, "unknown key") != 0 && strcasecmp(known, name.c_str()) == 0) return sym;
  }
  return -1;
}
