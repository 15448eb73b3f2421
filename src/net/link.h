#ifndef GV_NET_LINK_H
#define GV_NET_LINK_H

#include <enet/enet.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "net/protocol.h"

// The connection between the two computers, over ENet: the host listens for one joiner,
// the joiner connects to the host. Packets travel reliable and in order on one channel;
// the turn keys also travel once more, unreliable, on a second.
// Whatever arrives is decoded before anyone reads it; what is malformed is counted and
// dropped. A thread of its own serves ENet while the link is open, asleep on the socket
// between datagrams, so acknowledgements and resends go out while the game counts down or
// changes level; the main thread takes what arrived from a queue, and is woken
// (platform/wake.h) when something arrives, unless it said it will look by itself.
// The serving thread notes when each thing arrived on the game's clock (core/clock.h):
// a clock handed to network play must be one any thread may read.
class GV_Net_Link {
 public:
  // What Poll found.
  enum Event { None, Got_Packet, Peer_Joined, Peer_Left, Refused };

  GV_Net_Link() = default;
  GV_Net_Link(const GV_Net_Link&) = delete;
  GV_Net_Link& operator=(const GV_Net_Link&) = delete;
  ~GV_Net_Link() { Close(); }

  // Host: listens on every address at `port`. False, with one line in `error`, when the
  // port cannot be had (another program holds it).
  bool Listen(uint16_t port, std::string& error);
  // Joiner: connects to the host and says hello. Waits at most `timeout_ms` for the
  // connection; false, with one line in `error`, when nobody answered.
  bool Connect(const char* address, uint16_t port, uint32_t timeout_ms, std::string& error);
  // Sends to the peer, if there is one.
  void Send(const GV_Packet& packet);
  // Sends to the peer twice: once as Send does, and once at once on a channel of its
  // own that never waits for a resend, so a lost datagram does not hold up the keys
  // behind it. The receiver takes whichever copy comes first.
  void Send_Twice(const GV_Packet& packet);
  // Sends bytes as they are (the headless runner's malformed packets).
  void Send_Raw(const uint8_t* bytes, size_t size);
  // Waits at most `timeout_ms` for something to happen. A host sees Peer_Joined once a
  // joiner of the right version said hello (a second joiner, or one of another version,
  // is answered with a refusal and let go); a joiner sees Refused with the reason in
  // `packet.value`. Packets come decoded; the malformed are counted, never returned.
  Event Poll(GV_Packet& packet, uint32_t timeout_ms);
  // As Poll, with when it arrived on the game's clock (core/clock.h) in `arrived_at`: the
  // serving thread notes it as the datagram comes, however late the main thread looks.
  Event Poll(GV_Packet& packet, uint32_t timeout_ms, uint32_t& arrived_at);
  // Sends to the peer at once on the quick channel only: never resent, never waited for
  // (what is worth something only if it comes at once).
  void Send_Quick(const GV_Packet& packet);
  // Gives the peer up at once, with a goodbye it hears if it is still there, and forgets
  // what it sent: a host goes on listening and admits the next joiner at once.
  void Drop_Peer();
  // Closes everything.
  void Close();
  // Host: whether a joiner's question for a host (net/find_host.h), a plain datagram on
  // the port listened on, is answered. The meeting says yes while START waits for a
  // joiner; even then only while nobody is connected.
  void Answer_Questions(bool answer) { answering = answer; }
  bool Has_Peer() const;
  // When the peer was last heard from, on SDL's clock (SDL_GetTicks).
  uint32_t Heard_At() const { return heard_at; }
  // Whether a game is in play with the peer (the network game says so from its start to
  // its end). Between games nothing waits on the peer's keys, so a peer that answers
  // nothing, not even ENet's pings, for Between_Games_Silence_Ms is given up by the
  // link itself (Poll then sees Peer_Left): a host takes a new joiner at once.
  void Set_In_Play(bool play) { in_play = play; }
  static const uint32_t Between_Games_Silence_Ms = 3000;
  // Whether the last peer was given up for its silence between games.
  bool Gave_Up_Silent_Peer() const { return gave_up; }
  // Whether what arrives wakes the main thread at once (the default), or waits for the
  // main thread's next look: a game that plays ahead of the other side's keys needs them
  // only at its next move, and sleeps through them until then.
  void Wake_Main_On_Arrival(bool wake) { wake_main = wake; }
  bool Is_Open() const { return host != nullptr; }
  // Counts one dropped packet of the given verdict (the lockstep's refusals count here too).
  void Count_Drop(Packet_Verdict verdict) { dropped[verdict]++; }
  unsigned Dropped(Packet_Verdict verdict) const { return dropped[verdict]; }
  unsigned Dropped_Total() const;

 private:
  struct Arrival {
    Event event;
    GV_Packet packet;
    uint32_t at = 0;  // GV_Ticks() when the serving thread took it
  };
  // Takes one thing ENet has; false when it had nothing. Under `guard`.
  bool Take_One(Arrival& arrival);
  Event On_Receive(ENetEvent& event, GV_Packet& packet);
  Event On_Hello(ENetPeer* from, const ENetPacket* data);
  // Puts a packet on its way with the next datagram; Send_To sends it at once.
  void Queue(ENetPeer* to, const GV_Packet& packet, bool reliable);
  void Send_To(ENetPeer* to, const GV_Packet& packet, bool reliable = true);
  void Refuse(ENetPeer* to, uint32_t reason);
  void Note_Peer_Heard(bool arrived);
  // Between games, a peer silent too long is gone; true when it was given up now. Under
  // `guard`.
  bool Give_Up_If_Silent();
  // ENet's look at each datagram before it reads one: a question for a host is taken
  // here, and answered when the link answers; 1 when it was one.
  static int Hear_Question(ENetHost* on, ENetEvent* unused);
  // How long the serving thread may sleep on the socket. Under `guard`.
  enet_uint32 Next_Look_In() const;
  void Start_Serving();
  void Serve();

  ENetHost* host = nullptr;  // main thread opens and closes it; every use under `guard`
  ENetPeer* peer = nullptr;  // the other player, once it said hello (host) or connected (joiner)
  bool hosting = false;
  uint16_t listen_port = 0;                // the host's port, told to a joiner who asks
  std::atomic<bool> answering{false};      // the meeting writes, the serving thread reads
  mutable std::mutex guard;                // ENet, `peer` and `arrivals` are used by both threads
  std::deque<Arrival> arrivals;            // the serving thread adds, Poll takes
  std::condition_variable arrival_signal;  // told whenever `arrivals` grows
  std::thread server;
  std::atomic<bool> serving{false};
  std::atomic<bool> wake_main{true};  // the main thread writes, the serving thread reads
  std::atomic<uint32_t> heard_at{0};  // SDL_GetTicks() when the peer was last heard
  std::atomic<bool> in_play{false};   // the main thread writes, the serving thread reads
  std::atomic<bool> gave_up{false};   // the serving thread writes, the meeting reads
  enet_uint32 peer_receive_time = 0;  // ENet's last answer of the peer, under `guard`
  std::atomic<unsigned> dropped[Packet_Verdicts] = {};
};

#endif
