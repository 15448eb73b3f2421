#ifndef GV_SESSION_SHOW_H
#define GV_SESSION_SHOW_H

#include <cstddef>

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

// Where showing a step's events stopped, for a phase that shows them between its frames:
// every event shown; a banner holds the level-complete picture back (show on once it is
// gone); the snakes came back together and their rows show, the countdown being the
// caller's to run before it shows on.
const int Events_All_Shown = 0;
const int Events_Held = 1;
const int Events_Countdown_Due = 2;

// Shows the events from entry `next` of the list on, as GV_Show_Events does, until one
// of those stops; `next` is then the first not shown yet. Never sleeps.
int GV_Show_Events_On(const GV_Model& model, const GV_Events& events, Map* map, std::size_t& next,
                      const GV_Model* level_end = nullptr);

#endif
