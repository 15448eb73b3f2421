// The network game's protocol and lockstep schedule, between two schedules that pass
// their packets through queues in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "core/countdown.h"
#include "core/game.h"
#include "core/loop.h"
#include "core/replay.h"
#include "frontend/bindings.h"
#include "frontend/input.h"
#include "frontend/replay_file.h"
#include "model/step.h"
#include "net/find_host.h"
#include "net/hold_sync.h"
#include "net/lockstep.h"
#include "net/net_game.h"
#include "net/pace.h"
#include "net/protocol.h"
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

// Two schedules whose packets travel through queues; each queue holds packets in order
// and delivers them when the test says.
struct Pair {
  GV_Lockstep side[2];
  std::deque<std::vector<uint8_t>> wire[2];  // wire[s]: packets on their way to side s
  std::vector<std::vector<uint32_t>> played[2];

  Pair() {
    side[0].Reset(0);
    side[1].Reset(1);
  }
  // Side s stamps its keys for the coming tick (once) and plays it if it can.
  bool Step(int s, uint32_t keys) {
    GV_Packet out;
    if (side[s].Stamp_Local(keys, out)) wire[1 - s].push_back(Encoded(out));
    if (!side[s].Ready()) return false;
    uint32_t both[2];
    side[s].Take(both);
    played[s].push_back({both[0], both[1]});
    side[s].Record_Hash(static_cast<uint32_t>(played[s].size()) * 7u);
    return true;
  }
  // Both sides play `ticks` ticks with nothing pressed, every packet delivered at once.
  void Play_In_Step(int ticks) {
    for (int t = 0; t < ticks; t++) {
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
  }
};

TEST(NetLockstep, BothSidesPlayTheSameKeysAtTheSameTicks) {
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
  const size_t common = std::min(pair.played[0].size(), pair.played[1].size());
  ASSERT_GT(common, 100u);
  for (size_t t = 0; t < common; t++) ASSERT_EQ(pair.played[0][t], pair.played[1][t]) << "tick " << t;
  EXPECT_FALSE(pair.side[0].Out_Of_Step());
  EXPECT_FALSE(pair.side[1].Out_Of_Step());
}

TEST(NetLockstep, KeysPressedArePlayedAfterTheDelayAndNeverBefore) {
  Pair pair;
  const uint32_t delay = GV_Lockstep::Input_Delay;
  // The first ticks need nobody's keys; the next waits for the peer's.
  for (uint32_t t = 0; t < delay; t++) ASSERT_TRUE(pair.Step(0, t == 0 ? 0x4 : 0));
  EXPECT_FALSE(pair.Step(0, 0));
  EXPECT_EQ(pair.played[0][0], (std::vector<uint32_t>{0, 0}));
  for (uint32_t t = 0; t < delay; t++) ASSERT_TRUE(pair.Step(1, t == 1 ? 0x8 : 0));
  pair.Deliver(0);
  ASSERT_TRUE(pair.Step(0, 0));
  EXPECT_EQ(pair.played[0][delay], (std::vector<uint32_t>{0x4, 0}));
  pair.Deliver(0);
  ASSERT_TRUE(pair.Step(0, 0));
  EXPECT_EQ(pair.played[0][delay + 1], (std::vector<uint32_t>{0, 0x8}));
}

TEST(NetLockstep, ADifferentHashPutsBothSidesOutOfStep) {
  Pair pair;
  pair.Play_In_Step(20);
  ASSERT_FALSE(pair.side[0].Out_Of_Step());
  // Side 1's state drifts at the next tick.
  pair.side[1].Record_Hash(12345);
  pair.Play_In_Step(3);
  EXPECT_TRUE(pair.side[0].Out_Of_Step());
}

// Keys travel twice, so a copy of an old packet is no fault; but the hash it carries
// cannot take back what the first copy said.
TEST(NetLockstep, AStaleCopyWithAnotherHashChangesNothing) {
  Pair pair;
  pair.Play_In_Step(20);
  GV_Packet stale = Turns(10, 0);
  stale.extra = Turn_Hashed;
  stale.hash = 0xBAD;
  EXPECT_EQ(pair.side[0].Receive(stale), Packet_Taken);
  EXPECT_FALSE(pair.side[0].Out_Of_Step());
}

// Packets of a peer that are stale, made up or far ahead are refused; a copy changes
// nothing.
TEST(NetLockstep, TicksOutOfOrderAreRefused) {
  GV_Lockstep host;
  host.Reset(0);
  const uint32_t first = GV_Lockstep::Input_Delay;
  struct Case {
    const char* what;
    uint32_t tick;
  };
  const Case cases[] = {{"before the first", first - 1}, {"far future", 0x7FFFFFFF}, {"zero", 0}};
  for (const Case& c : cases) EXPECT_EQ(host.Receive(Turns(c.tick, 1)), Packet_Bad_Tick) << c.what;
  EXPECT_EQ(host.Receive(Turns(first, 1)), Packet_Taken);
  EXPECT_EQ(host.Receive(Turns(first, 2)), Packet_Taken) << "a copy";
  GV_Packet game_before = Turns(first + 1, 0);
  game_before.extra = 40;
  EXPECT_EQ(host.Receive(game_before), Packet_Bad_Tick) << "a packet of another game";
  GV_Packet hash_before_play = Turns(first, 0);
  hash_before_play.extra = Turn_Hashed;
  EXPECT_EQ(host.Receive(hash_before_play), Packet_Bad_Tick) << "a hash before the first tick was played";
  // A peer running further ahead than it honestly can is refused too.
  for (uint32_t t = first + 1; t <= GV_Lockstep::Future_Window; t++)
    ASSERT_EQ(host.Receive(Turns(t, 0)), Packet_Taken);
  EXPECT_EQ(host.Receive(Turns(GV_Lockstep::Future_Window + 1, 0)), Packet_Bad_Tick);
  // The first keys stand as they came, whatever the copy said.
  for (uint32_t t = 0; t <= first; t++) {
    GV_Packet out;
    host.Stamp_Local(0, out);
    ASSERT_TRUE(host.Ready()) << "tick " << t;
    uint32_t keys[2];
    host.Take(keys);
    if (t == first) {
      EXPECT_EQ(keys[1], 1u);
    }
  }
}

// Packets lost on the way: the next one carries the lost keys along; after a longer gap
// the late copies fill it in. Either way both sides play the same keys.
TEST(NetLockstep, LostKeysComeWithTheNextPacketOrItsLateCopy) {
  const size_t lost_in_a_row[] = {1, GV_Lockstep::Keys_Carried, GV_Lockstep::Keys_Carried + 2};
  for (size_t lost : lost_in_a_row) {
    Pair pair;
    std::deque<std::vector<uint8_t>> late;
    for (uint32_t t = 0; t < 60; t++) {
      pair.Step(0, t % 16);
      pair.Step(1, (t * 7) % 16);
      // Side 1's packets from its tenth tick on are lost, and their copies come later.
      while (t >= 10 && late.size() < lost && !pair.wire[0].empty()) {
        late.push_back(pair.wire[0].front());
        pair.wire[0].pop_front();
      }
      if (t == 20) pair.wire[0].insert(pair.wire[0].end(), late.begin(), late.end());
      pair.Deliver(0);
      pair.Deliver(1);
    }
    const size_t common = std::min(pair.played[0].size(), pair.played[1].size());
    ASSERT_GT(common, 40u) << lost << " lost";
    for (size_t t = 0; t < common; t++) ASSERT_EQ(pair.played[0][t], pair.played[1][t]) << "tick " << t;
    EXPECT_FALSE(pair.side[0].Out_Of_Step());
  }
}

TEST(NetLockstep, ReportListsTheLastTicks) {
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

// Two games in step whose holds follow each other, with the lag of a real network: a
// told hold reaches the other side only at its next look, and the key pressed for it is
// carried out by the input thread one look later. Each look is a pass of the move wait.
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
    if (sync[s].Local(hold[s], side[s].Unstamped(), told.value, told.tick)) holds[1 - s].push_back(told);
    pressed[s] = sync[s].Key_To_Follow(hold[s]);
    const GV_Hold_Sync::Course course = sync[s].At(side[s].Next_Tick(), hold[s]);
    if (course == GV_Hold_Sync::Hold) return;
    GV_Packet out;
    while (sync[s].May_Stamp(side[s].Unstamped(), hold[s]) && side[s].Stamp_Local(0, out))
      wire[1 - s].push_back(Encoded(out));
    if (!side[s].Ready()) return;
    uint32_t both[2];
    side[s].Take(both);
    played[s].push_back({both[0], both[1]});
    side[s].Record_Hash(static_cast<uint32_t>(played[s].size()) * 7u);
  }
  void Settle() {
    for (int round = 0; round < 40; round++) {
      Look(0);
      Look(1);
    }
  }
};

