#ifndef GV_SESSION_BINDINGS_H
#define GV_SESSION_BINDINGS_H

#include <SDL.h>

#include <string>

// What a key can be bound to in play: each player's four directions, in the order the
// keys are tried (when two are held the earlier wins), then the command keys.
enum GV_Action {
  Action_Player1_Up,
  Action_Player1_Down,
  Action_Player1_Left,
  Action_Player1_Right,
  Action_Player2_Up,
  Action_Player2_Down,
  Action_Player2_Left,
  Action_Player2_Right,
  Action_Pause,
  Action_Resume,
  Action_Quit,
  Action_Music,
  Action_Screenshot,
  Action_Count
};

// The key of each action in play. A key serves one action at most, so a rebound key
// can never steer both snakes or pause while it steers.
class GV_Bindings {
 public:
  GV_Bindings();  // the keys the game was born with

  int Key(int action) const { return keys[action]; }
  // The direction key `k` (0 up, 1 down, 2 left, 3 right) of player 0 or 1.
  int Direction_Key(int player, int k) const { return keys[player * 4 + k]; }
  // Gives `action` the key `sym` and returns -1, or leaves the bindings as they were and
  // returns the other action that holds the key (or `action` itself for a key no action
  // may have, see Kept_For).
  int Bind(int action, int sym);
  // What a key no action may have is kept for (the window switch, the quit prompt's
  // answers), or null for a key that may be bound.
  static const char* Kept_For(int sym);
  // Leaves an action without a key until Bind or Restore_Unset gives it one, so that a
  // file may hand keys around (swap two players' keys) in any order of its lines.
  void Release(int action) { keys[action] = -1; }
  // Gives every action left without a key its default key. An action bound meanwhile
  // to that default gives it back and takes its own default: the action that lost its
  // key this way is returned (-1 for none) so it can be reported, one at a time.
  int Restore_Unset();

  static int Default_Key(int action);
  // The settings file's name of an action ("player2.up", "key.pause"); -1 for none.
  static const char* Action_Name(int action);
  static int Action_By_Name(const std::string& name);
  // SDL's name of a key ("up", "w", "left shift"); the key of a name, or -1 for none.
  static std::string Key_Name(int sym);
  static int Key_By_Name(const std::string& name);

 private:
  int keys[Action_Count];
};

// True for the press of F11 or of Alt+Return (either Return): the switch between a
// window and the whole screen, which works at any moment and is never rebound.
bool GV_Is_Switch_Key(const SDL_Event& key_event);

// The keys of play: set at start from the settings file (main thread, before the input
// thread exists), then read by the input thread.
extern GV_Bindings GV_Keys;

#endif
