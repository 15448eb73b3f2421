#ifndef GV_GFX_FRAME_H
#define GV_GFX_FRAME_H

class GV_Model;
class Map;

#include <SDL.h>

// A mark drawn on the score panel between the two scores at every frame while set (the
// demo's "DEMO"), so it shows from the first picture of play, countdowns included.
// Written by the demo before and after its game, read by the frame; main thread only.
extern SDL_Surface* GV_Panel_Mark;
// Draws the mark again alone (a watched replay's bar that moved on) and returns the area
// it took, for the caller to push; empty without a mark. The caller holds GV_Screen_Lock.
SDL_Rect GV_Draw_Panel_Mark();

// Composes one frame of play on `screen` (no display update) from the game as it stands,
// which it only reads: the whole map first when `repaint_field` (a pause, the quit prompt
// or a countdown drew over the field), the score panel, obstacles, snakes (as their
// pieces were chosen for the frame), men and lives.
void GV_Draw_Game(const GV_Model& model, Map* map, bool repaint_field);

// The whole board afresh from the game as it stands: the map, the bubbles of the men
// eaten in the last move, then the frame as GV_Draw_Game draws it. What a banner or a
// picture drew over the field before is gone.
void GV_Draw_Board(const GV_Model& model, Map* map);

// The score panel: lives icons, scores and lives digits of the playing snakes.
void GV_Draw_Score_Panel(const GV_Model& model);
// Draws the lives digit of one player again (a death); the caller holds GV_Screen_Lock
// and pushes GV_Panel_Lives_Area.
void GV_Draw_Panel_Lives(int player, int lives);
// The strip of the panel the lives digits take.
SDL_Rect GV_Panel_Lives_Area();

// Draws a value as four digits at x1..x4, y; set 0 uses the score-panel digits,
// 1 the menu digits, any other set draws nothing.
void GV_Score(int value, int x1, int x2, int x3, int x4, int y, int set);

#endif
