#ifndef GV_CORE_RESPAWN_H
#define GV_CORE_RESPAWN_H

class GV_Snake;
class Map;

// Counts the death of `dead` (player `index`): takes a life, shows the lives, and
// brings snakes back by the mode's respawn rule. Against the computer (not instant),
// player 1's death ends the round for both: the computer's snake leaves `map` too,
// without losing a life for it, and both come back after the countdown.
void GV_Snake_Die(GV_Snake* dead, GV_Snake* one, GV_Snake* two, int index, Map* map);

// A snake of player `player` that died but is still shrinking has its death counted
// now (a level change or the end of a round): it loses its life once, its remains go,
// and it stands as a counted death, so the shrinking never takes the life again. It
// draws nothing, and takes the direction lock: not with the screen lock held.
void GV_Count_Unfinished_Death(GV_Snake* snake, int player);

// Puts a playing snake back at its start cell, alive, heading right and blinking. Takes
// the direction lock, so it must not be called with the screen lock held.
void GV_Respawn(GV_Snake* snake, int player);

#endif
