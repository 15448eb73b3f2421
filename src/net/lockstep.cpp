#include "net/lockstep.h"

void GV_Lockstep::Reset(int local_player, uint32_t game_number) {
  slots.Clear();
  local = local_player;
  game = game_number & Turn_Game_Mask;
  next = 0;
  stamped = Input_Delay;
  remote_next = Input_Delay;
  out_of_step = false;
  // Nobody has pressed anything before the first ticks.
  for (uint32_t t = 0; t < Input_Delay; t++) {
    Slot& slot = Slot_For(t);
    slot.known[0] = slot.known[1] = true;
  }
}

bool GV_Lockstep::Stamp_Local(uint32_t keys, GV_Packet& out) {
  if (stamped > next + Input_Delay) return false;
  Slot& slot = Slot_For(stamped);
  slot.keys[local] = keys & Turn_Keys_Mask;
  slot.known[local] = true;
  out = GV_Packet();
  out.kind = Packet_Turns;
  out.tick = stamped;
  out.value = slot.keys[local];
  for (uint32_t back = 1; back <= Keys_Carried && back <= stamped; back++) {
    const Slot* before = Find(stamped - back);
    if (before) out.value |= before->keys[local] << (4 * back);
  }
  out.extra = game;
  // The peer reads the hash as that of the tick Input_Delay + 1 before the keys' tick:
  // keys stamped late (after a hold) go without it.
  const Slot* last = next > 0 && stamped == next + Input_Delay ? Find(next - 1) : nullptr;
  if (last && last->hash_tick[local] == next - 1) {
    out.extra |= Turn_Hashed;
    out.hash = last->hash[local];
  }
  stamped++;
  return true;
}

Packet_Verdict GV_Lockstep::Receive(const GV_Packet& packet) {
  if (packet.kind != Packet_Turns) return Packet_Bad_Kind;
  const uint32_t tick = packet.tick;
  // The ticks an honest peer can speak of: its first keys' on, no further back than
  // the history this side keeps, no further ahead than it can have stamped.
  if (tick < Input_Delay || tick > next + Future_Window || tick + History < remote_next) return Packet_Bad_Tick;
  // A packet of the game before (its quick copy may come late) or of no game of ours.
  if ((packet.extra & Turn_Game_Mask) != game) return Packet_Bad_Tick;
  // The hash it carries is that of the tick its sender played last, if any.
  const bool hashed = (packet.extra & Turn_Hashed) != 0;
  if (hashed && tick == Input_Delay) return Packet_Bad_Tick;
  const int remote = 1 - local;
  const uint32_t oldest = tick >= Input_Delay + Keys_Carried ? tick - Keys_Carried : Input_Delay;
  // The keys the peer still owes, in order, when this packet carries the next of them.
  for (uint32_t t = remote_next >= oldest ? remote_next : tick + 1; t <= tick; t++) {
    Slot& slot = Slot_For(t);
    slot.keys[remote] = (packet.value >> (4 * (tick - t))) & Turn_Keys_Mask;
    slot.known[remote] = true;
    remote_next = t + 1;
  }
  if (hashed) Set_Hash(remote, tick - Input_Delay - 1, packet.hash);
  return Packet_Taken;
}

void GV_Lockstep::Set_Hash(int side, uint32_t tick, uint32_t hash) {
  // A hash so old that its slot may already hold a coming tick's keys is not kept.
  if (tick + History <= next + Future_Window) return;
  Slot& slot = Slot_For(tick);
  // The peer's first word on a tick stands: its copies say the same, and a stale or
  // made-up packet cannot take it back.
  if (side != local && slot.hash_tick[side] == tick) return;
  slot.hash_tick[side] = tick;
  slot.hash[side] = hash;
  if (slot.hash_tick[0] == tick && slot.hash_tick[1] == tick && slot.hash[0] != slot.hash[1])
    out_of_step = true;
}

bool GV_Lockstep::Ready() const {
  const Slot* slot = Find(next);
  return slot && slot->known[0] && slot->known[1];
}

void GV_Lockstep::Take(uint32_t keys[2]) {
  const Slot& slot = Slot_For(next);
  keys[0] = slot.keys[0];
  keys[1] = slot.keys[1];
  next++;
}

void GV_Lockstep::Record_Hash(uint32_t hash) {
  if (next == 0) return;
  Set_Hash(local, next - 1, hash);
}

void GV_Lockstep::Write_Report(FILE* to) const {
  fprintf(to, "# tick keys1 keys2 hash_here hash_there (this side is player %d)\n", local + 1);
  const uint32_t first = next > History ? next - History : 0;
  for (uint32_t t = first; t < next; t++) {
    const Slot* slot = Find(t);
    if (!slot) continue;
    const int remote = 1 - local;
    fprintf(to, "%u %x %x ", t, slot->keys[0], slot->keys[1]);
    if (slot->hash_tick[local] == t)
      fprintf(to, "%08x ", slot->hash[local]);
    else
      fprintf(to, "- ");
    if (slot->hash_tick[remote] == t)
      fprintf(to, "%08x\n", slot->hash[remote]);
    else
      fprintf(to, "-\n");
  }
}
