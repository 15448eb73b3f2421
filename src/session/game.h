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

// 1 while a game runs. Cleared by the quit prompt (input thread) and at game over
// (game loop); set again by GV_Game_Reset before the next game.
extern std::atomic<bool> Game;
// Set by the wait when the next move is due; cleared when the move begins. Main thread.
extern bool Move_Now;

#endif
