#include "net/link.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "platform/wake.h"
#include "session/clock.h"

namespace {

// ENet is set up once per process, at the first link, and shut down at its end.
bool Enet_Ready() {
  static const bool ready = [] {
    if (enet_initialize() != 0) return false;
    atexit(enet_deinitialize);
    return true;
  }();
  return ready;
}

// A peer that stays silent this long is given up by ENet itself; the game gives up
// sooner, on its own clock, and tells the player.
const enet_uint32 Peer_Timeout_Min_Ms = 10000;
const enet_uint32 Peer_Timeout_Max_Ms = 30000;

// Between two datagrams the serving thread still looks at ENet this often while
// something it sent may need a resend; this often while nothing is on its way (for the
// pings); and this often with nobody connected (how long Close may wait for it).
const enet_uint32 Resend_Look_Ms = 10;
const enet_uint32 Ping_Look_Ms = 50;
const enet_uint32 Lonely_Look_Ms = 100;

// Everything travels reliably and in order on the first channel; the second carries the
// quick copies of Send_Twice, which are never resent and may overtake each other.
const enet_uint8 Reliable_Channel = 0;
const enet_uint8 Quick_Channel = 1;
const size_t Channels = 2;

// The link whose thread serves ENet on this thread (ENet's look at a raw datagram is
// told only the host). Written once by each serving thread, read by that thread alone.
thread_local GV_Net_Link* Served_Link = nullptr;

}  // namespace

bool GV_Net_Link::Listen(uint16_t port, std::string& error) {
  Close();
  ENetAddress address;
  address.host = ENET_HOST_ANY;
  address.port = port;
  if (Enet_Ready()) host = enet_host_create(&address, 4, Channels, 0, 0);
  if (!host) {
    error = "cannot listen on port " + std::to_string(port) + ": it is in use by another program";
    return false;
  }
  hosting = true;
  listen_port = port;
  host->intercept = Hear_Question;
  Start_Serving();
  return true;
}

bool GV_Net_Link::Connect(const char* address_text, uint16_t port, uint32_t timeout_ms, std::string& error) {
  Close();
  const std::string where = std::string(address_text) + ":" + std::to_string(port);
  ENetAddress address;
  address.port = port;
  if (!Enet_Ready() || enet_address_set_host(&address, address_text) != 0) {
    error = "cannot find the host " + std::string(address_text);
    return false;
  }
  host = enet_host_create(nullptr, 1, Channels, 0, 0);
  ENetPeer* connecting = host ? enet_host_connect(host, &address, Channels, 0) : nullptr;
  ENetEvent event;
  const int answer = connecting ? enet_host_service(host, &event, timeout_ms) : -1;
  if (answer <= 0 || event.type != ENET_EVENT_TYPE_CONNECT) {
    error = "no game is hosted at " + where + " (no answer)";
    Close();
    return false;
  }
  peer = connecting;
  enet_peer_timeout(peer, 0, Peer_Timeout_Min_Ms, Peer_Timeout_Max_Ms);
  heard_at = SDL_GetTicks();
  gave_up = false;
  GV_Packet hello;
  hello.kind = Packet_Hello;
  Send_To(peer, hello);
  Start_Serving();
  return true;
}

void GV_Net_Link::Start_Serving() {
  serving = true;
  server = std::thread([this] { Serve(); });
}

void GV_Net_Link::Serve() {
  Served_Link = this;
  // `host` stays open until this thread is joined.
  const ENetSocket socket = host->socket;
  enet_uint32 look_in = Lonely_Look_Ms;
  while (serving) {
    // Asleep until a datagram comes or ENet's timers are due a look.
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(socket, &condition, look_in);
    bool arrived = false;
    {
      std::lock_guard<std::mutex> lock(guard);
      Arrival arrival;
      while (Take_One(arrival)) {
        if (arrival.event == None) continue;
        arrival.at = GV_Ticks();
        arrivals.push_back(arrival);
        arrived = true;
      }
      Note_Peer_Heard(arrived);
      if (Give_Up_If_Silent()) arrived = true;
      look_in = Next_Look_In();
    }
    if (!arrived) continue;
    // Whoever waits for the peer, a Poll or the main thread's sleep, looks now.
    arrival_signal.notify_all();
    if (wake_main) GV_Wake_Main();
  }
}

