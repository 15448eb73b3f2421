#ifndef GV_CORE_LOOP_H
#define GV_CORE_LOOP_H

#include <SDL.h>

#include <functional>

#include "core/keys_tap.h"

class GV_Events;
class GV_Model;
class Map;

// How play ended: the game-over picture shows, or the won game's congratulations were
// closed (the program is to end).
const int Play_Over = 0;
const int Play_Won = 1;
// A network game broke off (the other computer was lost, or the two disagreed): no
// game-over picture, straight back to the menu.
const int Play_Broken = 2;

// Network play takes over the wait before each move, which then also waits for the
// other computer's keys (false: play breaks off), and hears of every tick played. Null
// in a local game. Set by the network game before play, main thread only.
extern bool (*GV_Move_Wait_Hook)(Uint32 tick_start, Uint32 carry_over);
extern void (*GV_Tick_Played_Hook)(const GV_Model& model);
// False while this computer is the joiner of a network game: only the host keeps a best
// score. Written by the network game, read at the end of a game; main thread only.
extern bool GV_Stores_Best_Score;

// Sets up the playfield and runs ticks until the game ends, then shows the game-over
// picture and stops the input thread; or, when the game is won, returns once the player
// closed the congratulations picture (the input thread stopped too).
int GV_Play(GV_Model& model, Map* map, SDL_Thread*& input_thread);

// Plays a part of a move (or any step of the model) with the players' keys: the model
// takes the directions and gates the input thread keeps (the computer's turns taken
// first when asked), plays, and gives them back, all under the direction lock, so a turn
// taken meanwhile is neither lost nor half applied. The part's events are then shown
// and heard. Main thread.
void GV_Play_Keyed(GV_Model& model, Map* map, const std::function<void(GV_Model&, GV_Events&)>& part,
                   bool computer_turns_first = false);

// The set-up of play: the model's game set up, the map, score panel and snakes shown,
// the first countdown, then the gates open.
void GV_Setup_Play(GV_Model& model, Map* map);

// Waits until the next move is due: `period - carry_over` after `tick_start`, never
// while paused; asleep meanwhile unless events arrive. Sets Move_Now.
void GV_Wait_For_Move(Uint32 tick_start, Uint32 carry_over);

// Milliseconds until that move is due, held back `hold_back` more: 0 once it is due,
// GV_Wait_Forever (core/clock.h) while the game is paused.
Uint32 GV_Move_Due_In(Uint32 tick_start, Uint32 carry_over, Uint32 hold_back = 0);

// What a tick did: played on, or won the game and waited on the congratulations
// picture until the player closed it (`input_thread` is then stopped).
const int Tick_Played = 0;
const int Tick_Won = 1;

// One tick of play after its wait: the computer's keys, the move played on the model
// (in its parts, the level change between them), its events shown and heard, the frame
// and the push of the changed cells, the won game and the game over.
int GV_Tick(GV_Model& model, Map* map, SDL_Thread*& input_thread);

// Pushes every cell marked modified to the display in one call and clears the marks;
// returns how many cells were pushed.
int GV_Push_Changed_Cells(Map* map);

// Shows the game-over picture over the whole board as the game ended, after storing a
// better score of player 1; only the score when the program was asked to end.
void GV_End_Game(const GV_Model& model, Map* map);

// Stores player 1's score when it beats the best score the menu last read.
void GV_Store_High_Score(int score);

#endif
