#ifndef GV_MODEL_STEP_H
#define GV_MODEL_STEP_H

class GV_Events;
class GV_Model;

// Playing the model: a game's set-up and its moves. Each call only decides: it adds what
// the player should see and hear to `events`, and the caller shows it.
//
// A move is GV_Step. The program, which shows the level-complete picture between the
// rules of a move and the change of level, plays the same move in its parts:
//   GV_Begin_Move; if the level is complete: GV_Change_Level, GV_Begin_Level; GV_End_Move.

// The set-up of a game from the settings: a fresh record of draws, the blocks arranged,
// the men off them, the playing snakes at their starts with full lives, blinking.
void GV_Setup_Game(GV_Model& model);

// Lets the players of the living snakes choose their next direction (the gates open).
void GV_Open_Gates(GV_Model& model);

// The rule of a player's gate, one for keys, pads, the computer and both computers of a
// network game: a turn to `code` is taken only while the gate is open, and never onto
// `direction`, the one the snake takes next, nor its reverse. It decides and changes
// nothing, so the input thread (on its own atomics, under its lock) and the model (on
// its own fields) take the same turns.
bool GV_Turn_Allowed(bool gate_shut, int direction, int code);

// Takes a turn for the player through the gate (GV_Turn_Allowed); a turn taken shuts the
// gate until the next move. True when the turn was taken.
bool GV_Take_Model_Turn(GV_Model& model, int player, int code);

// The turn that keys held as bits (bit k asks for Held_Key_Directions[k]) ask of a snake
// that takes `direction` next, its gate open: the first held key the gate's rule allows,
// or -1 for none.
int GV_Held_Turn(int direction, unsigned held);
// A quick second turn kept for the next move (the settings' turn_queue) from keys held as
// bits: once `this_move` (the bits of the coming move) already make a turn from
// `direction`, the turn `pressed` asks for after that one, never its reverse, as bits for
// the next move; 0 when they make no turn yet or `pressed` asks for none beyond it.
unsigned GV_Second_Turn_Keys(int direction, unsigned this_move, unsigned pressed);
// The same gate for keys held as bits: when the player's gate is open, the turn
// GV_Held_Turn picks becomes the next direction and shuts the gate. A function of the
// model and the bits alone, so two computers given the same bits take the same turn.
// True when a turn was taken.
bool GV_Take_Held_Model_Turn(GV_Model& model, int player, unsigned held);

// One whole move: each snake takes its recorded direction, and everything a move does
// follows, a level change included.
void GV_Step(GV_Model& model, GV_Events& events);

// The rules of a move: directions, the moves, the men eaten and stepping, the collision
// tests. When the level is complete it stops there (model.level_change_due).
void GV_Begin_Move(GV_Model& model, GV_Events& events);
// The level changes: deaths still shrinking are counted, the level, formation and
// blocks move on, the men step off the blocks.
void GV_Change_Level(GV_Model& model, GV_Events& events);
// The next level begins: every snake with lives left is back at its start.
void GV_Begin_Level(GV_Model& model, GV_Events& events);
// The end of a move: dying snakes shrink and have their deaths counted, blinking, the
// pieces of the frame, the win and the end of the game.
void GV_End_Move(GV_Model& model, GV_Events& events);

#endif
