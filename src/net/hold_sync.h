#ifndef GV_NET_HOLD_SYNC_H
#define GV_NET_HOLD_SYNC_H

#include <cstdint>

// Keeps the pause and the quit prompt the same on both computers. Each side tells the
// other when its own hold changes (the player pressed P, R, Escape, N), and is brought to
// the hold the other side told it about as if its own player had pressed the key. A
// change this side made because the peer asked for it is not told back.
// A hold stops both games before the same move: the side that takes a hold names the
// first move it has not played, and both play on (under the banner) up to it. The other
// side may have played further already (each plays ahead of the other's keys): it then
// names its own, and the first catches up to it. Main thread only.
class GV_Hold_Sync {
 public:
  // This side's hold now (Hold_ of net/protocol.h); `unstamped` is the first tick this
  // side has not stamped its keys for. True, with the state in `send` and the tick both
  // stop before in `stop_tick`, when the peer is to hear of it.
  bool Local(uint32_t state, uint32_t unstamped, uint32_t& send, uint32_t& stop_tick);
  // While this side holds as the peer does: true, with the hold and the new stop to tell,
  // when this side has played `played` moves, beyond the stop (it played on after the
  // peer's stop before it heard of the hold). Both then stop there: the peer catches up.
  bool Reach(uint32_t local, uint32_t played, uint32_t& send, uint32_t& stop_tick);
  // The peer told of its hold, and the tick it stops before.
  void Remote(uint32_t state, uint32_t stop_tick);
  // The key press that brings this side from `local` to the peer's hold, once per change
  // the peer told of: the key's action (frontend/bindings.h), or -1 for nothing. The
  // quit prompt is answered no with `No_Key`.
  static const int No_Key = -2;
  int Key_To_Follow(uint32_t local);
  // What the game does before tick `next`, this side's hold being `local`: plays as
  // usual, plays on at once up to the tick both stop before (this side is held, the other
  // may have played further), or holds.
  enum Course { Play, Catch_Up, Hold };
  Course At(uint32_t next, uint32_t local) const;
  // Whether this side may stamp its keys for `tick`: not at or after the stop while a
  // hold is on, so the peer never plays past it.
  bool May_Stamp(uint32_t tick, uint32_t local) const;
  void Reset();

 private:
  bool Held(uint32_t local) const { return local != 0 || peer != 0; }

  uint32_t peer = 0;       // the peer's hold as this side knows it: told, or brought to by us
  bool to_follow = false;  // the peer told of a hold this side has not taken up yet
  bool awaiting = false;   // a key was pressed to take it up, not yet carried out
  uint32_t stop = 0;       // the tick a hold stops both games before; 0 while none is known
};

#endif
