#ifndef GV_NET_TICK_RING_H
#define GV_NET_TICK_RING_H

#include <cstdint>

// What a network game keeps about its last `Size` ticks, an entry per tick in a ring:
// tick t lives in entry t % Size until tick t + Size takes its place. An Entry has a
// `tick` member, None while it holds no tick.
template <typename Entry, uint32_t Size>
class GV_Tick_Ring {
 public:
  static const uint32_t None = 0xFFFFFFFFu;

  // Empties every entry.
  void Clear() {
    for (Entry& entry : entries) entry = Entry();
  }
  // The entry of `tick`, emptied first when it held an older tick.
  Entry& For(uint32_t tick) {
    Entry& entry = entries[tick % Size];
    if (entry.tick != tick) {
      entry = Entry();
      entry.tick = tick;
    }
    return entry;
  }
  // The entry of `tick`, or null when the ring no longer (or not yet) holds it.
  const Entry* Find(uint32_t tick) const {
    const Entry& entry = entries[tick % Size];
    return entry.tick == tick ? &entry : nullptr;
  }
  const Entry* begin() const { return entries; }
  const Entry* end() const { return entries + Size; }

 private:
  Entry entries[Size];
};

#endif
