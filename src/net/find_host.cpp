#include "net/find_host.h"

#include <enet/enet.h>

#include <chrono>

#include "net/protocol.h"

namespace {

// How often the question goes out again while nobody answered: a lost datagram costs
// at most this long.
const uint32_t Ask_Again_Ms = 250;

using Find_Clock = std::chrono::steady_clock;

uint32_t Ms_Since(Find_Clock::time_point from) {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Find_Clock::now() - from).count());
}

// The question, to every computer on the local network and to this one: a kernel may
// not hand a broadcast to a host on this same computer (the loopback carries none).
void Ask(ENetSocket socket, uint16_t port) {
  GV_Packet question;
  question.kind = Packet_Where;
  uint8_t bytes[Packet_Size];
  GV_Encode_Packet(question, bytes);
  ENetBuffer buffer;
  buffer.data = bytes;
  buffer.dataLength = Packet_Size;
  ENetAddress to;
  to.port = port;
  to.host = ENET_HOST_BROADCAST;
  enet_socket_send(socket, &to, &buffer, 1);
  enet_address_set_host_ip(&to, "127.0.0.1");
  enet_socket_send(socket, &to, &buffer, 1);
}

// Notes one datagram in `found`: true when it is the answer of a host of this version.
// An answer of another version is noted; anything else changes nothing.
bool Note_Answer(const uint8_t* bytes, size_t size, const ENetAddress& from, GV_Found_Host& found) {
  char address[64] = "";
  enet_address_get_host_ip(&from, address, sizeof address);
  GV_Packet answer;
  if (GV_Decode_Packet(bytes, size, answer) == Packet_Taken && answer.kind == Packet_Here) {
    found.result = GV_Found_Host::Found;
    found.address = address;
    found.port = static_cast<uint16_t>(answer.value);
    return true;
  }
  // Nothing but a host sends to this socket: a datagram of the game's mark in another
  // version is another version's host answering.
  const int version = GV_Packet_Version(bytes, size);
  if (version >= 0 && version != Net_Version && found.result == GV_Found_Host::Nobody) {
    found.result = GV_Found_Host::Other_Version;
    found.address = address;
  }
  return false;
}

// Reads what has arrived (a bounded number of datagrams); true once a host of this
// version answered.
bool Read_Answers(ENetSocket socket, GV_Found_Host& found) {
  for (int read = 0; read < 64; read++) {
    uint8_t bytes[Packet_Size + 1];  // one more: a longer datagram shows as one
    ENetBuffer buffer;
    buffer.data = bytes;
    buffer.dataLength = sizeof bytes;
    ENetAddress from;
    const int size = enet_socket_receive(socket, &from, &buffer, 1);
    if (size == 0) return false;  // nothing more for now
    if (size > 0 && Note_Answer(bytes, static_cast<size_t>(size), from, found)) return true;
  }
  return false;
}

}  // namespace

GV_Found_Host GV_Find_Host(uint16_t port, uint32_t timeout_ms) {
  GV_Found_Host found;
  // ENet's set-up does nothing on this system; its shut-down is left to the link's.
  const ENetSocket socket =
      enet_initialize() == 0 ? enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM) : ENET_SOCKET_NULL;
  if (socket == ENET_SOCKET_NULL) return found;
  enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
  enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
  const Find_Clock::time_point from = Find_Clock::now();
  uint32_t next_ask = 0;
  for (uint32_t waited = 0; waited < timeout_ms; waited = Ms_Since(from)) {
    if (waited >= next_ask) {
      Ask(socket, port);
      next_ask = waited + Ask_Again_Ms;
    }
    // Asleep until an answer comes, the next question is due or the time is up.
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(socket, &condition, (next_ask < timeout_ms ? next_ask : timeout_ms) - waited);
    if (Read_Answers(socket, found)) break;
  }
  enet_socket_destroy(socket);
  return found;
}
