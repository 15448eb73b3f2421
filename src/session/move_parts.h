#ifndef GV_SESSION_MOVE_PARTS_H
#define GV_SESSION_MOVE_PARTS_H

#include <SDL.h>

#include <functional>

#include "model/events.h"

class GV_Model;
class Map;

// The pieces a move is played and shown with, for the play loop (session/loop.h) and the
// phases of a move (session/move_phases.h): a part played with the players' keys, the
// frame, the whole board, the push of what changed, the best score kept.

// What a tick did: played on, or won the game and waited on the congratulations
// picture until the player closed it (`input_thread` is then stopped).
const int Tick_Played = 0;
const int Tick_Won = 1;
// A network game's tick that played no move, only showed what its game said meanwhile.
const int Tick_Shown = 2;

// How long the level-complete picture shows before the next theme counts down.
const Uint32 Level_Banner_Ms = 3000;

// Plays a part of a move (or any step of the model) with the players' keys: the model
// takes the directions and gates the input thread keeps (the computer's turns taken
// first when asked), plays, and gives them back, all under the direction lock, so a turn
// taken meanwhile is neither lost nor half applied. The part's events are then shown
// and heard, and returned. Main thread.
GV_Events GV_Play_Keyed(GV_Model& model, Map* map, const std::function<void(GV_Model&, GV_Events&)>& part,
                        bool computer_turns_first = false);

// The same part played with the keys, its events (cleared first) left in `events` to be
// shown by the caller.
void GV_Play_Part(GV_Model& model, const std::function<void(GV_Model&, GV_Events&)>& part, GV_Events& events,
                  bool computer_turns_first = false);

// The whole board afresh: the map and the panel shown first, then the frame of play.
void GV_Show_Whole_Board(const GV_Model& model, Map* map);

// The frame of the move: the game drawn, the held banner over it, the push of what
// changed.
void GV_Show_Frame(const GV_Model& model, Map* map);

// Pushes every cell marked modified to the display in one call and clears the marks;
// returns how many cells were pushed.
int GV_Push_Changed_Cells(Map* map);

// Stores player 1's score when it beats the best score the menu last read.
void GV_Store_High_Score(int score);

#endif
