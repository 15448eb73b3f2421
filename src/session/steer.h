#ifndef GV_SESSION_STEER_H
#define GV_SESSION_STEER_H

#include <cstdint>

class GV_Board_View;
class GV_Computer_Player;
class GV_Model;

// The computer players of a game: which snakes the computer steers (GV_Computer_Steers in
// frontend/input.h), each with its own player, fed and asked for a direction at the
// start of every move. Main thread only.

// Seats the computer at the snakes that GV_Computer_Steers names, at `skill` (the menu's
// difficulty), each with a generator started from `seed`. Called when a game starts.
void GV_Computer_Seat(int skill, uint32_t seed);
// The menu's choice at the start of a game: the computer steers player 2 in a head-to-head
// mode when the menu's opponent is the computer, nobody else; seated at the difficulty.
void GV_Computer_Take_Menu_Seats();
// The player seated at a snake (the match runner reads what its decisions saw).
const GV_Computer_Player& GV_Computer_Seated(int player);
// What the player seated at a snake saw at its latest turn (the match runner judges a
// death on it).
const GV_Board_View& GV_Computer_View(int player);
// At the start of a move, before the directions are applied: each computer snake that is
// alive and whose gate is open takes its turn through the model's gate, as a key would.
void GV_Computer_Turns(GV_Model& model);

#endif
