#ifndef GV_NET_FIND_HOST_H
#define GV_NET_FIND_HOST_H

#include <cstdint>
#include <string>

// A joiner without an address asks the local network where a host is: a Where packet
// (net/protocol.h) as a plain datagram to the game's port, broadcast and to this computer
// itself, asked again every little while. A host whose START waits for a joiner answers
// with a Here packet that names the port it hosts on (net/link.h); the first answer of
// this game's version is the one joined.
struct GV_Found_Host {
  enum Result { Nobody, Found, Other_Version };
  Result result = Nobody;
  std::string address;  // the host's address, as text (Found and Other_Version)
  uint16_t port = 0;    // the port it hosts on (Found)
};

// Asks on `port` and waits at most `timeout_ms` for a host of this version to answer.
// Other_Version when only hosts of another version answered.
GV_Found_Host GV_Find_Host(uint16_t port, uint32_t timeout_ms);

#endif
