#include "net/hold_sync.h"

#include "frontend/bindings.h"
#include "net/protocol.h"

bool GV_Hold_Sync::Local(uint32_t state, uint32_t& send) {
  if (awaiting) {
    // Until the key pressed for the peer is carried out, this side's hold is in passage.
    if (state == peer) awaiting = false;
    return false;
  }
  if (to_follow || state == peer) return false;
  // This side's player changed the hold: the peer follows it.
  peer = send = state;
  return true;
}

void GV_Hold_Sync::Remote(uint32_t state) {
  peer = state;
  to_follow = true;
}

int GV_Hold_Sync::Key_To_Follow(uint32_t local) {
  if (!to_follow) return -1;
  to_follow = false;
  if (local == peer) return -1;
  int action = -1;
  if (local == Hold_None) action = peer == Hold_Pause ? Action_Pause : Action_Quit;
  // From one hold to the other: this side's ends first (the other comes with its key).
  else if (peer == Hold_None || local != peer)
    action = local == Hold_Pause ? Action_Resume : No_Key;
  awaiting = action != -1;
  return action;
}

void GV_Hold_Sync::Reset() { *this = GV_Hold_Sync(); }