// The joiner's computer stops for a while; the host runs up to the tick it has no keys
// for and its player pauses there. The joiner then plays on with the keys it has from
// the host before it hears of the pause, so both must stop before the same tick, or the
// two paused pictures show different moves (dying snakes then differ in their tails).
// After the pause both go on in step.
TEST(NetHold, APauseAfterAStallStopsBothSidesAtTheSameTick) {
  const int stalls[] = {0, 1, 2, 5};  // how far behind the stopped side is left
  for (int behind : stalls) {
    Held_Pair pair;
    for (int t = 0; t < 20; t++) {
      pair.Look(0);
      pair.Look(1);
    }
    for (int t = 0; t < 10; t++) pair.Look(0);  // side 1 is stopped
    for (int t = 0; t < behind; t++) pair.Look(1);
    pair.hold[0] = Hold_Pause;
    pair.Settle();
    ASSERT_EQ(pair.hold[1], Hold_Pause) << behind;
    EXPECT_EQ(pair.side[0].Next_Tick(), pair.side[1].Next_Tick()) << "side 1 had played " << behind;
    pair.hold[1] = Hold_None;
    pair.Settle();
    ASSERT_EQ(pair.hold[0], Hold_None);
    const size_t ticks = pair.played[0].size();
    for (int t = 0; t < 10; t++) {
      pair.Look(0);
      pair.Look(1);
    }
    EXPECT_GT(pair.played[0].size(), ticks) << "play went on after the pause";
    EXPECT_EQ(pair.played[0], pair.played[1]);
    EXPECT_FALSE(pair.side[0].Out_Of_Step());
    EXPECT_FALSE(pair.side[1].Out_Of_Step());
  }
}
}  // namespace

