#ifndef GV_MODEL_RULES_H
#define GV_MODEL_RULES_H

class GV_Events;
class GV_Game;
class GV_Model;

// The rules a move applies to the two snakes (index 0 is player 1).

// Every live head eats every man on its cell: new place and type, ouch bubble, growth,
// score, lump, level points, and the win at 1337 for player 1.
void GV_Eat_Pass(GV_Model& model, GV_Events& events);
// Every eighth move the men step, guided by player 1's last move, or player 2's while
// player 1 is dead; with both dead they stand.
void GV_Step_Men(GV_Model& model);
// A head on a body segment (own or the other snake's) kills unless the snake blinks.
void GV_Body_Test(GV_Model& model, GV_Events& events);
// A head on an obstacle in play kills unless the snake blinks.
void GV_Obstacle_Test(GV_Model& model, GV_Events& events);
// A head outside the playing area kills, blinking or not.
void GV_Border_Test(GV_Model& model, GV_Events& events);
// 50 level points complete a level, except in longest mode and once the game is won.
bool GV_Level_Complete(const GV_Game& settings);
// Men put on blocks when the blocks were arranged move to the next free cell.
void GV_Men_Off_Blocks(GV_Model& model);
// True while player 2 is the computer that the menu set against player 1: the game is
// then player 1's, and nobody stays to watch the computer play alone.
bool GV_Against_Computer(const GV_Game& settings);
// Against the computer, every snake but player 1's is the computer's.
bool GV_Computers_Snake(const GV_Game& settings, int player);
// The game is over when no player has a life left; the computer's lives do not count.
bool GV_Game_Over(const GV_Model& model);

#endif
