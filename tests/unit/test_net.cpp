// The network game's protocol, keys and holds, between two sides that pass
// their packets through queues in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <thread>
#include <vector>

#include "app/main.h"
#include "app/meeting.h"
#include "app/menu.h"
#include "gfx/pictures.h"
#include "model/step.h"
#include "net/find_host.h"
#include "net/hold_sync.h"
#include "net/net_game.h"
#include "net/net_keys.h"
#include "net/pace.h"
#include "net/protocol.h"
#include "session/bindings.h"
#include "session/clock.h"
#include "session/countdown.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "session/replay.h"
#include "session/replay_file.h"
#include "support/sdl_env.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> Encoded(const GV_Packet& packet) {
  std::vector<uint8_t> bytes(Packet_Size);
  GV_Encode_Packet(packet, bytes.data());
  return bytes;
}

GV_Packet Turns(uint32_t tick, uint32_t keys) {
  GV_Packet packet;
  packet.kind = Packet_Turns;
  packet.tick = tick;
  packet.value = keys;
  packet.extra = 0;  // the game numbered 0, no hash
  return packet;
}

TEST(NetProtocol, PacketSurvivesTheWire) {
  GV_Packet sent;
  sent.kind = Packet_Start;
  sent.tick = 0x01020304;
  sent.value = 0xDEADBEEF;
  sent.extra = 3 * 16 + 9;
  sent.hash = 0x80000001;
  const std::vector<uint8_t> bytes = Encoded(sent);
  GV_Packet read;
  ASSERT_EQ(GV_Decode_Packet(bytes.data(), bytes.size(), read), Packet_Taken);
  EXPECT_EQ(read.kind, sent.kind);
  EXPECT_EQ(read.tick, sent.tick);
  EXPECT_EQ(read.value, sent.value);
  EXPECT_EQ(read.extra, sent.extra);
  EXPECT_EQ(read.hash, sent.hash);
}

// Every way a packet can be wrong, each on an otherwise good Turns packet.
TEST(NetProtocol, MalformedPacketsAreRefused) {
  struct Case {
    const char* what;
    size_t size;
    int byte;  // the byte to overwrite, or -1
    uint8_t value;
    Packet_Verdict verdict;
  };
  const Case cases[] = {
      {"empty", 0, -1, 0, Packet_Bad_Size},
      {"one byte short", Packet_Size - 1, -1, 0, Packet_Bad_Size},
      {"one byte long", Packet_Size + 1, -1, 0, Packet_Bad_Size},
      {"another game's mark", Packet_Size, 0, 'X', Packet_Bad_Mark},
      {"another version", Packet_Size, 2, Net_Version + 1, Packet_Bad_Mark},
      {"kind zero", Packet_Size, 3, 0, Packet_Bad_Kind},
      {"kind past the last", Packet_Size, 3, Packet_Kind_Last + 1, Packet_Bad_Kind},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Encoded(Turns(5, 1));
    bytes.resize(c.size + 1);  // room for the long case; the size passed decides
    if (c.size > Packet_Size) bytes[Packet_Size] = 0;
    if (c.byte >= 0) bytes[c.byte] = c.value;
    GV_Packet read;
    EXPECT_EQ(GV_Decode_Packet(bytes.data(), c.size, read), c.verdict) << c.what;
  }
}

TEST(NetProtocol, SettingsOutOfRangeAreRefused) {
  const uint32_t bad_settings[] = {0 * 16 + 0, 1 * 16 + 10, 4 * 16 + 1, 0xFFFFFFFFu};
  for (uint32_t settings : bad_settings) {
    GV_Packet start;
    start.kind = Packet_Start;
    start.extra = settings;
    const std::vector<uint8_t> bytes = Encoded(start);
    GV_Packet read;
    EXPECT_EQ(GV_Decode_Packet(bytes.data(), bytes.size(), read), Packet_Bad_Value) << settings;
  }
}

TEST(NetProtocol, HelloOfAnotherVersionIsReadSoItCanBeAnswered) {
  GV_Packet hello;
  hello.kind = Packet_Hello;
  std::vector<uint8_t> bytes = Encoded(hello);
  bytes[2] = Net_Version + 7;
  GV_Packet read;
  EXPECT_EQ(GV_Decode_Packet(bytes.data(), bytes.size(), read), Packet_Taken);
  EXPECT_EQ(GV_Packet_Version(bytes.data(), bytes.size()), Net_Version + 7);
}

// A joiner's question for a host and the host's answer, in the packets' layout: each
// case is an encoded packet with one change.
TEST(NetProtocol, QuestionsForAHostAndTheirAnswers) {
  struct Case {
    const char* what;
    uint8_t kind;
    uint32_t port;
    uint8_t version;
    size_t size;
    Packet_Verdict verdict;
  };
  const Case cases[] = {
      {"a question", Packet_Where, 0, Net_Version, Packet_Size, Packet_Taken},
      {"a question of another version (answered, in this one)", Packet_Where, 0, Net_Version + 1, Packet_Size,
       Packet_Taken},
      {"an answer", Packet_Here, 24512, Net_Version, Packet_Size, Packet_Taken},
      {"the highest port", Packet_Here, 65535, Net_Version, Packet_Size, Packet_Taken},
      {"port zero", Packet_Here, 0, Net_Version, Packet_Size, Packet_Bad_Value},
      {"no port at all", Packet_Here, 65536, Net_Version, Packet_Size, Packet_Bad_Value},
      {"an answer of another version", Packet_Here, 24512, Net_Version - 1, Packet_Size, Packet_Bad_Mark},
      {"a question cut short", Packet_Where, 0, Net_Version, Packet_Size - 1, Packet_Bad_Size},
      {"an answer cut short", Packet_Here, 24512, Net_Version, 4, Packet_Bad_Size},
  };
  for (const Case& c : cases) {
    GV_Packet packet;
    packet.kind = c.kind;
    packet.value = c.port;
    std::vector<uint8_t> bytes = Encoded(packet);
    bytes[2] = c.version;
    GV_Packet read;
    ASSERT_EQ(GV_Decode_Packet(bytes.data(), c.size, read), c.verdict) << c.what;
    if (c.verdict != Packet_Taken) continue;
    EXPECT_EQ(read.kind, c.kind) << c.what;
    EXPECT_EQ(read.value, c.port) << c.what;
  }
}

// Two sides' keys whose packets travel through queues; each queue holds packets in order
// and delivers them when the test says. Each side plays ahead of the other's keys as a
// network game does, at most GV_Rollback::Most_Ahead moves, and confirms the moves it
// knows both sides' keys of; the hash of its confirmed game folds those keys.
struct Pair {
  GV_Net_Keys side[2];
  std::deque<std::vector<uint8_t>> wire[2];       // wire[s]: packets on their way to side s
  std::vector<uint32_t> local[2];                 // the keys each side played
  std::vector<std::vector<uint32_t>> confirmed[2];  // both players' keys of each confirmed move
  uint32_t hash[2] = {0, 0};                      // each side's hash of its confirmed game