namespace {

// Two computers' moves on a millisecond clock: the host's clock runs fast, the
// joiner starts `start_late` after it, keys take `trip` (give or take a few ms) each way
// and are played Input_Delay ticks after they were stamped, as in a network game.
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
    uint32_t heard_up_to[2] = {GV_Lockstep::Input_Delay, GV_Lockstep::Input_Delay};
    double due[2] = {0, static_cast<double>(start_late)};
    bool stamped[2] = {false, false};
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
        if (!stamped[s]) {
          stamped[s] = true;
          const uint32_t tick = next[s] + GV_Lockstep::Input_Delay;
          pace[s].Stamped(tick, static_cast<uint32_t>(now));
          int offset = 0;
          const bool known = pace[s].Own_Offset(offset);
          const double jitter = (sent++ * 7) % 5;  // the network is never quite even
          wire[1 - s].push_back({now + trip + jitter, tick, GV_Net_Pace::Encode(known, offset)});
        }
        if (heard_up_to[s] <= next[s]) continue;
        if (now > std::ceil(due[s])) stalls++;
        next[s]++;
        stamped[s] = false;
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
  EXPECT_GT(free_running.stalls, 0) << "the fast clock never ran a whole input delay ahead";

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
    GrimsyVypra.Set_Pause(0);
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
  // The host plays its moves until its game breaks off; how long that took (wall clock).
  Uint32 Play_Until_Broken(Uint32 limit_ms) {
    const Uint32 from = SDL_GetTicks();
    while (SDL_GetTicks() - from < limit_ms && game.Wait_For_Move(GV_Ticks(), 0)) {
    }
    return SDL_GetTicks() - from;
  }

  GV_Net_Game game;
  uint16_t port = 0;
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

// Both computers' games, the one under test being the run's own (GV_Network, whose hooks
// the input thread and the countdown call) and the other a second game in this process.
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
    return joiner->Start_As_Joiner(start);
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
    EXPECT_EQ(GrimsyVypra.Get_Pause(), 0) << "the quit prompt opened";
    Uint32 from = SDL_GetTicks();
    GrimsyVypra.Set_Level(1);
    GV_Level_Reset();  // the countdown, "READY? 3 2 1"
    EXPECT_LT(SDL_GetTicks() - from, 1000u) << "the countdown went on";
    EXPECT_FALSE(GV_Network.Wait_For_Move(GV_Ticks(), 0)) << "a move was played";
    // A joiner back where it waits for START says at once that its player is there.
    if (!host_presses) GV_Network.Say_Ready();

    // The other computer, still counting down, hears of it within moments.
    from = SDL_GetTicks();
    while (games.other.Countdown_Goes_On() && SDL_GetTicks() - from < 3000) SDL_Delay(5);
    EXPECT_LT(SDL_GetTicks() - from, 3000u) << "the other countdown went on";
    EXPECT_FALSE(games.other.Wait_For_Move(GV_Ticks(), 0)) << "the other side played a move";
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
