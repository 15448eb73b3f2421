#ifndef GV_APP_MAIN_H
#define GV_APP_MAIN_H

#include "app/menu.h"
#include "gfx/map.h"
#include "model/snake.h"

#include <memory>

// What one game plays on: the program model's two snakes, and the map of its playfield.
struct GV_Round {
  GV_Snake* snakes = nullptr;
  std::unique_ptr<Map> map;
};

// How a game ended: the wait for the next one follows, or the program is to end.
const int Game_Over = 0;
const int Game_Exit = 1;
// A network game broke off: the next game starts at once, at the menu.
const int Game_Again = 2;

// What one run of the program does, as main() read its command line.
struct GV_Run {
  // What comes between the load phase and play: the main menu (Menu_Start or Menu_Exit,
  // app/menu.h), or in network play the meeting with the other computer.
  int (*choose_game)() = GV_Menu;
  // What the program does instead of playing once its window is open (watching a
  // replay, app/watch.h), then it ends; null to play.
  void (*instead_of_play)() = nullptr;
};

// The program entry: opens SDL and the display, plays games until the player quits.
int GV_Entry(const GV_Run& run = GV_Run());
// One game in its steps: the load phase, a new round, the menu, then play until the game
// ends. Tools that play a game their own way (the storm watcher, the load benchmark, the
// tests) call the steps they need.
int Play_Game(int (*choose_game)() = GV_Menu);
// The start of every game up to the menu: audio (opened once per run), sounds, menu
// music, random seed, screenshot counter, input handshake and every image of the game.
void GV_Load_Phase();
// The two snakes and the map of a new game, at the current level.
void GV_New_Round(GV_Round& round);
// Play after the menu: the level's music, the input thread, play until the game ends.
// Returns Play_Over or Play_Won (core/loop.h).
int GV_Play_Round(GV_Round& round);
// Frees every picture kept for the run and the game's pictures (program end).
void GV_Unload_Run_Assets();
// Frees the sounds, shuts SDL down and ends the process.
[[noreturn]] void GV_Quit();
// One wait of the restart loop after a game: takes a pending event if there is one,
// then waits for the next, and tells what they asked for: nothing, a new game (Return or
// keypad Enter) or the program's end (window closed), which wins over a new game.
const int Restart_Nothing = 0;
const int Restart_New_Game = 1;
const int Restart_Quit = 2;
int GV_Restart_Wait();
// What one event after a game asks for: Return or keypad Enter pressed (even if
// already released again when the event is handled), or the program's end; the
// switch key switches the screen and asks for nothing.
int GV_Restart_Answer(const SDL_Event& after_game);
// Puts the settings back to a fresh game's before the next Play_Game.
void GV_Game_Reset();

#endif