  Pair() {
    side[0].Reset(0);
    side[1].Reset(1);
  }
  uint32_t Confirmed(int s) const { return static_cast<uint32_t>(confirmed[s].size()); }
  void Confirm(int s) {
    while (Confirmed(s) < side[s].Stamped() && Confirmed(s) < side[s].Remote_Next()) {
      const uint32_t move = Confirmed(s);
      std::vector<uint32_t> both(2);
      both[s] = local[s][move];
      both[1 - s] = side[s].Remote_Keys(move);
      confirmed[s].push_back(both);
      hash[s] = hash[s] * 31u + both[0] * 17u + both[1] + 1u;
    }
  }
  // Side s plays its next move with `keys` unless it is too far ahead: true when it did.
  bool Step(int s, uint32_t keys) {
    Confirm(s);
    if (side[s].Stamped() - Confirmed(s) >= GV_Rollback::Most_Ahead) return false;
    GV_Packet out;
    side[s].Record_Hash(Confirmed(s), hash[s]);
    side[s].Stamp_Local(keys, Confirmed(s), hash[s], out);
    local[s].push_back(keys & Turn_Keys_Mask);
    wire[1 - s].push_back(Encoded(out));
    return true;
  }
  // Both sides play `moves` moves with nothing pressed, every packet delivered at once.
  void Play_In_Step(int moves) {
    for (int t = 0; t < moves; t++) {
      Step(0, 0);
      Step(1, 0);
      Deliver(0);
      Deliver(1);
    }
  }
  void Deliver(int s) {
    while (!wire[s].empty()) {
      GV_Packet packet;
      ASSERT_EQ(GV_Decode_Packet(wire[s].front().data(), Packet_Size, packet), Packet_Taken);
      ASSERT_EQ(side[s].Receive(packet), Packet_Taken);
      wire[s].pop_front();
    }
    Confirm(s);
  }
  // Both sides confirmed the same keys for every move both confirmed.
  void Expect_Same_Keys(size_t at_least) const {
    const size_t common = std::min(confirmed[0].size(), confirmed[1].size());
    ASSERT_GE(common, at_least);
    for (size_t t = 0; t < common; t++) ASSERT_EQ(confirmed[0][t], confirmed[1][t]) << "move " << t;
  }
};

TEST(NetKeys, BothSidesConfirmTheSameKeysForEveryMove) {
  Pair pair;
  srand(3);
  // The two sides run at their own pace; packets arrive in bursts.
  for (int round = 0; round < 2000; round++) {
    const int s = rand() % 2;
    pair.Step(s, static_cast<uint32_t>(rand() % 16));
    if (rand() % 3 == 0) pair.Deliver(rand() % 2);
  }
  pair.Deliver(0);
  pair.Deliver(1);
  pair.Expect_Same_Keys(100);
  EXPECT_FALSE(pair.side[0].Out_Of_Step());
  EXPECT_FALSE(pair.side[1].Out_Of_Step());
}

// A key acts at the move it was pressed before: the packet of that move carries it, and
// the other side knows it as that move's. A side plays at most Most_Ahead moves beyond
// the other's keys.
TEST(NetKeys, KeysActAtTheNextMoveAndASidePlaysOnlySoFarAhead) {
  Pair pair;
  ASSERT_TRUE(pair.Step(0, 0x4));
  pair.Deliver(1);
  ASSERT_EQ(pair.side[1].Remote_Next(), 1u);
  EXPECT_EQ(pair.side[1].Remote_Keys(0), 0x4u);
  for (uint32_t move = 1; move < GV_Rollback::Most_Ahead; move++) ASSERT_TRUE(pair.Step(0, 0)) << move;
  EXPECT_FALSE(pair.Step(0, 0)) << "played further ahead than the bound";
  ASSERT_TRUE(pair.Step(1, 0x8));
  pair.Deliver(0);
  EXPECT_TRUE(pair.Step(0, 0));
  EXPECT_EQ(pair.confirmed[0][0], (std::vector<uint32_t>{0x4, 0x8}));
}

TEST(NetKeys, ADifferentHashPutsBothSidesOutOfStep) {
  Pair pair;
  pair.Play_In_Step(20);
  ASSERT_FALSE(pair.side[0].Out_Of_Step());
  // Side 1's game drifts from the next move on.
  pair.hash[1] ^= 12345;
  pair.Play_In_Step(3);
  EXPECT_TRUE(pair.side[0].Out_Of_Step());
}

// Keys travel twice, so a copy of an old packet is no fault; but the hash it carries
// cannot take back what the first copy said.
TEST(NetKeys, AStaleCopyWithAnotherHashChangesNothing) {
  Pair pair;
  pair.Play_In_Step(20);
  GV_Packet stale = Turns(10, 0);
  stale.extra = Turn_Hashed | 2u << Turn_Hash_Back_Shift;
  stale.hash = 0xBAD;
  EXPECT_EQ(pair.side[0].Receive(stale), Packet_Taken);
  EXPECT_FALSE(pair.side[0].Out_Of_Step());
}

// Packets of a peer that are stale, made up or far ahead are refused; a copy changes
// nothing.
TEST(NetKeys, MovesOutOfReachAreRefused) {
  GV_Net_Keys host;
  host.Reset(0);
  struct Case {
    const char* what;
    uint32_t move;
    uint32_t extra;
  };
  const Case cases[] = {
      {"far future", 0x7FFFFFFF, 0},
      {"beyond what a peer can have played", GV_Net_Keys::Future_Window + 1, 0},
      {"another game's", 1, 40},
      {"a hash of no move confirmed", 0, Turn_Hashed},
      {"a hash of moves after its own", 3, Turn_Hashed | 3u << Turn_Hash_Back_Shift},
  };
  for (const Case& c : cases) {
    GV_Packet packet = Turns(c.move, 1);
    packet.extra = c.extra;
    EXPECT_EQ(host.Receive(packet), Packet_Bad_Tick) << c.what;
  }
  EXPECT_EQ(host.Receive(Turns(0, 1)), Packet_Taken);
  EXPECT_EQ(host.Receive(Turns(0, 2)), Packet_Taken) << "a copy";
  EXPECT_EQ(host.Remote_Keys(0), 1u) << "the first keys stand as they came";
  for (uint32_t move = 1; move <= GV_Net_Keys::Future_Window; move++)
    ASSERT_EQ(host.Receive(Turns(move, 0)), Packet_Taken) << move;
}

// Packets lost on the way: the next one carries the lost keys along; after a longer gap
// the late copies fill it in. Either way both sides confirm the same keys.
TEST(NetKeys, LostKeysComeWithTheNextPacketOrItsLateCopy) {
  const size_t lost_in_a_row[] = {1, GV_Net_Keys::Keys_Carried, GV_Net_Keys::Keys_Carried + 2};
  for (size_t lost : lost_in_a_row) {
    Pair pair;
    // Every packet also travels reliably: its copy comes, in order, after those lost.
    std::deque<std::vector<uint8_t>> late;
    size_t dropped = 0;
    for (uint32_t t = 0; t < 60; t++) {
      pair.Step(0, t % 16);
      pair.Step(1, (t * 7) % 16);
      // Side 1's packets from its tenth move on are lost, and their copies come later.
      while (t >= 10 && dropped < lost && !pair.wire[0].empty()) {
        late.push_back(pair.wire[0].front());
        pair.wire[0].pop_front();
        dropped++;
      }
      if (t >= 10 && t < 20) late.insert(late.end(), pair.wire[0].begin(), pair.wire[0].end());
      if (t == 20) pair.wire[0].insert(pair.wire[0].end(), late.begin(), late.end());
      pair.Deliver(0);
      pair.Deliver(1);
    }
    pair.Expect_Same_Keys(40);
    EXPECT_FALSE(pair.side[0].Out_Of_Step()) << lost << " lost";
  }
}

