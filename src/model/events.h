#ifndef GV_MODEL_EVENTS_H
#define GV_MODEL_EVENTS_H

#include <vector>

// What a step of the model did that the player sees or hears, in the order it happened.
// The program turns each into pictures, pushes, sounds and waits; a run with nobody
// watching drops them.
enum GV_Event_Kind {
  Event_Sound,           // the effect `a` plays: 0 a death, 1 a man eaten, 2 a level done, 3 game over
  Event_Bubble,          // man `a` was eaten: his ouch bubble shows at (`b`, `c`)
  Event_Lives_Shown,     // a death was counted: the panel shows player `a`'s lives `b`
  Event_Snake_Erased,    // player `a`'s snake left the board: cells `b` to `b + c - 1` of the list
  Event_Respawned,       // player `a`'s snake is back at its start, opaque
  Event_Countdown,       // the snakes came back together: their rows show, then the countdown
  Event_Level_Complete,  // the level is complete: the move stopped before it changes
  Event_Music_Fade,      // the music fades out (a level complete, the game over)
  Event_Game_Over,       // no life is left: the game ends after this move
  Event_Win,             // player 1 reached the winning score
};

// One event and its numbers (see GV_Event_Kind).
struct GV_Event {
  GV_Event_Kind kind;
  int a;
  int b;
  int c;
};

// A cell corner a snake left, to be painted over with the background.
struct GV_Cell {
  int x;
  int y;
};

// The events of one step, and the cells their erasures list. Cleared by the caller; it
// keeps its room, so a step allocates nothing once play is under way.
class GV_Events {
 public:
  void Add(GV_Event_Kind kind, int a = 0, int b = 0, int c = 0) { list.push_back({kind, a, b, c}); }
  void Add_Cell(int x, int y) { cells.push_back({x, y}); }
  bool Has(GV_Event_Kind kind) const;
  void Clear();

  std::vector<GV_Event> list;
  std::vector<GV_Cell> cells;
};

#endif
