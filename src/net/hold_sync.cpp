#include "net/hold_sync.h"

#include "net/protocol.h"
#include "session/bindings.h"

bool GV_Hold_Sync::Local(uint32_t state, uint32_t unstamped, uint32_t& send, uint32_t& stop_tick) {
  if (awaiting) {
    // Until the key pressed for the peer is carried out, this side's hold is in passage.
    if (state == peer) awaiting = false;
    return false;
  }
  if (to_follow || state == peer) return false;
  // This side's player changed the hold: the peer follows it.
  peer = send = state;
  if (state == Hold_None) stop = 0;
  if (state != Hold_None && unstamped > stop) stop = unstamped;
  stop_tick = stop;
  return true;
}

bool GV_Hold_Sync::Reach(uint32_t local, uint32_t played, uint32_t& send, uint32_t& stop_tick) {
  if (awaiting || to_follow || local == Hold_None || local != peer || played <= stop) return false;
  stop = stop_tick = played;
  send = local;
  return true;
}

void GV_Hold_Sync::Remote(uint32_t state, uint32_t stop_tick) {
  peer = state;
  to_follow = true;
  if (state == Hold_None) stop = 0;
  if (state != Hold_None && stop_tick > stop) stop = stop_tick;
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

GV_Hold_Sync::Course GV_Hold_Sync::At(uint32_t next, uint32_t local) const {
  if (!Held(local)) return Play;
  if (next < stop) return local != Hold_None ? Catch_Up : Play;
  return Hold;
}

bool GV_Hold_Sync::May_Stamp(uint32_t tick, uint32_t local) const { return !Held(local) || tick < stop; }

void GV_Hold_Sync::Reset() { *this = GV_Hold_Sync(); }