TEST(NetKeys, ReportListsTheLastMoves) {
  Pair pair;
  for (int t = 0; t < 100; t++) {
    pair.Step(0, static_cast<uint32_t>(t % 16));
    pair.Step(1, 0);
    pair.Deliver(0);
    pair.Deliver(1);
  }
  char* text = nullptr;
  size_t size = 0;
  FILE* report = open_memstream(&text, &size);
  pair.side[0].Write_Report(report);
  fclose(report);
  std::string lines(text, size);
  free(text);
  EXPECT_NE(lines.find("\n99 "), std::string::npos);
  EXPECT_EQ(lines.find("\n30 "), std::string::npos);  // older than the history
}

}  // namespace

namespace {

// Two sides' holds kept the same: each step is what one side's player does, then what
// the hold messages and the keys pressed for the peer make of it.
TEST(NetHold, BothSidesFollowEachOthersHold) {
  struct Side {
    GV_Hold_Sync sync;
    uint32_t hold = Hold_None;
  } side[2];
  auto settle = [&side] {
    for (int round = 0; round < 4; round++) {
      for (int s = 0; s < 2; s++) {
        uint32_t told = 0, stop = 0;
        if (side[s].sync.Local(side[s].hold, 10, told, stop)) side[1 - s].sync.Remote(told, stop);
        const int action = side[s].sync.Key_To_Follow(side[s].hold);
        if (action == Action_Pause) side[s].hold = Hold_Pause;
        if (action == Action_Quit) side[s].hold = Hold_Quit;
        if (action == Action_Resume || action == GV_Hold_Sync::No_Key) side[s].hold = Hold_None;
      }
    }
  };
  struct Step {
    int who;
    uint32_t hold;  // what that side's player brings it to
  } steps[] = {{1, Hold_Pause}, {0, Hold_None}, {0, Hold_Pause}, {0, Hold_None},  {1, Hold_Quit},
               {0, Hold_None},  {0, Hold_Quit}, {1, Hold_None},  {1, Hold_Pause}, {1, Hold_None}};
  for (const Step& step : steps) {
    side[step.who].hold = step.hold;
    settle();
    EXPECT_EQ(side[0].hold, step.hold) << "after side " << step.who << " went to " << step.hold;
    EXPECT_EQ(side[1].hold, step.hold) << "after side " << step.who << " went to " << step.hold;
  }
}

// Two games whose holds follow each other, with the lag of a real network: a told hold
// reaches the other side only at its next look, and the key pressed for it is carried
// out by the input thread one look later. Each look is a pass of the move wait and, when
// the game may move, one move.
struct Held_Pair : Pair {
  GV_Hold_Sync sync[2];
  uint32_t hold[2] = {Hold_None, Hold_None};  // each side's hold as its input thread has it
  int pressed[2] = {-1, -1};                  // a key pressed for the peer, not yet carried out
  std::deque<GV_Packet> holds[2];             // told holds on their way to side s

  void Look(int s) {
    Deliver(s);
    while (!holds[s].empty()) {
      sync[s].Remote(holds[s].front().value, holds[s].front().tick);
      holds[s].pop_front();
    }
    if (pressed[s] == Action_Pause) hold[s] = Hold_Pause;
    if (pressed[s] == Action_Resume) hold[s] = Hold_None;
    GV_Packet told;
    told.kind = Packet_Hold;
    const uint32_t played = side[s].Stamped();
    if (sync[s].Local(hold[s], played, told.value, told.tick) || sync[s].Reach(hold[s], played, told.value, told.tick))
      holds[1 - s].push_back(told);
    pressed[s] = sync[s].Key_To_Follow(hold[s]);
    if (sync[s].At(played, hold[s]) == GV_Hold_Sync::Hold) return;
    if (sync[s].May_Stamp(played, hold[s])) Step(s, 0);
  }
  void Settle() {
    for (int round = 0; round < 40; round++) {
      Look(0);
      Look(1);
    }
  }
};

// One side's computer stops for a while, and the other plays on ahead of its keys; then
// one of the two pauses. Both must stop before the same move, with every move before it
// confirmed, or the two paused pictures show different moves. The side that paused may
// be behind the other (which then names its own stop, and the first catches up) or
// ahead. After the pause both go on in step.
TEST(NetHold, APauseStopsBothSidesAtTheSameConfirmedMove) {
  struct Case {
    int runs_ahead;  // the side that plays on while the other is stopped
    int pauses;      // the side whose player pauses
    int behind;      // how many moves the stopped side plays before the pause
  };
  const Case cases[] = {{0, 0, 0}, {0, 0, 2}, {0, 0, 5}, {0, 1, 0}, {0, 1, 3}, {1, 0, 0}, {1, 0, 4}, {1, 1, 1}};
  for (const Case& c : cases) {
    Held_Pair pair;
    for (int t = 0; t < 20; t++) {
      pair.Look(0);
      pair.Look(1);
    }
    const int stopped = 1 - c.runs_ahead;
    for (int t = 0; t < 10; t++) pair.Look(c.runs_ahead);
    for (int t = 0; t < c.behind; t++) pair.Look(stopped);
    pair.hold[c.pauses] = Hold_Pause;
    pair.Settle();
    const std::string what = "side " + std::to_string(c.runs_ahead) + " ahead, side " +
                             std::to_string(c.pauses) + " paused, " + std::to_string(c.behind) + " behind";
    ASSERT_EQ(pair.hold[1 - c.pauses], Hold_Pause) << what;
    EXPECT_EQ(pair.side[0].Stamped(), pair.side[1].Stamped()) << what;
    EXPECT_EQ(pair.Confirmed(0), pair.side[0].Stamped()) << what;
    EXPECT_EQ(pair.Confirmed(1), pair.side[1].Stamped()) << what;
    pair.hold[1 - c.pauses] = Hold_None;
    pair.Settle();
    ASSERT_EQ(pair.hold[c.pauses], Hold_None) << what;
    const size_t moves = pair.confirmed[0].size();
    for (int t = 0; t < 10; t++) {
      pair.Look(0);
      pair.Look(1);
    }
    EXPECT_GT(pair.confirmed[0].size(), moves) << "play went on after the pause: " << what;
    pair.Expect_Same_Keys(moves);
    EXPECT_FALSE(pair.side[0].Out_Of_Step()) << what;
    EXPECT_FALSE(pair.side[1].Out_Of_Step()) << what;
  }
}
}  // namespace

namespace {

// Two computers' moves on a millisecond clock: the host's clock runs fast, the
// joiner starts `start_late` after it, keys take `trip` (give or take a few ms) each way
// and each side plays at most Most_Ahead moves beyond the other's keys, as in a network
// game: further ahead it has to hold (a stall).
struct Two_Clocks {
  bool paced = true;
  double periods[2] = {89, 90};
  int start_late = 50;
  int trip = 50;

  int stalls = 0;     // moves that found the peer's keys missing when due
  int leads[2] = {};  // what each side made of its lead at the end

