#ifndef GV_CORE_LEVEL_H
#define GV_CORE_LEVEL_H

class GV_Snake;
class Map;

// Ends a completed level and starts the next theme: banner, level and difficulty
// steps, new obstacles and map, the snakes back at their start, the countdown.
void GV_Level_Change(GV_Snake* snakes, Map* map);

// A player's lives as one panel digit at (x, 546), clamped to the digits 0 to 9.
void GV_Draw_Lives_Digit(int lives, short x);

// Lives icons, scores and lives digits of the playing snakes on the score panel.
void GV_Draw_Score_Panel(GV_Snake* snakes);

// Places the obstacles in play with the formation in force.
void GV_Arrange_Obstacles();

// Puts a playing snake back at its start cell, alive, heading right and blinking. Takes
// the direction lock, so it must not be called with the screen lock held.
void GV_Respawn(GV_Snake* snake, int player);

#endif
