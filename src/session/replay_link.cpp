#include "session/replay_link.h"

#include <cstdint>

const char* const GV_Replay_Link_Mark = "#replay=";

namespace {

const char* const Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The six bits a letter of the text stands for, or -1 for a letter no link holds.
int Bits_Of(char letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a' + 26;
  if (letter >= '0' && letter <= '9') return letter - '0' + 52;
  if (letter == '-') return 62;
  if (letter == '_') return 63;
  return -1;
}

}  // namespace

std::string GV_Link_Text(const std::string& bytes) {
  std::string text;
  text.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t held = 0;
  int held_bits = 0;
  for (unsigned char byte : bytes) {
    held = (held << 8) | byte;
    held_bits += 8;
    while (held_bits >= 6) {
      held_bits -= 6;
      text += Letters[(held >> held_bits) & 63];
    }
  }
  if (held_bits > 0) text += Letters[(held << (6 - held_bits)) & 63];
  return text;
}

std::string GV_Link_Bytes(const std::string& text, std::string& bytes) {
  bytes.clear();
  // Four letters carry three bytes; one letter left over carries no whole byte.
  if (text.size() % 4 == 1) return "it is cut short";
  uint32_t held = 0;
  int held_bits = 0;
  for (size_t i = 0; i < text.size(); i++) {
    const int bits = Bits_Of(text[i]);
    if (bits < 0) return "it holds a letter no link has, at letter " + std::to_string(i + 1);
    held = (held << 6) | static_cast<uint32_t>(bits);
    held_bits += 6;
    if (held_bits >= 8) {
      held_bits -= 8;
      bytes += static_cast<char>((held >> held_bits) & 0xff);
    }
  }
  // The last letter's spare bits are always clear in a link the game made.
  if ((held & ((1u << held_bits) - 1)) != 0) return "its last letter is damaged";
  return "";
}

std::string GV_Replay_Link(const std::string& page_url, const std::string& bytes) {
  return page_url + GV_Replay_Link_Mark + GV_Link_Text(bytes);
}

std::string GV_Replay_From_Fragment(const std::string& fragment, std::string& bytes) {
  const std::string mark = GV_Replay_Link_Mark;
  const size_t from = fragment.compare(0, mark.size(), mark) == 0 ? mark.size()
                      : fragment.compare(0, mark.size() - 1, mark, 1) == 0 ? mark.size() - 1
                                                                           : std::string::npos;
  if (from == std::string::npos) return "it holds no replay";
  return GV_Link_Bytes(fragment.substr(from), bytes);
}