  void Run(uint32_t ticks) {
    struct Keys {
      double at;
      uint32_t tick;
      uint32_t value;
    };
    std::deque<Keys> wire[2];  // wire[s]: on the way to side s
    GV_Net_Pace pace[2];
    uint32_t next[2] = {0, 0};
    uint32_t heard_up_to[2] = {0, 0};
    double due[2] = {0, static_cast<double>(start_late)};
    int sent = 0;
    for (int now = 0; next[0] < ticks || next[1] < ticks; now++) {
      for (int s = 0; s < 2; s++) {
        while (!wire[s].empty() && wire[s].front().at <= now) {
          pace[s].Arrived(wire[s].front().tick, static_cast<uint32_t>(now));
          int offset = 0;
          if (GV_Net_Pace::Decode(wire[s].front().value, offset)) pace[s].Peer_Offset(offset);
          heard_up_to[s] = wire[s].front().tick + 1;
          wire[s].pop_front();
        }
        if (next[s] >= ticks || now < std::ceil(due[s])) continue;
        if (next[s] >= heard_up_to[s] + GV_Rollback::Most_Ahead) continue;
        if (now > std::ceil(due[s])) stalls++;
        pace[s].Stamped(next[s], static_cast<uint32_t>(now));
        int offset = 0;
        const bool known = pace[s].Own_Offset(offset);
        const double jitter = (sent++ * 7) % 5;  // the network is never quite even
        wire[1 - s].push_back({now + trip + jitter, next[s], GV_Net_Pace::Encode(known, offset)});
        next[s]++;
        due[s] = now + periods[s] + (paced ? pace[s].Hold_Back() : 0);
      }
    }
    for (int s = 0; s < 2; s++) leads[s] = pace[s].Lead();
  }
};

}  // namespace

TEST(NetPace, TheSideThatRunsAheadWaitsBeforeItStalls) {
  Two_Clocks free_running;
  free_running.paced = false;
  free_running.Run(3000);
  EXPECT_GT(free_running.stalls, 0) << "the fast clock never ran the whole way ahead";

  Two_Clocks paced;
  paced.Run(3000);
  EXPECT_EQ(paced.stalls, 0);
  // Both see the same lead from either end, and it stays within what is left alone.
  EXPECT_LE(std::abs(paced.leads[0]), GV_Net_Pace::Tolerance_Ms + GV_Net_Pace::Most_Hold_Back_Ms);
  EXPECT_LE(std::abs(paced.leads[0] + paced.leads[1]), 1);
}

TEST(NetPace, OffsetsSurviveTheWireAndStayInReach) {
  const int offsets[] = {0, 1, -1, 270, -270, 29999, -29999};
  for (int offset : offsets) {
    int read = 12345;
    ASSERT_TRUE(GV_Net_Pace::Decode(GV_Net_Pace::Encode(true, offset), read)) << offset;
    EXPECT_EQ(read, offset);
  }
  int read = 0;
  EXPECT_FALSE(GV_Net_Pace::Decode(GV_Net_Pace::Encode(false, 5), read)) << "no offset known yet";
  ASSERT_TRUE(GV_Net_Pace::Decode(GV_Net_Pace::Encode(true, 1 << 20), read));
  EXPECT_EQ(read, 30000) << "an offset beyond reach is held at its edge";
  // Whatever a peer sends in the upper half decodes to an offset within reach.
  ASSERT_TRUE(GV_Net_Pace::Decode(0xFFFF0000u, read));
  EXPECT_LE(read, 30000);
}

namespace {

// A network game and its other side in one process, over 127.0.0.1: the game under test
// is this computer's, the other side a bare link (or bare ENet) that the test speaks for.
class NetGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GV_Test_Open_Screen(); }
  void SetUp() override {
    Game = true;
    GV_Program.Set_Pause(0);
    GrimsyVypra.Set_Mode(Mode_Instant_Head_To_Head);
    GrimsyVypra.Set_Difficulty(9);
    ASSERT_NE(port = Listen(game.link), 0) << "no free port";
  }
  void TearDown() override {
    game.End();
    game.link.Close();
  }

  // Listens on a port of its own: other tests (and other builds' tests) run at the same
  // time on this machine.
  static uint16_t Listen(GV_Net_Link& link) {
    std::string error;
    for (unsigned attempt = 0; attempt < 20; attempt++) {
      const uint16_t port = static_cast<uint16_t>(30000 + (getpid() * 31u + attempt * 977u) % 20000u);
      if (link.Listen(port, error)) return port;
    }
    return 0;
  }
  // Hears the link until a joiner is there that asked for a game, for at most 3 s.
  bool Joiner_Comes() {
    for (Uint32 from = SDL_GetTicks(); SDL_GetTicks() - from < 3000; SDL_Delay(5)) {
      game.Hear_Between_Games();
      if (game.Joiner_Ready()) return true;
    }
    return false;
  }
  bool Join(GV_Net_Link& joiner) {
    std::string error;
    return joiner.Connect("127.0.0.1", port, 2000, error) && Joiner_Comes();
  }
  // The host plays its moves, as far ahead as it may, until its game breaks off; how
  // long that took (wall clock).
  Uint32 Play_Until_Broken(Uint32 limit_ms) {
    GV_New_Round(round);
    GV_Setup_Game(GV_Program_Model);
    GV_Open_Gates(GV_Program_Model);
    const Uint32 from = SDL_GetTicks();
    while (SDL_GetTicks() - from < limit_ms) {
      const int waited = game.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0);
      if (waited == Wait_Broken) break;
      Play(waited == Wait_Move);
    }
    return SDL_GetTicks() - from;
  }
  // The joiner is there and the host started: the joiner's Start packet (the game's seed).
  // A new round's game set up on this side, its gates open for the first move's keys.
  void Set_Up_Play() {
    GV_New_Round(round);
    GV_Setup_Game(GV_Program_Model);
    GV_Open_Gates(GV_Program_Model);
  }
  GV_Packet Start_With(GV_Net_Link& joiner) {
    GV_Packet start;
    if (!Join(joiner)) return start;
    game.Start_As_Host();
    for (Uint32 from = SDL_GetTicks(); start.kind != Packet_Start && SDL_GetTicks() - from < 2000;) joiner.Poll(start, 10);
    return start;
  }
  // The joiner's keys for `move`, with those of the moves before it in `value`, of the
  // game `start` began.
  static GV_Packet Joiner_Turns(const GV_Packet& start, uint32_t move, uint32_t value) {
    GV_Packet turns;
    turns.kind = Packet_Turns;
    turns.tick = move;
    turns.value = value;
    turns.extra = start.value & Turn_Game_Mask;
    return turns;
  }
  // One tick of the host's game on the screen: a move when `move`, else only what came.
  void Play(bool move) { game.Play_Tick(GV_Program_Model, round.map.get(), move, no_input_thread); }
  // The host's next move, due at once.
  void Play_Next_Move() {
    ASSERT_EQ(game.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0), Wait_Move);
    Play(true);
  }

  // A recorded game with `joiner` in which the joiner's keys come for the first two moves
  // (up at move 0) and the host plays five, down at move 2: three ahead of the agreed.
  void Play_Ahead_Of_The_Joiner(GV_Net_Link& joiner) {
    const GV_Packet start = Start_With(joiner);
    ASSERT_EQ(start.kind, Packet_Start);
    GV_Record_Begin(GV_Program_Model);
    GV_Setup_Game(GV_Program_Model);
    GV_Play_Keyed(GV_Program_Model, nullptr, [](GV_Model& model, GV_Events&) { GV_Open_Gates(model); });
    joiner.Send(Joiner_Turns(start, 1, 1 << 4));
    for (int move = 0; move < 5; move++) {
      game.Local_Keys(move == 2 ? 2 : 0);
      Play_Next_Move();
      SDL_Delay(20);  // the joiner's keys arrive meanwhile
    }
  }

  GV_Net_Game game;
  uint16_t port = 0;
  GV_Round round;
  SDL_Thread* no_input_thread = nullptr;
};

