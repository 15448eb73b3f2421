/*
 * Each draw reads the shared record at this copy's own `place`, adding a rand() value at the end.
 * In play a read widens the modulus its value must answer for; in a replay it is checked against
 * that modulus.
 */
#include "model/tape.h"

#include <cstdlib>
#include <numeric>

namespace {

// A modulus past this is not worth reducing by: the whole value is kept.
const long Widest_Modulus = 1L << 16;

// The modulus a value is kept by once it was also taken modulo `below`.
int Joined_Modulus(int modulus, int below) {
  // Once 0, the modulus stays 0. Otherwise readers by 4 and 6 join to 12, which settles both
  // remainders.
  if (modulus == 0 || below == 0) return 0;
  const long joined = std::lcm(static_cast<long>(modulus), static_cast<long>(below));
  return joined > Widest_Modulus ? 0 : static_cast<int>(joined);
}

}  // namespace

GV_Tape::GV_Tape() : record(std::make_shared<Record>()) {}

GV_Tape::GV_Tape(std::vector<GV_Kept_Draw> kept) : record(std::make_shared<Record>()) {
  record->draws = std::move(kept);
  record->kept = true;
}

int GV_Tape::Draw(int below) { return Take(below); }

int GV_Tape::Take(int below) {
  std::vector<GV_Kept_Draw>& draws = record->draws;
  if (place == draws.size()) {
    if (record->kept) record->strayed = true;
    draws.push_back({rand(), below});
  }
  GV_Kept_Draw& draw = draws[place++];
  if (!record->kept) {
    draw.modulus = Joined_Modulus(draw.modulus, below);
  } else if (draw.modulus != 0 && (below == 0 || draw.modulus % below != 0)) {
    // A value kept by 12 answers 4 or 6, but not 5 or a whole draw; it is still returned.
    record->strayed = true;
  }
  return below == 0 ? draw.value : draw.value % below;
}

std::vector<GV_Kept_Draw> GV_Tape::Drawn(long count) const {
  const long size = static_cast<long>(record->draws.size());
  return std::vector<GV_Kept_Draw>(record->draws.begin(),
                                   record->draws.begin() + (count < size ? count : size));
}

void GV_Tape::Go_On_Fresh() {
  auto fresh = std::make_shared<Record>();
  fresh->draws.assign(record->draws.begin(), record->draws.begin() + static_cast<long>(place));
  // Swapping the pointer leaves other copies their record; the new one starts neither kept nor
  // strayed.
  record = std::move(fresh);
}

void GV_Tape::Rewind() {
  place = 0;
  if (!record->kept) record = std::make_shared<Record>();
}
