/*
 * Turns a GV_Packet into its 20 bytes and back one byte at a time, so neither the machine's byte
 * order nor struct padding shows in them. Encoding writes the fields unchecked. Decoding tests
 * size, mark and version, kind and then values, and its verdict names the first test that failed.
 */
#include "net/protocol.h"

namespace {

// Where each field of a packet starts (the layout of net/protocol.h).
const int Mark_At = 0;
const int Version_At = 2;
const int Kind_At = 3;
const int Tick_At = 4;
const int Value_At = 8;
const int Extra_At = 12;
const int Hash_At = 16;

void Put32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; i++) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get32(const uint8_t* in) {
  uint32_t value = 0;
  // Widened before the shift: a byte of 128 or more, promoted to int and shifted by 24, would
  // reach the sign bit.
  for (int i = 0; i < 4; i++) value |= static_cast<uint32_t>(in[i]) << (8 * i);
  return value;
}

// True when the values of a packet of this kind are ones the game can act on.
bool Values_In_Range(const GV_Packet& packet) {
  switch (packet.kind) {
    case Packet_Refused:
      return packet.value == Refusal_Busy || packet.value == Refusal_Version;
    case Packet_Start: {
      // An extra of 35 gives mode 2, difficulty 3; 16 gives difficulty 0 and is refused.
      const uint32_t mode = packet.extra / 16, difficulty = packet.extra % 16;
      return mode <= 3 && difficulty >= 1 && difficulty <= 9;
    }
    case Packet_Hold:
      return packet.value <= Hold_Quit;
    case Packet_Bye:
      return packet.value <= Bye_Closed;
    case Packet_Here:
      return packet.value >= 1 && packet.value <= 65535;
    case Packet_Early:
      return packet.value <= Turn_Keys_Mask;
    default:
      return true;
  }
}

}  // namespace

void GV_Encode_Packet(const GV_Packet& packet, uint8_t* out) {
  out[Mark_At] = 'G';
  out[Mark_At + 1] = 'V';
  out[Version_At] = Net_Version;
  out[Kind_At] = packet.kind;
  Put32(out + Tick_At, packet.tick);
  Put32(out + Value_At, packet.value);
  Put32(out + Extra_At, packet.extra);
  Put32(out + Hash_At, packet.hash);
}

int GV_Packet_Version(const uint8_t* data, size_t size) {
  // The size is tested first, so the mark is never read past a short buffer.
  if (size != Packet_Size || data[Mark_At] != 'G' || data[Mark_At + 1] != 'V') return -1;
  return data[Version_At];
}

Packet_Verdict GV_Decode_Packet(const uint8_t* data, size_t size, GV_Packet& packet) {
  if (size != Packet_Size) return Packet_Bad_Size;
  const int version = GV_Packet_Version(data, size);
  const uint8_t kind = data[Kind_At];
  const bool any_version = kind == Packet_Hello || kind == Packet_Where;
  // A wrong mark gives -1, which fails even the kinds exempt from the version match.
  if (version < 0 || (version != Net_Version && !any_version)) return Packet_Bad_Mark;
  if (kind < Packet_Hello || kind > Packet_Kind_Last) return Packet_Bad_Kind;
  // Filled before the values are judged: after Packet_Bad_Value it holds the refused fields, after
  // an earlier verdict it is unchanged.
  packet.kind = kind;
  packet.tick = Get32(data + Tick_At);
  packet.value = Get32(data + Value_At);
  packet.extra = Get32(data + Extra_At);
  packet.hash = Get32(data + Hash_At);
  return Values_In_Range(packet) ? Packet_Taken : Packet_Bad_Value;
}
