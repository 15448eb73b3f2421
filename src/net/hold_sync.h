#ifndef GV_NET_HOLD_SYNC_H
#define GV_NET_HOLD_SYNC_H

#include <cstdint>

// Keeps the pause and the quit prompt the same on both computers. Each side tells the
// other when its own hold changes (the player pressed P, R, Escape, N), and is brought to
// the hold the other side told it about as if its own player had pressed the key. A
// change this side made because the peer asked for it is not told back. Main thread only.
class GV_Hold_Sync {
 public:
  // This side's hold now (Hold_ of net/protocol.h). True, with the state in `send`, when
  // the peer is to hear of it.
  bool Local(uint32_t state, uint32_t& send);
  // The peer told of its hold.
  void Remote(uint32_t state);
  // The key press that brings this side from `local` to the peer's hold, once per change
  // the peer told of: the key's action (frontend/bindings.h), or -1 for nothing. The
  // quit prompt is answered no with `No_Key`.
  static const int No_Key = -2;
  int Key_To_Follow(uint32_t local);
  void Reset();

 private:
  uint32_t sent = 0;     // the last hold told to the peer, or heard back in agreement
  uint32_t heard = 0;    // the last hold the peer told of
  bool followed = true;  // the key for `heard` was pressed already
};

#endif