// A joiner whose program was killed: gone without a word, its ENet answers nothing.
struct Killed_Joiner {
  ENetHost* host = nullptr;
  bool Connect(uint16_t port) {
    host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    ENetPeer* peer = host ? enet_host_connect(host, &address, 2, 0) : nullptr;
    ENetEvent event;
    if (!peer || enet_host_service(host, &event, 2000) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT)
      return false;
    GV_Packet hello;
    hello.kind = Packet_Hello;
    uint8_t bytes[Packet_Size];
    GV_Encode_Packet(hello, bytes);
    enet_peer_send(peer, 0, enet_packet_create(bytes, Packet_Size, ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host);
    return true;
  }
  void Kill() {
    if (host) enet_host_destroy(host);
    host = nullptr;
  }
  ~Killed_Joiner() { Kill(); }
};

// The host gives a killed joiner up: from then on the connection is gone, so START waits
// for a joiner and a new one is let in at once (not turned away as a second player).
TEST_F(NetGame, AJoinerGivenUpIsGoneAtOnce) {
  Killed_Joiner killed;
  ASSERT_TRUE(killed.Connect(port));
  ASSERT_TRUE(Joiner_Comes());
  game.Start_As_Host();
  killed.Kill();
  Play_Until_Broken(15000);
  ASSERT_TRUE(game.Stats().lost_peer);
  EXPECT_FALSE(game.link.Has_Peer());
  game.Hear_Between_Games();
  EXPECT_FALSE(game.Joiner_Ready()) << "START would begin a game against nobody";
  GV_Net_Link next;
  EXPECT_TRUE(Join(next)) << "a new joiner was not let in";
}

// A joiner that is still there but plays no more (its game gone, or stopped and given
// up): it says it is alive, but sends no keys for the tick the host waits on. The host
// gives it up after the silence limit, and the joiner hears of it.
TEST_F(NetGame, APeerThatSendsNoKeysIsGivenUpAfterTheSilenceLimit) {
  GV_Net_Link joiner;
  ASSERT_TRUE(Join(joiner));
  game.Start_As_Host();
  std::atomic<bool> told_gone{false};
  std::thread alive([&joiner, &told_gone] {
    GV_Packet alive, heard;
    alive.kind = Packet_Alive;
    for (Uint32 from = SDL_GetTicks(); SDL_GetTicks() - from < 10000 && !told_gone;) {
      joiner.Send(alive);
      if (joiner.Poll(heard, 100) == GV_Net_Link::Peer_Left) told_gone = true;
    }
    joiner.Close();
  });
  const Uint32 took = Play_Until_Broken(15000);
  alive.join();
  EXPECT_TRUE(game.Stats().lost_peer);
  EXPECT_LT(took, GV_Net_Game::Silence_Limit_Ms + 2000);
  EXPECT_TRUE(told_gone) << "the joiner was never told";
}

// A game gone out of step keeps this side's replay of it so far and names it in the
// report, so that both sides' replays can be watched and compared.
TEST_F(NetGame, OutOfStepKeepsThisSidesReplayAndTheReportNamesIt) {
  GV_Test_Temp_Dir dir;
  GV_Net_Link joiner;
  ASSERT_TRUE(Join(joiner));
  game.Start_As_Host();
  // As a game records: its set-up's part (the gates opened after the countdown) first.
  GV_Record_Begin(GV_Program_Model);
  GV_Play_Keyed(GV_Program_Model, nullptr, [](GV_Model& model, GV_Events&) { GV_Open_Gates(model); });
  GV_Packet bye;
  bye.kind = Packet_Bye;
  bye.value = Bye_Out_Of_Step;
  joiner.Send(bye);
  Play_Until_Broken(5000);
  ASSERT_TRUE(game.Stats().out_of_step);
  const std::string report = dir.Read(GV_Net_Game::Report_File);
  const std::string named = "this side's replay of the game: ";
  const size_t at = report.find(named);
  ASSERT_NE(at, std::string::npos) << report;
  const std::string path = report.substr(at + named.size(), report.find('\n', at) - at - named.size());
  GV_Replay kept;
  EXPECT_EQ(GV_Read_Replay_File(path.c_str(), kept), "") << path;
}

// After a game the host's START begins the next one only once the joiner's player asked
// for it too (Return on its game-over picture); its hello counts for the first.
TEST_F(NetGame, TheNextGameWaitsForTheJoinersReturn) {
  GV_Net_Link joiner;
  ASSERT_TRUE(Join(joiner));
  game.Start_As_Host();
  game.End();
  game.Hear_Between_Games();
  EXPECT_FALSE(game.Joiner_Ready()) << "the joiner still shows the game before";
  GV_Packet ready;
  ready.kind = Packet_Ready;
  joiner.Send(ready);
  EXPECT_TRUE(Joiner_Comes());
}

// A plain datagram socket on 127.0.0.1, as a stranger on the network (or a host of
// another version) uses one.
struct Plain_Socket {
  ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  uint16_t port = 0;
  ~Plain_Socket() { enet_socket_destroy(socket); }
  // Takes a port of its own; false when none was free.
  bool Bind() {
    for (unsigned attempt = 0; attempt < 20; attempt++) {
      ENetAddress address;
      address.host = ENET_HOST_ANY;
      address.port = static_cast<uint16_t>(30000 + (getpid() * 37u + attempt * 1013u + 500u) % 20000u);
      if (enet_socket_bind(socket, &address) == 0) return (port = address.port) != 0;
    }
    return false;
  }
  void Send(const ENetAddress& to, std::vector<uint8_t> bytes) {
    ENetBuffer buffer;
    buffer.data = bytes.data();
    buffer.dataLength = bytes.size();
    enet_socket_send(socket, &to, &buffer, 1);
  }
  void Send(uint16_t to_port, const std::vector<uint8_t>& bytes) {
    ENetAddress to;
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = to_port;
    Send(to, bytes);
  }
  // The size of the first datagram to come within `timeout_ms`, or 0; its sender in `from`.
  int Receive(uint32_t timeout_ms, std::vector<uint8_t>& bytes, ENetAddress& from) {
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    if (enet_socket_wait(socket, &condition, timeout_ms) != 0 || !(condition & ENET_SOCKET_WAIT_RECEIVE))
      return 0;
    bytes.assign(64, 0);
    ENetBuffer buffer;
    buffer.data = bytes.data();
    buffer.dataLength = bytes.size();
    const int size = enet_socket_receive(socket, &from, &buffer, 1);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return size > 0 ? size : 0;
  }
};

std::vector<uint8_t> Packet_Of(uint8_t kind, uint32_t value = 0, uint8_t version = Net_Version) {
  GV_Packet packet;
  packet.kind = kind;
  packet.value = value;
  std::vector<uint8_t> bytes = Encoded(packet);
  bytes[2] = version;
  return bytes;
}

// A key pressed on this computer acts at its next move, before the other side has said
// anything of it; the other side's keys that come later and turn its snake otherwise
// than predicted correct the game on screen to what both keys make of it.
TEST_F(NetGame, OwnKeysActAtTheNextMoveAndTheOthersCorrectTheGameShown) {
  GV_Net_Link joiner;
  const GV_Packet start = Start_With(joiner);
  ASSERT_EQ(start.kind, Packet_Start);
  Set_Up_Play();
  const GV_Model set_up = GV_Program_Model;
  Play_Next_Move();
  game.Local_Keys(2);  // down
  Play_Next_Move();
  EXPECT_EQ(GV_Program_Model.snakes[0].Get_Current_Direction(), Dir_Down) << "the key waited for the other side";
  Play_Next_Move();

  // The joiner's player turned up at the second move: the host learns it only now.
  joiner.Send(Joiner_Turns(start, 1, 1 << 0 | 0 << 4));  // up at move 1, nothing at move 0
  for (Uint32 from = SDL_GetTicks(); GV_Program_Model.snakes[1].Get_Current_Direction() != Dir_Up;) {
    ASSERT_LT(SDL_GetTicks() - from, 2000u) << "the correction never showed";
    ASSERT_NE(game.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0), Wait_Broken);
    Play(false);
    SDL_Delay(1);
  }
  // The game shown is the game both keys make: played here alone from the set-up game.
  GV_Model both = set_up;
  GV_Events events;
  const unsigned keys[3][2] = {{0, 0}, {2, 1}, {0, 0}};
  for (const auto& move : keys) {
    for (int p = 0; p < 2; p++) GV_Take_Held_Model_Turn(both, p, move[p]);
    GV_Step(both, events);
  }
  EXPECT_EQ(GV_Hash_Model(GV_Program_Model), GV_Hash_Model(both));
  EXPECT_EQ(game.Rollback_Stats().corrections, 1u);
}

