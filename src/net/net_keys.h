#ifndef GV_NET_NET_KEYS_H
#define GV_NET_NET_KEYS_H

#include <cstdint>
#include <cstdio>

#include "net/protocol.h"
#include "net/tick_ring.h"

// A game on the network is played on two computers, its sides: the host (side 0) and
// the joiner (side 1), each steering the snake of its own number.
const int Net_Sides = 2;
// The computer at the other end of the network from `side`.
inline int GV_Other_Side(int side) { return 1 - side; }

// The keys of a game played on two computers, move by move: this side's, stamped as it
// plays each move and sent to the other side at once, and the other side's as they come.
// Each packet of keys also carries the keys of the Keys_Carried moves before, so when one
// is lost on the way the next stands in for it. With them goes the hash of the sender's
// confirmed game (the moves both sides' keys are known for); the first confirmed hash
// that differs from this side's for the same move puts the game out of step. Main
// thread only.
class GV_Net_Keys {
 public:
  // Moves of keys and hashes kept, for the out-of-step report.
  static const uint32_t History = 64;
  // A move further ahead than this of this side's next one is never an honest peer's:
  // each side plays at most 8 moves beyond the keys it has from the other (net/rollback.h),
  // and catches up at most that far to a hold.
  static const uint32_t Future_Window = 18;
  // Earlier moves' keys that travel with each move's (Turn_Carried_Mask of net/protocol.h).
  static const uint32_t Keys_Carried = 3;

  // A fresh game; `local_player` is 0 on the host, 1 on the joiner. Both sides know the
  // game by `game_number` (its seed): a packet of another game is refused.
  void Reset(int local_player, uint32_t game_number = 0);
  // This side's keys for the move it plays now (the move Stamped() numbers), as the
  // packet to send. The hash of this side's confirmed game goes with it when `confirmed`
  // moves are confirmed here (none while 0).
  void Stamp_Local(uint32_t keys, uint32_t confirmed, uint32_t hash, GV_Packet& out);
  // The number of moves this side has stamped its keys for: the next move's number.
  uint32_t Stamped() const { return stamped; }
  // The peer's Turns packet: the keys of the moves it carries that the peer still owes,
  // and its hash. A copy of keys taken already (packets travel twice, see GV_Net_Link)
  // or one that comes after a gap (the lost packets' copies will follow) is taken for
  // its hash alone. A move beyond the history or too far ahead, or a hash of a move the
  // packet cannot speak of, is refused.
  Packet_Verdict Receive(const GV_Packet& packet);
  // The first move whose peer's keys are not known yet.
  uint32_t Remote_Next() const { return remote_next; }
  // The peer's keys for `move`, below Remote_Next() and within the history (else 0).
  uint32_t Remote_Keys(uint32_t move) const;
  // This side's hash of its game after `moves` confirmed moves.
  void Record_Hash(uint32_t moves, uint32_t hash);
  // A hash of the peer differed from this side's for the same move.
  bool Out_Of_Step() const { return out_of_step; }
  int Local_Player() const { return local; }
  // The last moves' keys and both sides' hashes, one move a line.
  void Write_Report(FILE* to) const;

 private:
  static const uint32_t None = 0xFFFFFFFFu;
  struct Slot {
    uint32_t tick = None;  // the move the slot holds, None while empty
    uint32_t keys[Net_Sides] = {};
    bool known[Net_Sides] = {};
    bool hashed[Net_Sides] = {};  // per side: the hash below is that of this move
    uint32_t hash[Net_Sides] = {};
  };
  Slot& Slot_For(uint32_t move) { return slots.For(move); }
  const Slot* Find(uint32_t move) const { return slots.Find(move); }
  // `side`'s hash of the game after `moves` moves (the slot of move moves - 1).
  void Set_Hash(int side, uint32_t moves, uint32_t hash);
  // The furthest move the report and the hashes reach.
  uint32_t Latest() const { return stamped > remote_next ? stamped : remote_next; }

  GV_Tick_Ring<Slot, History> slots;
  int local = 0;
  uint32_t game = 0;         // the game's number, as its packets carry it
  uint32_t stamped = 0;      // moves below this have this side's keys
  uint32_t remote_next = 0;  // the next move the peer owes keys for
  bool out_of_step = false;
};

#endif
