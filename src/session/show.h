#ifndef GV_SESSION_SHOW_H
#define GV_SESSION_SHOW_H

class GV_Events;
class GV_Model;
class Map;

// The moves of the model as the player sees and hears them. Main thread.

// Before a move: paints the background back over what the move will move (the playing
// snakes, the men, last move's bubbles) and marks those cells.
void GV_Erase_Moving(const GV_Model& model, Map* map);

// Shows and plays what a step did, in its order: sounds, bubbles, the lives of a counted
// death, a snake leaving the board, a snake back at its start, the countdown, the
// level-complete picture. The frame of the move is drawn after.
// The level-complete picture shows `level_end` when given (a game that has already
// changed its level, see net/rollback.h), else `model`.
void GV_Show_Events(const GV_Model& model, const GV_Events& events, Map* map, const GV_Model* level_end = nullptr);

#endif