// With turn_queue, down then left within one move turn the host's snake down at the
// next move and left at the one after, and the keys sent say so: the other side, given
// them, plays the same game.
TEST_F(NetGame, AQuickSecondTurnIsKeptForTheMoveAfter) {
  GV_Net_Link joiner;
  const GV_Packet start = Start_With(joiner);
  ASSERT_EQ(start.kind, Packet_Start);
  Set_Up_Play();
  GV_Turn_Queue = true;
  Play_Next_Move();
  game.Local_Keys(2);      // down
  game.Local_Keys(2 | 4);  // left, down still held
  Play_Next_Move();
  EXPECT_EQ(GV_Program_Model.snakes[0].Get_Current_Direction(), Dir_Down);
  Play_Next_Move();
  EXPECT_EQ(GV_Program_Model.snakes[0].Get_Current_Direction(), Dir_Left) << "the second turn was lost";
  GV_Turn_Queue = false;
}

// The other side's keys are timed as they came, not when this side looked: a side that
// slept through their arrival until its next move still tells the other how far apart
// the two really are (here both play move 0 at once), so the pace can bring them together.
TEST_F(NetGame, TheOtherSidesKeysAreTimedAsTheyArrive) {
  GV_Net_Link joiner;
  const GV_Packet start = Start_With(joiner);
  ASSERT_EQ(start.kind, Packet_Start);
  Set_Up_Play();
  Play_Next_Move();
  joiner.Send(Joiner_Turns(start, 0, 0));
  const Uint32 slept_ms = 300;
  SDL_Delay(slept_ms);  // this side sleeps until its next move, as in play
  Play_Next_Move();
  int offset = -1;
  GV_Packet heard;
  for (Uint32 from = SDL_GetTicks(); SDL_GetTicks() - from < 2000;) {
    if (joiner.Poll(heard, 10) == GV_Net_Link::Got_Packet && heard.kind == Packet_Turns && heard.tick == 1) break;
  }
  ASSERT_EQ(heard.kind, Packet_Turns);
  ASSERT_TRUE(GV_Net_Pace::Decode(heard.value, offset)) << "the host sent no offset";
  EXPECT_LT(offset, static_cast<int>(slept_ms / 2)) << "timed when the host looked";
}

// The key the network game pressed for this side's input thread, if any (SDL's queue).
// Hands the next event this side's game asked for (a hold) to the input handler, as the
// input thread would; false when none waits.
bool Asked_Hold_Handled() {
  SDL_Event event;
  if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_EVENTMASK(SDL_USEREVENT)) != 1) return false;
  GV_Handle_Input_Event(event);
  return true;
}

// A countdown hears the other computer and holds with it, as play does: a pause taken
// here during the countdown is told to the other side, and the other side's pause, or
// its quit prompt once the game has begun (a level change, snakes back), is taken up
// here, its banner shown as the player's own key would show it.
TEST_F(NetGame, ACountdownTakesPartInThePauseAndTheQuitPromptOfBothSides) {
  GV_Net_Link joiner;
  const GV_Packet start = Start_With(joiner);
  ASSERT_EQ(start.kind, Packet_Start);
  while (Asked_Hold_Handled()) {
  }
  GV_Hold_Lift();
  if (!quit) GV_Load_Images();  // the quit prompt's banner tells it from the pause
  // This side's player pressed P while READY shows.
  GV_Program.Set_Pause(1);
  EXPECT_TRUE(game.Holds_Go_On());
  GV_Program.Set_Pause(0);
  GV_Packet heard;
  for (Uint32 from = SDL_GetTicks(); heard.kind != Packet_Hold && SDL_GetTicks() - from < 2000;)
    joiner.Poll(heard, 10);
  EXPECT_EQ(heard.kind, Packet_Hold) << "the other side never heard of the pause";
  EXPECT_EQ(heard.value, Hold_Pause);
  game.End();

  struct Case {
    const char* what;
    uint32_t hold;
    bool begun;  // a countdown after the first move
    int action;
  };
  for (const Case& c : {Case{"the other side's pause", Hold_Pause, false, Action_Pause},
                        Case{"the other side's quit prompt", Hold_Quit, true, Action_Quit}}) {
    SCOPED_TRACE(c.what);
    game.Start_As_Host();
    if (c.begun) {
      GV_New_Round(round);
      GV_Setup_Game(GV_Program_Model);
      GV_Open_Gates(GV_Program_Model);
      Play_Next_Move();
    }
    GV_Packet hold;
    hold.kind = Packet_Hold;
    hold.value = c.hold;
    hold.tick = 0;
    joiner.Send(hold);
    bool asked = false;
    for (Uint32 from = SDL_GetTicks(); !asked && SDL_GetTicks() - from < 2000; SDL_Delay(5)) {
      EXPECT_TRUE(game.Holds_Go_On());
      asked = Asked_Hold_Handled();
    }
    EXPECT_TRUE(asked) << "the other side's hold was not taken up";
    EXPECT_EQ(GV_Program.Get_Pause(), 1);
    EXPECT_EQ(GV_Held_Banner(), c.action == Action_Pause ? paused : quit);
    GV_Hold_Lift();
    game.End();
  }
}

