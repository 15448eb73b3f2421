#ifndef GV_NET_PROTOCOL_H
#define GV_NET_PROTOCOL_H

#include <cstddef>
#include <cstdint>

// What two games say to each other over the network. Every packet has the same fixed
// size and layout, little-endian:
//   bytes 0-1  'G' 'V'       marks a packet of this game
//   byte  2    version       Net_Version; another version is refused, never read
//   byte  3    type          one of the Packet_ kinds below
//   bytes 4-7  tick          the move the packet is about
//   bytes 8-11 value         the kind's value (turn keys, seed, hold state, reason)
//   bytes 12-15 extra        the kind's second value (settings, the game a Turns is of)
//   bytes 16-19 hash         the state hash of the sender's game (see the kind)
// Nothing a peer sends is trusted: a packet is decoded only when every field is in range.
// A joiner without an address asks the local network where a host is in the same
// layout, outside any connection: a plain datagram to the game's port (net/find_host.h).
const uint8_t Net_Version = 6;
const size_t Packet_Size = 20;
// The port a host listens on when none is given.
const uint16_t Net_Default_Port = 24512;

enum Packet_Kind : uint8_t {
  Packet_Hello = 1,    // joiner -> host: the version it speaks (byte 2)
  Packet_Refused = 2,  // host -> joiner: value is a Refusal reason
  Packet_Start = 3,    // host -> joiner: value the seed, extra the mode * 16 + difficulty
  Packet_Turns = 4,    // both: value the held turn keys for move `tick` (Turn_Keys_Mask),
                       // for the moves before it (Turn_Carried_Mask) and the sender's pace
                       // offset (Turn_Pace_Mask, net/pace.h); extra the game's number
                       // (Turn_Game_Mask), and Turn_Hashed when `hash` is that of the
                       // sender's confirmed game, Turn_Hash_Back_Mask moves before `tick`
                       // (net/net_keys.h)
  Packet_Hold = 5,     // both: value the hold state (Hold_ below), for pause and quit prompt;
                       // tick the move both sides hold before (net/hold_sync.h)
  Packet_Bye = 6,      // both: the game has ended on this side; value a Bye reason
  Packet_Alive = 7,    // both: nothing to say, but still there (while a game holds)
  Packet_Ready = 8,    // joiner -> host: its player asked for the next game (a hello says
                       // so for the first)
  Packet_Where = 9,    // joiner -> anyone on the game's port, outside a connection: is a
                       // host waiting for a joiner? (a question of any version is read)
  Packet_Here = 10,    // host -> that joiner, outside a connection: value the port it hosts on
  Packet_Early = 11,   // both, on the quick channel: value the turn keys pressed so far for
                       // move `tick`, which the sender has yet to play; extra the game's
                       // number (Turn_Game_Mask). A better guess than "no turn", no more
  Packet_Kind_Last = Packet_Early
};

// Why a host turned a joiner away.
const uint32_t Refusal_Busy = 1;
const uint32_t Refusal_Version = 2;

// Why a side left a running game.
const uint32_t Bye_Quit = 0;
const uint32_t Bye_Out_Of_Step = 1;
// Escape before the game had begun: both computers go back to their menus.
const uint32_t Bye_Back_To_Menu = 2;
// The program was closed (its window, a signal) during the game.
const uint32_t Bye_Closed = 3;

// The state of the hold on one side: nothing, the pause banner, the quit prompt.
const uint32_t Hold_None = 0;
const uint32_t Hold_Pause = 1;
const uint32_t Hold_Quit = 2;

// The held turn keys travel as four bits, in the order up, down, left, right.
const uint32_t Turn_Keys_Mask = 0xF;
// The keys of the three moves before `tick` follow, four bits each, the latest first.
const uint32_t Turn_Carried_Mask = 0xFFF0u;
// The sender's pace offset travels in the upper half of a Turns value.
const uint32_t Turn_Pace_Mask = 0xFFFF0000u;
// A Turns packet's `extra`: the number of the game it belongs to (the host's seed, cut
// to these bits), whether its `hash` is there, and how many moves before `tick` the game
// it hashes was confirmed (after that many fewer moves).
const uint32_t Turn_Game_Mask = 0x03FFFFFFu;
const uint32_t Turn_Hash_Back_Shift = 26;
const uint32_t Turn_Hash_Back_Mask = 0x7C000000u;
const uint32_t Turn_Hash_Back_Most = 31;
const uint32_t Turn_Hashed = 0x80000000u;

struct GV_Packet {
  uint8_t kind = 0;
  uint32_t tick = 0;
  uint32_t value = 0;
  uint32_t extra = 0;
  uint32_t hash = 0;
};

// Why a received packet was not taken.
enum Packet_Verdict {
  Packet_Taken = 0,
  Packet_Bad_Size,
  Packet_Bad_Mark,  // not this game's mark, or another version
  Packet_Bad_Kind,
  Packet_Bad_Value,  // a field out of range for its kind
  Packet_Bad_Tick,   // a move far in the past or future (judged by net/net_keys.h)
  Packet_Verdicts
};

// Writes `packet` into `out` (Packet_Size bytes).
void GV_Encode_Packet(const GV_Packet& packet, uint8_t* out);
// Reads `size` bytes into `packet`. The version of a hello or of a question (Where) is
// not judged here: the host answers a hello of another version with a refusal, and a
// question with its own version, which tells the asker not to join.
Packet_Verdict GV_Decode_Packet(const uint8_t* data, size_t size, GV_Packet& packet);
// True for the kinds that travel only outside a connection (Where, Here).
inline bool GV_Packet_Asks_Where(uint8_t kind) { return kind == Packet_Where || kind == Packet_Here; }
// The version byte of a packet that carries the game's mark, or -1.
int GV_Packet_Version(const uint8_t* data, size_t size);

#endif
