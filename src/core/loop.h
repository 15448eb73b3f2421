#ifndef GV_CORE_LOOP_H
#define GV_CORE_LOOP_H

#include <SDL.h>

class GV_Snake;
class Map;

// Sets up the playfield and runs ticks until the game ends, then shows the game-over
// picture and stops the input thread. Does not return when the game is won.
void GV_Play(GV_Snake* snakes, Map* map, SDL_Thread*& input_thread);

// The set-up of play: map, obstacles, score panel, snakes, first countdown.
void GV_Setup_Play(GV_Snake* snakes, Map* map);

// Waits until the next move is due: `period - carry_over` after `tick_start`, in
// 10 ms steps, never while paused. Sets Move_Now.
void GV_Wait_For_Move(Uint32 tick_start, Uint32 carry_over);

// One tick of play after its wait: directions, erase, move, rules, men, dying snakes,
// blinking, frame, push of the changed cells, won game and game over.
// `input_thread` is stopped if the game is won.
void GV_Tick(GV_Snake* snakes, Map* map, SDL_Thread*& input_thread);

// Pushes every cell marked modified to the display in one call and clears the marks;
// returns how many cells were pushed.
int GV_Push_Changed_Cells(Map* map);

// The cells of the last push, in the order they were listed (tests and benchmarks).
int GV_Last_Pushed_Cells(const SDL_Rect** cells);

// Shows the game-over picture after storing a better score of player 1.
void GV_End_Game(GV_Snake* snakes);

// Stores player 1's score when it beats the best score the menu last read.
void GV_Store_High_Score(GV_Snake* one);

#endif