enet_uint32 GV_Net_Link::Next_Look_In() const {
  if (!peer) return Lonely_Look_Ms;
  const bool on_its_way =
      !enet_list_empty(&peer->sentReliableCommands) || !enet_list_empty(&peer->outgoingCommands);
  return on_its_way ? Resend_Look_Ms : Ping_Look_Ms;
}

void GV_Net_Link::Note_Peer_Heard(bool arrived) {
  // ENet notes every answer of the peer, its pings and acknowledgements included: a
  // peer that is there is heard at least every ping interval, even while its game
  // counts down and sends nothing of its own.
  const bool answered = peer && peer->lastReceiveTime != peer_receive_time;
  if (peer) peer_receive_time = peer->lastReceiveTime;
  if (arrived || answered) heard_at = SDL_GetTicks();
}

bool GV_Net_Link::Give_Up_If_Silent() {
  if (in_play || !peer) return false;
  const uint32_t silence = SDL_GetTicks() - heard_at;
  if (static_cast<int32_t>(silence) < static_cast<int32_t>(Between_Games_Silence_Ms)) return false;
  enet_peer_disconnect_now(peer, 0);
  peer = nullptr;
  gave_up = true;
  Arrival gone;
  gone.event = Peer_Left;
  arrivals.push_back(gone);
  return true;
}

int GV_Net_Link::Hear_Question(ENetHost* on, ENetEvent* /*unused*/) {
  GV_Packet question;
  const Packet_Verdict verdict = GV_Decode_Packet(on->receivedData, on->receivedDataLength, question);
  // Anything else is ENet's to read (and to drop when it is not ENet's either).
  if (verdict != Packet_Taken || question.kind != Packet_Where) return 0;
  GV_Net_Link* link = Served_Link;
  // Under `guard`: the serving thread is inside enet_host_service.
  if (!link || !link->answering || link->peer) return 1;
  GV_Packet answer;
  answer.kind = Packet_Here;
  answer.value = link->listen_port;
  uint8_t bytes[Packet_Size];
  GV_Encode_Packet(answer, bytes);
  ENetBuffer buffer;
  buffer.data = bytes;
  buffer.dataLength = Packet_Size;
  enet_socket_send(on->socket, &on->receivedAddress, &buffer, 1);
  return 1;
}

bool GV_Net_Link::Has_Peer() const {
  std::lock_guard<std::mutex> lock(guard);
  return peer != nullptr;
}

void GV_Net_Link::Queue(ENetPeer* to, const GV_Packet& packet, bool reliable) {
  uint8_t bytes[Packet_Size];
  GV_Encode_Packet(packet, bytes);
  const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
  ENetPacket* data = enet_packet_create(bytes, Packet_Size, flags);
  if (enet_peer_send(to, reliable ? Reliable_Channel : Quick_Channel, data) != 0) enet_packet_destroy(data);
}

void GV_Net_Link::Send_To(ENetPeer* to, const GV_Packet& packet, bool reliable) {
  Queue(to, packet, reliable);
  enet_host_flush(host);
}

void GV_Net_Link::Send_Raw(const uint8_t* bytes, size_t size) {
  std::lock_guard<std::mutex> lock(guard);
  if (!peer) return;
  ENetPacket* data = enet_packet_create(bytes, size, ENET_PACKET_FLAG_RELIABLE);
  if (enet_peer_send(peer, 0, data) != 0) enet_packet_destroy(data);
}

void GV_Net_Link::Send(const GV_Packet& packet) {
  std::lock_guard<std::mutex> lock(guard);
  if (peer) Send_To(peer, packet);
}

void GV_Net_Link::Send_Twice(const GV_Packet& packet) {
  std::lock_guard<std::mutex> lock(guard);
  if (!peer) return;
  // Both copies leave in one datagram: a lost one holds up the reliable copies behind it
  // until ENet resends it, but the quick copies of the next ones get through, and they
  // carry the keys before them. One datagram wakes the other side once.
  Queue(peer, packet, false);
  Send_To(peer, packet);
}

void GV_Net_Link::Refuse(ENetPeer* to, uint32_t reason) {
  GV_Packet refusal;
  refusal.kind = Packet_Refused;
  refusal.value = reason;
  Send_To(to, refusal);
  enet_peer_disconnect_later(to, 0);
}

