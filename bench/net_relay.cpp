/*
 * Carries datagrams between two loopback sockets in one single-threaded loop. Each arrival draws
 * its loss and delay at once and waits in a priority queue under its due time; each pass of the
 * loop first sends what has come due, then reads at most one datagram per socket. Overtaking needs
 * no code of its own, since due times alone decide the order of delivery.
 */
#include "net_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <queue>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Datagram {
  Clock::time_point due;
  uint64_t order;  // ties keep their sending order
  bool to_host;
  std::vector<uint8_t> bytes;
  // Reversed for std::greater, which turns the priority queue into a min-heap: the earliest due
  // time is on top.
  bool operator>(const Datagram& other) const { return due != other.due ? due > other.due : order > other.order; }
};

int Bound_Socket(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

}  // namespace

bool GV_Run_Relay(const GV_Relay_Setup& setup, const volatile bool* stop, GV_Relay_Counts& counts) {
  const int joiner_side = Bound_Socket(setup.listen_port);
  // Port 0 lets the system pick a free port.
  const int host_side = Bound_Socket(0);
  if (joiner_side < 0 || host_side < 0) return false;
  const sockaddr_in host = Loopback(setup.host_port);
  sockaddr_in joiner = {};
  bool joiner_known = false;
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::priority_queue<Datagram, std::vector<Datagram>, std::greater<Datagram>> on_the_way;
  uint64_t order = 0;
  auto game_ms = [&](double ms) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms / setup.speed));
  };
  auto take = [&](int fd, bool to_host) {
    uint8_t buffer[4096];
    sockaddr_in from = {};
    socklen_t from_size = sizeof from;
    const ssize_t size = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (size < 0) return;
    // Learned before the loss draw, so even a dropped datagram shows where replies must go.
    if (to_host) {
      joiner = from;
      joiner_known = true;
    }
    if (unit(random) < setup.loss) {
      counts.dropped++;
      return;
    }
    // With rtt 100 and jitter 20 this gives 30 to 70 game ms, and holding back adds 50. A jitter
    // above half the round trip can go below zero, hence the clamp.
    double delay = setup.rtt_ms / 2 + (unit(random) * 2 - 1) * setup.jitter_ms;
    if (setup.reorder && unit(random) < 0.05) {
      delay += setup.rtt_ms / 2;
      counts.held_back++;
    }
    if (delay < 0) delay = 0;
    on_the_way.push({Clock::now() + game_ms(delay), order++, to_host, std::vector<uint8_t>(buffer, buffer + size)});
  };
  while (!*stop) {
    const Clock::time_point now = Clock::now();
    while (!on_the_way.empty() && on_the_way.top().due <= now) {
      // A reference into the queue, so the pop must wait until the bytes are sent.
      const Datagram& next = on_the_way.top();
      if (next.to_host) {
        sendto(host_side, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof host);
      } else if (joiner_known) {
        sendto(joiner_side, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&joiner),
               sizeof joiner);
      }
      counts.passed++;
      on_the_way.pop();
    }
    pollfd fds[2] = {{joiner_side, POLLIN, 0}, {host_side, POLLIN, 0}};
    // Bounds how late a due datagram leaves on an idle network: at speed 10, 1 ms here is 10 game
    // ms.
    int wait_ms = 1;
    if (poll(fds, 2, wait_ms) <= 0) continue;
    if (fds[0].revents & POLLIN) take(joiner_side, true);
    if (fds[1].revents & POLLIN) take(host_side, false);
  }
  close(joiner_side);
  close(host_side);
  return true;
}
