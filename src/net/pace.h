#ifndef GV_NET_PACE_H
#define GV_NET_PACE_H

#include <cstdint>

#include "net/tick_ring.h"

// Keeps the two computers' moves in phase. Each side starts its game when it starts,
// and each side's clock runs its own way, so one of them comes to run ahead; once it
// is ahead by the whole input delay it has to wait for the other's keys at every move
// (a stall). To prevent that, each side notes for every tick when it stamped its own
// keys for it and when the peer's keys for it came. The difference (the offset) is the
// trip across the network plus how far this side runs ahead. Each side sends its offset
// with its keys; half the difference of the two offsets is the lead, and the side that
// leads holds its moves back a little until it leads no more. Main thread only.
class GV_Net_Pace {
 public:
  // Ticks over which the least offset counts: jitter only ever makes a trip longer.
  static const uint32_t Window = 16;
  // A lead this small is left alone.
  static const int Tolerance_Ms = 2;
  // The most a move is held back: the game's speed hardly changes while they come
  // into phase again.
  static const int Most_Hold_Back_Ms = 2;

  void Reset();
  // This side stamped its keys for `tick` at `now` (the game's clock).
  void Stamped(uint32_t tick, uint32_t now);
  // The peer's keys for `tick` came at `now` (a later copy changes nothing).
  void Arrived(uint32_t tick, uint32_t now);
  // The offset the peer sent with its keys.
  void Peer_Offset(int offset_ms);
  // This side's offset: false while no tick has both times yet.
  bool Own_Offset(int& offset_ms) const;
  // How many milliseconds this side runs ahead of the peer (0 while unknown; below
  // 0 when behind).
  int Lead() const;
  // How long to hold the next move back.
  uint32_t Hold_Back() const;

  // The offset as it travels in the upper half of a Turns packet's value (0: none yet).
  static uint32_t Encode(bool known, int offset_ms);
  static bool Decode(uint32_t value, int& offset_ms);

 private:
  static const uint32_t None = 0xFFFFFFFFu;
  struct Times {
    uint32_t tick = None;
    bool stamped = false, arrived = false;
    uint32_t stamped_at = 0, arrived_at = 0;
  };
  GV_Tick_Ring<Times, Window> times;
  bool peer_known = false;
  int peer_offset = 0;
};

#endif
