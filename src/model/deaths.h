#ifndef GV_MODEL_DEATHS_H
#define GV_MODEL_DEATHS_H

class GV_Events;
class GV_Model;

// How a death is counted and how snakes come back.

// Counts the death of player `index`'s snake: takes a life, shows the lives, and brings
// snakes back by the mode's respawn rule. Against the computer (not instant), player 1's
// death ends the round for both: the computer's snake leaves the board too, without
// losing a life for it, and both come back after the countdown.
void GV_Snake_Die(GV_Model& model, GV_Events& events, int index);

// A snake of player `player` that died but is still shrinking has its death counted
// now (a level change or the end of a round): it loses its life once, its remains go,
// and it stands as a counted death, so the shrinking never takes the life again.
void GV_Count_Unfinished_Death(GV_Model& model, int player);

// Puts a playing snake back at its start cell, alive, heading right and blinking. Its
// gate stays shut until the first move after the countdown, as at a game's start: a key
// pressed during the countdown is not taken as a turn.
void GV_Respawn(GV_Model& model, GV_Events& events, int player);

#endif
