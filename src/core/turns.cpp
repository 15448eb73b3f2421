/*
 * Defines the shared move state with its starting values.
 */
#include "core/turns.h"

#include "core/board.h"

// GV_Respawn puts back this same heading.
int Last_Directions[2] = {Dir_Right, Dir_Right};
bool Move_Now = false;
