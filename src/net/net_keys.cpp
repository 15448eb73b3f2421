#include "net/net_keys.h"

void GV_Net_Keys::Reset(int local_player, uint32_t game_number) {
  slots.Clear();
  local = local_player;
  game = game_number & Turn_Game_Mask;
  stamped = 0;
  remote_next = 0;
  out_of_step = false;
}

void GV_Net_Keys::Stamp_Local(uint32_t keys, uint32_t confirmed, uint32_t hash, GV_Packet& out) {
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
  // The confirmed game's hash, named by how many moves before this one it was confirmed.
  const uint32_t back = stamped - confirmed;
  if (confirmed > 0 && confirmed <= stamped && back <= Turn_Hash_Back_Most) {
    out.extra |= Turn_Hashed | back << Turn_Hash_Back_Shift;
    out.hash = hash;
  }
  stamped++;
}

Packet_Verdict GV_Net_Keys::Receive(const GV_Packet& packet) {
  if (packet.kind != Packet_Turns) return Packet_Bad_Kind;
  const uint32_t move = packet.tick;
  // The moves an honest peer can speak of: no further back than the history this side
  // keeps, no further ahead than it can have played.
  if (move > stamped + Future_Window || move + History < remote_next) return Packet_Bad_Tick;
  // A packet of the game before (its quick copy may come late) or of no game of ours.
  if ((packet.extra & Turn_Game_Mask) != game) return Packet_Bad_Tick;
  const bool hashed = (packet.extra & Turn_Hashed) != 0;
  const uint32_t back = (packet.extra & Turn_Hash_Back_Mask) >> Turn_Hash_Back_Shift;
  // A hash is of at least one move confirmed, never of moves after this one.
  if (hashed && back >= move) return Packet_Bad_Tick;
  const int remote = GV_Other_Side(local);
  const uint32_t oldest = move >= Keys_Carried ? move - Keys_Carried : 0;
  // The keys the peer still owes, in order, when this packet carries the next of them.
  for (uint32_t t = remote_next >= oldest ? remote_next : move + 1; t <= move; t++) {
    Slot& slot = Slot_For(t);
    slot.keys[remote] = (packet.value >> (4 * (move - t))) & Turn_Keys_Mask;
    slot.known[remote] = true;
    remote_next = t + 1;
  }
  if (hashed) Set_Hash(remote, move - back, packet.hash);
  return Packet_Taken;
}

uint32_t GV_Net_Keys::Remote_Keys(uint32_t move) const {
  const Slot* slot = Find(move);
  const int remote = GV_Other_Side(local);
  return slot && slot->known[remote] ? slot->keys[remote] : 0;
}

void GV_Net_Keys::Record_Hash(uint32_t moves, uint32_t hash) {
  if (moves > 0) Set_Hash(local, moves, hash);
}

void GV_Net_Keys::Set_Hash(int side, uint32_t moves, uint32_t hash) {
  const uint32_t move = moves - 1;
  // A hash so old that its slot may already hold a coming move's keys is not kept.
  if (move + History <= Latest() + Future_Window) return;
  Slot& slot = Slot_For(move);
  // The peer's first word on a move stands: its copies say the same, and a stale or
  // made-up packet cannot take it back.
  if (side != local && slot.hashed[side]) return;
  slot.hashed[side] = true;
  slot.hash[side] = hash;
  const int other = GV_Other_Side(side);
  if (slot.hashed[other] && slot.hash[other] != slot.hash[side]) out_of_step = true;
}

void GV_Net_Keys::Write_Report(FILE* to) const {
  fprintf(to, "# move keys1 keys2 hash_here hash_there (this side is player %d; a hash is of the game after the move)\n",
          local + 1);
  const uint32_t latest = Latest();
  const uint32_t first = latest > History ? latest - History : 0;
  for (uint32_t t = first; t < latest; t++) {
    const Slot* slot = Find(t);
    if (!slot) continue;
    const int remote = GV_Other_Side(local);
    fprintf(to, "%u %x %x ", t, slot->keys[0], slot->keys[1]);
    if (slot->hashed[local])
      fprintf(to, "%08x ", slot->hash[local]);
    else
      fprintf(to, "- ");
    if (slot->hashed[remote])
      fprintf(to, "%08x\n", slot->hash[remote]);
    else
      fprintf(to, "-\n");
  }
}
