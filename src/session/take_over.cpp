/*
 * Winds a game to the chosen move of a replay, then makes it a live one that records onward.
 */
#include "session/take_over.h"

#include <ctime>

#include "model/model.h"
#include "session/game.h"
#include "session/input.h"
#include "session/replay.h"
#include "session/replay_wind.h"
#include "session/steer.h"

void GV_Take_Over::Begin(const GV_Replay& replay, const GV_Replay_Wind& wind, long move, GV_Model& model,
                         Map* map) {
  GV_Replay_Keys keys(replay, false);
  GV_Replay_Check check(replay);
  wind.Go_On_At(move, model, map, keys, check);
  // Read after the winding, which is handed the check; zero moves keeps best scores allowed.
  from_start = check.Moves() == 0;
  // The draws from here on are the new game's own.
  model.tape.Go_On_Fresh();
  GV_Record_Go_On(replay, check.Moves(), keys.Where().part, model);
  GV_Computer_Steers[0] = false;
  GV_Computer_Steers[1] = model.GrimsyVypra.Get_Players() == 2;
  // Seats every snake, whatever the flags above say; they only decide who steers.
  GV_Computer_Seat(model.GrimsyVypra.Get_Difficulty(), static_cast<uint32_t>(time(nullptr)));
}
