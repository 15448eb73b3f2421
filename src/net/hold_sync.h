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
  uint32_t peer = 0;       // the peer's hold as this side knows it: told, or brought to by us
  bool to_follow = false;  // the peer told of a hold this side has not taken up yet
  bool awaiting = false;   // a key was pressed to take it up, not yet carried out
};

#endif
