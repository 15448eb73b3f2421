#ifndef GV_CORE_RESPAWN_H
#define GV_CORE_RESPAWN_H

class GV_Snake;
class Map;

// Counts the death of `dead` (player `index`): takes a life, shows the lives, and
// brings snakes back by the mode's respawn rule. `map` is not used.
void GV_Snake_Die(GV_Snake* dead, GV_Snake* one, GV_Snake* two, int index, Map* map);

// Puts a playing snake back at its start cell, alive, heading right and blinking. Takes
// the direction lock, so it must not be called with the screen lock held.
void GV_Respawn(GV_Snake* snake, int player);

#endif
