#ifndef GV_SESSION_GAME_H
#define GV_SESSION_GAME_H

#include <atomic>

#include "model/model.h"

// The game the program plays, shows and hears: one model value (model/model.h). Its men
// and blocks draw their first places from rand() during static initialisation, before
// the generator is seeded. Main thread only, but for the settings fields that the input
// thread also uses (atomics).
extern GV_Model GV_Program_Model;

// The names the whole program knows the parts of that game by.
extern GV_Game& GrimsyVypra;        // the settings record
extern GV_Man (&HottMen)[5];        // the men
extern GV_Obstacles (&Ob)[22];      // the blocks
extern int (&Last_Directions)[GV_Model::Max_Players];  // each snake's direction in the previous frame

// The program's own state beside the game it plays: what a game's outcome does not
// depend on, so two equal games are equal whether or not one is paused or heard. The
// input thread shares all of it (atomics).
class GV_Program_State {
 public:
  // The music: Music_Menu, a level's track (1 to 3) or Music_Off (model/game.h).
  void Set_Music(int value) { music = value; }
  int Get_Music() const { return music; }
  // 1 when the next frame repaints the whole field (a banner or a countdown drew over
  // it).
  void Set_Update(int value) { update = value; }
  int Get_Update() const { return update; }
  // The number of the last screenshot taken.
  void Set_Snap(int value) { snap = value; }
  int Get_Snap() const { return snap; }
  // 1 while a pause or the quit prompt holds play.
  void Set_Pause(int value) { pause = value; }
  int Get_Pause() const { return pause; }
  // The menu's row.
  void Set_Menu_Location(int value) { menu_location = value; }
  int Get_Menu_Location() const { return menu_location; }

 private:
  std::atomic<int> music{Music_Menu};
  std::atomic<int> update{0};
  std::atomic<int> snap{0};
  std::atomic<int> pause{0};
  std::atomic<int> menu_location{0};
};

// The program's state; the names of its fields are those the settings record had.
extern GV_Program_State GV_Program;

// 1 while a game runs. Cleared by the quit prompt (input thread) and at game over
// (game loop); set again by GV_Game_Reset before the next game.
extern std::atomic<bool> Game;
// Set by the wait when the next move is due; cleared when the move begins. Main thread.
extern bool Move_Now;

#endif
