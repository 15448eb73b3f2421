#ifndef GV_BENCH_NET_RELAY_H
#define GV_BENCH_NET_RELAY_H

#include <cstdint>

// A UDP relay between a joiner and a host on the loopback address that plays a bad
// network: each datagram is delayed by half the round trip give or take the jitter,
// dropped now and then, and some are held back further so they overtake each other.
// Times are game milliseconds: divided by `speed` on the wall clock.
struct GV_Relay_Setup {
  uint16_t listen_port = 0;  // the joiner connects here
  uint16_t host_port = 0;    // where the host listens
  double rtt_ms = 100;
  double jitter_ms = 20;
  double loss = 0.05;        // share of datagrams dropped, each way
  bool reorder = true;       // hold 5 % of datagrams back by another half round trip
  double speed = 1;
};

struct GV_Relay_Counts {
  uint64_t passed = 0;
  uint64_t dropped = 0;
  uint64_t held_back = 0;
};

// Runs the relay until `*stop` turns true (another thread sets it). False when a socket
// cannot be had.
bool GV_Run_Relay(const GV_Relay_Setup& setup, const volatile bool* stop, GV_Relay_Counts& counts);

#endif
