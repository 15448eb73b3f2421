/*
 * Works out from stamp and arrival times how long to delay the next move. Own_Offset uses only
 * ticks that have both times, and Lead needs the peer's offset as well. Until both are there,
 * Hold_Back gives 0.
 */
#include "net/pace.h"

namespace {

// An offset travels as 16 bits around this middle; further than this either way is no
// honest peer's, and is held at the edge.
const int Offset_Middle = 32768;
const int Offset_Reach = 30000;
const int Offset_Shift = 16;

}  // namespace

void GV_Net_Pace::Reset() {
  times.Clear();
  peer_known = false;
  peer_offset = 0;
}

void GV_Net_Pace::Stamped(uint32_t tick, uint32_t now) {
  Times& entry = times.For(tick);
  entry.stamped = true;
  entry.stamped_at = now;
}

void GV_Net_Pace::Arrived(uint32_t tick, uint32_t now) {
  Times& entry = times.For(tick);
  if (entry.arrived) return;  // the first copy is the one that counts
  entry.arrived = true;
  entry.arrived_at = now;
}

void GV_Net_Pace::Peer_Offset(int offset_ms) {
  peer_known = true;
  peer_offset = offset_ms;
}

bool GV_Net_Pace::Own_Offset(int& offset_ms) const {
  bool known = false;
  for (const Times& entry : times) {
    if (!entry.stamped || !entry.arrived) continue;
    // The unsigned difference stays right when the clock wraps, and the cast makes it negative
    // when the peer's keys came before this side's stamp.
    const int offset = static_cast<int>(entry.arrived_at - entry.stamped_at);
    if (!known || offset < offset_ms) offset_ms = offset;
    known = true;
  }
  return known;
}

int GV_Net_Pace::Lead() const {
  int own = 0;
  if (!peer_known || !Own_Offset(own)) return 0;
  // A trip equally long both ways cancels out: own 50 and peer 30 give a lead of 10, for which
  // Hold_Back returns its most, 2.
  return (own - peer_offset) / 2;
}

uint32_t GV_Net_Pace::Hold_Back() const {
  const int excess = Lead() - Tolerance_Ms;
  if (excess <= 0) return 0;
  return static_cast<uint32_t>(excess < Most_Hold_Back_Ms ? excess : Most_Hold_Back_Ms);
}

uint32_t GV_Net_Pace::Encode(bool known, int offset_ms) {
  if (!known) return 0;
  if (offset_ms > Offset_Reach) offset_ms = Offset_Reach;
  if (offset_ms < -Offset_Reach) offset_ms = -Offset_Reach;
  // The clamped sum lies between 2768 and 62768, so a known offset never encodes as the 0 that
  // means none.
  return static_cast<uint32_t>(offset_ms + Offset_Middle) << Offset_Shift;
}

bool GV_Net_Pace::Decode(uint32_t value, int& offset_ms) {
  const int bits = static_cast<int>(value >> Offset_Shift);
  if (bits == 0) return false;
  offset_ms = bits - Offset_Middle;
  if (offset_ms > Offset_Reach) offset_ms = Offset_Reach;
  if (offset_ms < -Offset_Reach) offset_ms = -Offset_Reach;
  return true;
}
