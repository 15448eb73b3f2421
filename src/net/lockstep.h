#ifndef GV_NET_LOCKSTEP_H
#define GV_NET_LOCKSTEP_H

#include <cstdint>
#include <cstdio>

#include "net/protocol.h"
#include "net/tick_ring.h"

// The schedule of a game played on two computers. Both run the same ticks; a tick runs
// only when both players' turn keys for it are known. The keys held on this side before
// tick t are played at tick t + Input_Delay on both sides, which gives them that many
// ticks to cross the network. Each packet of keys also carries the keys of the
// Keys_Carried ticks before, so when one is lost on the way the next stands in for it.
// Each side sends the hash of its state with its keys; the first hash that differs puts
// the game out of step. Main thread only.
class GV_Lockstep {
 public:
  // 3 ticks (270 ms at difficulty 9) cover a 100 ms round trip, the half round trip by
  // which the joiner starts after the host, and some jitter.
  static const uint32_t Input_Delay = 3;
  // Ticks of keys and hashes kept, for the out-of-step report.
  static const uint32_t History = 64;
  // A tick further ahead than this of the next one to play is never an honest peer's.
  static const uint32_t Future_Window = 2 * Input_Delay + 2;
  // Earlier ticks' keys that travel with each tick's (Turn_Carried_Mask of net/protocol.h).
  static const uint32_t Keys_Carried = 3;

  // A fresh game; `local_player` is 0 on the host, 1 on the joiner. Both sides know the
  // game by `game_number` (its seed): a packet of another game is refused.
  void Reset(int local_player, uint32_t game_number = 0);
  // Before the next tick: the keys held on this side, for the first tick not stamped yet
  // (Next_Tick() + Input_Delay, or an earlier one that a hold left unstamped), as the
  // packet to send, with the hash of the tick before. False once every tick up to
  // Next_Tick() + Input_Delay is stamped.
  bool Stamp_Local(uint32_t keys, GV_Packet& out);
  // The first tick this side has not stamped its keys for.
  uint32_t Unstamped() const { return stamped; }
  // The peer's Turns packet: the keys of the ticks it carries that the peer still owes,
  // and its hash. A copy of keys taken already (packets travel twice, see GV_Net_Link)
  // or one that comes after a gap (the lost packets' copies will follow) is taken for
  // its hash alone. A tick before the first, beyond the history or too far ahead, or a
  // hash of a tick that does not match the packet's, is refused.
  Packet_Verdict Receive(const GV_Packet& packet);
  // Both players' keys for the next tick are known.
  bool Ready() const;
  // The keys of both players for the next tick; the tick is then under way.
  void Take(uint32_t keys[2]);
  // The state hash after the tick just played.
  void Record_Hash(uint32_t hash);
  // A hash of the peer differed from this side's for the same tick.
  bool Out_Of_Step() const { return out_of_step; }
  uint32_t Next_Tick() const { return next; }
  // The first tick whose peer's keys are not known yet.
  uint32_t Remote_Next() const { return remote_next; }
  int Local_Player() const { return local; }
  // The last ticks' keys and both sides' hashes, one tick a line.
  void Write_Report(FILE* to) const;

 private:
  static const uint32_t None = 0xFFFFFFFFu;
  struct Slot {
    uint32_t tick = None;  // the tick the slot holds, None while empty
    uint32_t keys[2] = {0, 0};
    bool known[2] = {false, false};
    uint32_t hash_tick[2] = {None, None};  // per side, the tick of the hash below
    uint32_t hash[2] = {0, 0};
  };
  Slot& Slot_For(uint32_t tick) { return slots.For(tick); }
  const Slot* Find(uint32_t tick) const { return slots.Find(tick); }
  void Set_Hash(int side, uint32_t tick, uint32_t hash);

  GV_Tick_Ring<Slot, History> slots;
  int local = 0;
  uint32_t game = 0;         // the game's number, as its packets carry it
  uint32_t next = 0;         // the next tick to play
  uint32_t stamped = 0;      // ticks below this have this side's keys
  uint32_t remote_next = 0;  // the next tick the peer owes keys for
  bool out_of_step = false;
};

#endif