GV_Net_Link::Event GV_Net_Link::On_Hello(ENetPeer* from, const ENetPacket* data) {
  if (GV_Packet_Version(data->data, data->dataLength) != Net_Version) {
    Refuse(from, Refusal_Version);
    return None;
  }
  if (peer) {
    if (from != peer) Refuse(from, Refusal_Busy);
    if (from == peer) dropped[Packet_Bad_Kind]++;  // a second hello in play means nothing
    return None;
  }
  peer = from;
  enet_peer_timeout(peer, 0, Peer_Timeout_Min_Ms, Peer_Timeout_Max_Ms);
  heard_at = SDL_GetTicks();
  gave_up = false;
  return Peer_Joined;
}

GV_Net_Link::Event GV_Net_Link::On_Receive(ENetEvent& event, GV_Packet& packet) {
  const Packet_Verdict verdict = GV_Decode_Packet(event.packet->data, event.packet->dataLength, packet);
  Event result = None;
  if (verdict == Packet_Bad_Mark && !hosting &&
      GV_Packet_Version(event.packet->data, event.packet->dataLength) >= 0) {
    // A host of another version answers in its own version: that is its refusal.
    packet.value = Refusal_Version;
    result = Refused;
  } else if (verdict != Packet_Taken) {
    dropped[verdict]++;
  } else if (GV_Packet_Asks_Where(packet.kind)) {
    dropped[Packet_Bad_Kind]++;  // a question for a host means nothing inside a connection
  } else if (hosting && packet.kind == Packet_Hello) {
    result = On_Hello(event.peer, event.packet);
  } else if (event.peer != peer) {
    dropped[Packet_Bad_Kind]++;  // only the other player is heard
  } else if (!hosting && packet.kind == Packet_Refused) {
    result = Refused;
  } else {
    result = Got_Packet;
  }
  enet_packet_destroy(event.packet);
  return result;
}

bool GV_Net_Link::Take_One(Arrival& arrival) {
  ENetEvent event;
  if (!host || enet_host_service(host, &event, 0) <= 0) return false;
  arrival.event = None;
  if (event.type == ENET_EVENT_TYPE_RECEIVE) {
    arrival.event = On_Receive(event, arrival.packet);
  } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer) {
    peer = nullptr;
    arrival.event = Peer_Left;
  }
  // A connection counts once it said hello.
  return true;
}

GV_Net_Link::Event GV_Net_Link::Poll(GV_Packet& packet, uint32_t timeout_ms) {
  uint32_t arrived_at = 0;
  return Poll(packet, timeout_ms, arrived_at);
}

GV_Net_Link::Event GV_Net_Link::Poll(GV_Packet& packet, uint32_t timeout_ms, uint32_t& arrived_at) {
  std::unique_lock<std::mutex> lock(guard);
  arrival_signal.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return !arrivals.empty(); });
  if (arrivals.empty()) return None;
  const Arrival arrival = arrivals.front();
  arrivals.pop_front();
  packet = arrival.packet;
  arrived_at = arrival.at;
  return arrival.event;
}

void GV_Net_Link::Send_Quick(const GV_Packet& packet) {
  std::lock_guard<std::mutex> lock(guard);
  if (!peer) return;
  Queue(peer, packet, false);
  enet_host_flush(host);
}

void GV_Net_Link::Drop_Peer() {
  std::lock_guard<std::mutex> lock(guard);
  // What it said and nobody read yet goes with it: a next peer starts afresh.
  arrivals.clear();
  if (!peer) return;
  // One goodbye, then the connection is gone at once on this side (ENet would
  // otherwise keep it until its own timeout, and turn a new joiner away meanwhile).
  enet_peer_disconnect_now(peer, 0);
  peer = nullptr;
}

void GV_Net_Link::Close() {
  if (serving) {
    serving = false;
    server.join();
  }
  arrivals.clear();
  if (!host) return;
  if (peer) {
    // A goodbye the peer hears at once, rather than after its timeout.
    enet_peer_disconnect_now(peer, 0);
    peer = nullptr;
  }
  enet_host_destroy(host);
  host = nullptr;
  hosting = false;
  answering = false;
}

unsigned GV_Net_Link::Dropped_Total() const {
  unsigned total = 0;
  for (unsigned count : dropped) total += count;
  return total;
}
