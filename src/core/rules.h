#ifndef GV_CORE_RULES_H
#define GV_CORE_RULES_H

class GV_Snake;
class Map;

// The rules a tick applies to the two snakes (index 0 is player 1).

// Every live head eats every man on its cell: effect, new place and type, ouch
// bubble, growth, score, lump, level points, and the win at 1337 for player 1.
void GV_Eat_Pass(GV_Snake* snakes);
// Repaints the bubbles that a man eaten twice in the last tick no longer records (his
// own record keeps only the latest), so no bubble stays behind on the field.
void GV_Erase_Stale_Bubbles(Map* map);
// Paints the background back over every segment of the snake, and marks those cells.
void GV_Erase_Snake(GV_Snake& snake, Map* map);
// A head on a body segment (own or the other snake's) kills unless the snake blinks.
void GV_Body_Test(GV_Snake* snakes);
// A head on an obstacle in play kills unless the snake blinks.
void GV_Obstacle_Test(GV_Snake* snakes);
// A head outside the playing area kills, blinking or not.
void GV_Border_Test(GV_Snake* snakes);
// 50 level points complete a level, except in longest mode and once the game is won.
bool GV_Level_Complete();
// Men put on blocks when the blocks were arranged move to the next free cell.
void GV_Men_Off_Blocks();
// True while player 2 is the computer that the menu set against player 1: the game is
// then player 1's, and nobody stays to watch the computer play alone.
bool GV_Against_Computer();
// The game is over when neither player has a life left, or against the computer when
// player 1 has none.
bool GV_Game_Over(GV_Snake* snakes);

#endif
