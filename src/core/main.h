#ifndef GV_CORE_MAIN_H
#define GV_CORE_MAIN_H

// The program entry: opens SDL and the display, plays games until the player quits.
int GV_Entry();
// One game: load phase, menu, then play until the game ends.
void Play_Game();
// The start of every game up to the menu: audio, sounds, menu music, random seed,
// screenshot counter, input handshake and every image of the game.
void GV_Load_Phase();
// Frees the sounds, shuts SDL down and ends the process.
[[noreturn]] void GV_Quit();
// One wait of the restart loop after a game: takes a pending event if there is one,
// then waits for the next, and tells what they asked for: nothing, a new game (Return or
// keypad Enter) or the program's end (window closed), which wins over a new game.
const int Restart_Nothing = 0;
const int Restart_New_Game = 1;
const int Restart_Quit = 2;
int GV_Restart_Wait();
// Puts the settings back to a fresh game's before the next Play_Game.
void GV_Game_Reset();

#endif
