#include "net/hold_sync.h"

#include "frontend/bindings.h"
#include "net/protocol.h"

bool GV_Hold_Sync::Local(uint32_t state, uint32_t& send) {
  if (state == heard) {
    sent = state;
    return false;
  }
  if (state == sent) return false;
  sent = send = state;
  return true;
}

void GV_Hold_Sync::Remote(uint32_t state) {
  if (state != heard) followed = false;
  heard = state;
}

int GV_Hold_Sync::Key_To_Follow(uint32_t local) {
  if (followed || local == heard) {
    followed = true;
    return -1;
  }
  followed = true;
  if (local == Hold_None) return heard == Hold_Pause ? Action_Pause : Action_Quit;
  if (heard != Hold_None) return -1;  // the other hold ends first, by its own key
  return local == Hold_Pause ? Action_Resume : No_Key;
}

void GV_Hold_Sync::Reset() { *this = GV_Hold_Sync(); }
