#ifndef GV_CORE_TURNS_H
#define GV_CORE_TURNS_H

// What the game loop keeps between its moves; main thread only.

// Direction each snake had in the previous frame: the frame picks the neck's corner
// sprite from it, and the men step by player 1's (or player 2's) last move.
extern int Last_Directions[2];
// Set by the wait when the next move is due; cleared when the move begins.
extern bool Move_Now;

#endif