// A game quit while this side plays ahead of the other's keys keeps, as its replay, the
// game both sides agreed on: the moves it kept are those, and so must be its end.
TEST_F(NetGame, AGameQuitAheadOfTheOthersKeysKeepsAReplayThatPlaysAsRecorded) {
  GV_New_Round(round);
  GV_Net_Link joiner;
  Play_Ahead_Of_The_Joiner(joiner);
  if (HasFatalFailure()) return;
  Game = false;  // the quit prompt answered yes
  ASSERT_EQ(game.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0), Wait_Show);
  GV_Record_End(GV_Program_Model, false);  // as the game loop ends it: nothing more is kept
  const GV_Replay& replay = GV_Recorded();
  EXPECT_EQ(replay.moves, 2) << "the replay keeps the two agreed moves";
  GV_Model watched;
  EXPECT_EQ(GV_Replay_Unseen(replay, watched), "the replay ended as recorded");
  Game = true;
}

// However play breaks off while this side plays ahead of the other's keys, the replay
// it keeps is the game both sides agreed on, and plays back as recorded: the game loop
// ends the replay with the game on screen, which is further on.
TEST_F(NetGame, AGameBrokenOffAheadOfTheOthersKeysKeepsAReplayThatPlaysAsRecorded) {
  struct Case {
    const char* how;
    bool out_of_step;  // the other side says so; else it leaves
  };
  for (const Case& c : {Case{"the other player left", false}, Case{"the other side disagreed", true}}) {
    SCOPED_TRACE(c.how);
    GV_New_Round(round);
    GV_Test_Temp_Dir dir;
    GV_Net_Link joiner;
    Play_Ahead_Of_The_Joiner(joiner);
    if (HasFatalFailure()) return;
    if (c.out_of_step) {
      GV_Packet bye;
      bye.kind = Packet_Bye;
      bye.value = Bye_Out_Of_Step;
      joiner.Send(bye);
    } else {
      joiner.Close();
    }
    int waited = Wait_Move;
    for (Uint32 from = SDL_GetTicks(); waited != Wait_Broken; SDL_Delay(5)) {
      ASSERT_LT(SDL_GetTicks() - from, 3000u) << "play never broke off";
      waited = game.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0);
    }
    GV_Record_End(GV_Program_Model, false);  // as the game loop ends a broken-off game
    const GV_Replay& replay = GV_Recorded();
    EXPECT_EQ(replay.moves, 2) << "the replay keeps the two agreed moves";
    GV_Model watched;
    EXPECT_EQ(GV_Replay_Unseen(replay, watched), "the replay ended as recorded");
    game.link.Close();
    ASSERT_NE(port = Listen(game.link), 0);
  }
}

// A program closed during a network game (its window, a signal) says so in its goodbye,
// and the other side, whose game ends there too, says it in one line.
TEST_F(NetGame, AClosedProgramIsSaidOnTheOtherSide) {
  GV_Net_Link joiner;
  const GV_Packet start = Start_With(joiner);
  ASSERT_EQ(start.kind, Packet_Start);
  Set_Up_Play();
  GV_Quit_Requested = true;
  Game = false;
  EXPECT_EQ(game.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0), Wait_Show);
  GV_Quit_Requested = false;
  GV_Packet heard;
  for (Uint32 from = SDL_GetTicks(); heard.kind != Packet_Bye && SDL_GetTicks() - from < 2000;)
    joiner.Poll(heard, 10);
  EXPECT_EQ(heard.kind, Packet_Bye);
  EXPECT_EQ(heard.value, Bye_Closed);

  // The other side closed: this side's game ends, with one line.
  game.End();
  Game = true;
  game.Start_As_Host();
  GV_Packet bye;
  bye.kind = Packet_Bye;
  bye.value = Bye_Closed;
  joiner.Send(bye);
  testing::internal::CaptureStderr();
  for (Uint32 from = SDL_GetTicks(); Game && SDL_GetTicks() - from < 3000; SDL_Delay(5)) {
    if (game.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0) == Wait_Move) Play(true);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Game) << "the game went on";
  EXPECT_EQ(said, "gv: the other player closed the game\n");
  Game = true;
}

// A joiner killed on the game-over picture answers nothing, not even ENet's pings: the
// host's link gives it up by itself, long before ENet's own timeout (10 s at least),
// for nothing is in play with it. A new joiner started at once is turned away while the
// lost one is still there, keeps asking on its connecting picture, and gets in: the
// host's next START begins its game.
TEST_F(NetGame, ANewJoinerGetsInOnceAJoinerLostBetweenGamesIsGivenUp) {
  Killed_Joiner killed;
  ASSERT_TRUE(killed.Connect(port));
  ASSERT_TRUE(Joiner_Comes());
  game.Start_As_Host();
  game.End();  // the game is over
  killed.Kill();

  // The new joiner is this run's meeting, as `--join 127.0.0.1 PORT` sets it up.
  const std::string port_text = std::to_string(port);
  const char* const argv[] = {"gv", "--join", "127.0.0.1", port_text.c_str()};
  GV_Options options;
  options.Parse(4, argv, stdout, stderr);
  GV_Net_Install(options);
  std::thread host([this] {
    for (Uint32 from = SDL_GetTicks(); !game.Joiner_Ready() && SDL_GetTicks() - from < 12000; SDL_Delay(5))
      game.Hear_Between_Games();
    if (!game.Joiner_Ready()) {
      // The joiner gave up and plays alone: its menu ends with a closed window.
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      return;
    }
    GV_Packet start;  // the host's START, its game left out: the joiner's game is the one under test
    start.kind = Packet_Start;
    start.value = 1234;
    start.extra = Mode_Head_To_Head * 16 + 4;
    game.link.Send(start);
  });
  const int chosen = GV_Net_Choose();
  host.join();
  EXPECT_EQ(chosen, Menu_Start) << "the new joiner plays alone";
  GV_Network.End();
  GV_Network.link.Close();
}

// A joiner without an address finds a host only while its START waits for a joiner and
// nobody is connected; what it finds is where to connect.
TEST_F(NetGame, AJoinerWithoutAnAddressFindsTheHostThatWaits) {
  EXPECT_EQ(GV_Find_Host(port, 300).result, GV_Found_Host::Nobody) << "a host in its menu answered";
  game.link.Answer_Questions(true);
  const Uint32 from = SDL_GetTicks();
  const GV_Found_Host found = GV_Find_Host(port, 2000);
  const Uint32 took = SDL_GetTicks() - from;
  ASSERT_EQ(found.result, GV_Found_Host::Found);
  EXPECT_EQ(found.port, port);
  printf("found the host at %s:%u in %u ms\n", found.address.c_str(), found.port, took);
  GV_Net_Link joiner;
  std::string error;
  ASSERT_TRUE(joiner.Connect(found.address.c_str(), found.port, 2000, error)) << error;
  ASSERT_TRUE(Joiner_Comes());
  EXPECT_EQ(GV_Find_Host(port, 300).result, GV_Found_Host::Nobody) << "a host with its joiner answered";
}

