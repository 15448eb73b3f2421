#ifndef GV_CORE_LEVEL_H
#define GV_CORE_LEVEL_H

class GV_Snake;
class Map;

// Ends a completed level and starts the next theme: banner, level and difficulty
// steps, new obstacles and map, the snakes back at their start, the countdown.
void GV_Level_Change(GV_Snake* snakes, Map* map);

#endif
