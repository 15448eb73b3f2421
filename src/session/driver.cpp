#include "session/driver.h"

#include "session/game.h"

#include <atomic>

namespace {

// The driver of the games in play; null while this computer's own keys and clock drive
// them. Written by the main thread between games, read by the input thread too.
std::atomic<GV_Play_Driver*> Registered{nullptr};

}  // namespace

int GV_Play_Driver::Look_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32& due_in) {
  due_in = 0;
  return Wait_For_Move(shown, tick_start, carry_over);
}

void GV_Drive_Play(GV_Play_Driver* driver) { Registered = driver; }

GV_Play_Driver* GV_Play_Driven() { return Registered; }

GV_Driving::GV_Driving(GV_Play_Driver* driver) : before(Registered) { Registered = driver; }

GV_Driving::~GV_Driving() { Registered = before; }

bool GV_Play_Driver::Records_Game() const { return GV_Program_Model.board == GV_Open_Field; }

bool GV_Play_Driver::Stores_Best_Score() const {
  // Another board's score is no best of the open field's; its own are kept apart later.
  return GV_Program_Model.board == GV_Open_Field;
}

bool GV_Play_Stores_Best_Score() {
  const GV_Play_Driver* driver = Registered;
  return driver ? driver->Stores_Best_Score() : GV_Program_Model.board == GV_Open_Field;
}