// Datagrams on the host's port that are no question, or a question garbled, get no
// answer and change nothing: a real question is answered after them, and its asker joins.
TEST_F(NetGame, GarbledDatagramsOnTheHostsPortChangeNothing) {
  game.link.Answer_Questions(true);
  std::vector<uint8_t> longer = Packet_Of(Packet_Where), shorter = longer, other_mark = longer;
  longer.push_back(0);
  shorter.pop_back();
  other_mark[0] = 'X';
  const std::vector<std::vector<uint8_t>> garbled = {
      {},
      shorter,
      longer,
      other_mark,
      Packet_Of(Packet_Here, 24512),
      Packet_Of(Packet_Kind_Last + 1),
      {0xFF, 0xFF, 0x00, 0x01, 0x02, 0x03},  // ENet's own header for no peer, then nonsense
  };
  Plain_Socket stranger;
  for (const std::vector<uint8_t>& bytes : garbled) stranger.Send(port, bytes);
  std::vector<uint8_t> heard;
  ENetAddress from;
  EXPECT_EQ(stranger.Receive(300, heard, from), 0) << "a garbled question was answered";
  EXPECT_FALSE(game.link.Has_Peer());
  stranger.Send(port, Packet_Of(Packet_Where));
  ASSERT_EQ(stranger.Receive(1000, heard, from), static_cast<int>(Packet_Size)) << "the host answers no more";
  GV_Net_Link joiner;
  EXPECT_TRUE(Join(joiner));
}

// A joiner hears another version's host only to say so: not in answer to its question,
// nor after its hello (the existing "another version" refusal). An older joiner's hello
// is refused the same way.
TEST_F(NetGame, AnotherVersionIsNeverJoined) {
  Plain_Socket newer;
  ASSERT_TRUE(newer.Bind());
  std::thread answers([&newer] {
    std::vector<uint8_t> question;
    ENetAddress asker;
    if (newer.Receive(2000, question, asker) > 0) {
      newer.Send(asker, Packet_Of(Packet_Here, newer.port, Net_Version + 1));
    }
  });
  const GV_Found_Host found = GV_Find_Host(newer.port, 500);
  answers.join();
  EXPECT_EQ(found.result, GV_Found_Host::Other_Version);

  // A joiner of the version before, at this host.
  ENetHost* older = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(older, nullptr);
  ENetAddress address;
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  ENetPeer* to_host = enet_host_connect(older, &address, 2, 0);
  ENetEvent event;
  ASSERT_GT(enet_host_service(older, &event, 2000), 0);
  ASSERT_EQ(event.type, ENET_EVENT_TYPE_CONNECT);
  const std::vector<uint8_t> hello = Packet_Of(Packet_Hello, 0, Net_Version - 1);
  enet_peer_send(to_host, 0, enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
  GV_Packet refusal;
  for (Uint32 from = SDL_GetTicks(); SDL_GetTicks() - from < 3000 && refusal.kind != Packet_Refused;) {
    game.Hear_Between_Games();
    if (enet_host_service(older, &event, 10) <= 0 || event.type != ENET_EVENT_TYPE_RECEIVE) continue;
    GV_Decode_Packet(event.packet->data, event.packet->dataLength, refusal);
    enet_packet_destroy(event.packet);
  }
  enet_host_destroy(older);
  EXPECT_EQ(refusal.kind, Packet_Refused);
  EXPECT_EQ(refusal.value, Refusal_Version);
  game.Hear_Between_Games();
  EXPECT_FALSE(game.Joiner_Ready()) << "the older joiner was let in";
}

// Both computers' games, the one under test being the run's own (GV_Network, the driver
// of play the input thread and the countdown ask) and the other a second game in this
// process.
struct Two_Games {
  GV_Net_Game other;
  GV_Net_Game* host = nullptr;
  GV_Net_Game* joiner = nullptr;
  ~Two_Games() {
    GV_Network.End();
    GV_Network.link.Close();
  }
  // The host's START: the joiner hears the Start packet and begins the same game.
  bool Start(bool run_game_hosts, uint16_t port) {
    host = run_game_hosts ? &GV_Network : &other;
    joiner = run_game_hosts ? &other : &GV_Network;
    std::string error;
    if (!joiner->link.Connect("127.0.0.1", port, 2000, error)) return false;
    for (Uint32 from = SDL_GetTicks(); !host->Joiner_Ready(); SDL_Delay(5)) {
      if (SDL_GetTicks() - from > 3000) return false;
      host->Hear_Between_Games();
    }
    host->Start_As_Host();
    GV_Packet start;
    for (Uint32 from = SDL_GetTicks();
         joiner->link.Poll(start, 10) != GV_Net_Link::Got_Packet || start.kind != Packet_Start;) {
      if (SDL_GetTicks() - from > 3000) return false;
    }
    const bool started = joiner->Start_As_Joiner(start);
    // Each game drives play from its start: the run's own is the one this process plays.
    GV_Drive_Play(&GV_Network);
    return started;
  }
};

SDL_Event Key_Down(SDLKey sym) {
  SDL_Event press = {};
  press.type = SDL_KEYDOWN;
  press.key.type = SDL_KEYDOWN;
  press.key.state = SDL_PRESSED;
  press.key.keysym.sym = sym;
  return press;
}

// Escape during the countdown, on either computer, before any move: no quit prompt, no
// move and no game over on either side. The pressing side's countdown ends at once; the
// other side hears of it at once too (not after the silence limit), and both are back
// where the next game is asked for: the joiner's Ready, said as it comes back (on the
// heels of its goodbye when it pressed), reaches the host's menu.
TEST_F(NetGame, EscapeInTheCountdownSendsBothComputersBackToTheirMenus) {
  for (const bool host_presses : {true, false}) {
    SCOPED_TRACE(host_presses ? "Escape on the host" : "Escape on the joiner");
    Game = true;
    Two_Games games;
    uint16_t run_port = 0;
    ASSERT_NE(run_port = host_presses ? Listen(GV_Network.link) : Listen(games.other.link), 0);
    ASSERT_TRUE(games.Start(host_presses, run_port));

    GV_Handle_Input_Event(Key_Down(SDLK_ESCAPE));
    EXPECT_EQ(GV_Program.Get_Pause(), 0) << "the quit prompt opened";
    Uint32 from = SDL_GetTicks();
    GrimsyVypra.Set_Level(1);
    GV_Level_Reset(GrimsyVypra.Get_Level());  // the countdown, "READY? 3 2 1"
    EXPECT_LT(SDL_GetTicks() - from, 1000u) << "the countdown went on";
    EXPECT_EQ(GV_Network.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0), Wait_Broken) << "a move was played";
    // A joiner back where it waits for START says at once that its player is there.
    if (!host_presses) GV_Network.Say_Ready();

    // The other computer, still counting down, hears of it within moments.
    from = SDL_GetTicks();
    while (games.other.Holds_Go_On() && SDL_GetTicks() - from < 3000) SDL_Delay(5);
    EXPECT_LT(SDL_GetTicks() - from, 3000u) << "the other countdown went on";
    EXPECT_EQ(games.other.Wait_For_Move(GV_Program_Model, GV_Ticks(), 0), Wait_Broken) << "the other side played a move";
    for (GV_Net_Game* side : {&GV_Network, &games.other}) {
      EXPECT_TRUE(side->Stats().went_back);
      EXPECT_FALSE(side->Stats().lost_peer);
    }
    EXPECT_TRUE(Game) << "a game over";

    if (host_presses) games.joiner->Say_Ready();
    from = SDL_GetTicks();
    while (!games.host->Joiner_Ready() && SDL_GetTicks() - from < 3000) {
      games.host->Hear_Between_Games();
      SDL_Delay(5);
    }
    EXPECT_TRUE(games.host->Joiner_Ready()) << "the joiner is no longer there for the next START";
  }
}

}  // namespace
