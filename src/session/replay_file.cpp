#include "session/replay_file.h"

#include "session/replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "model/board.h"
#include "model/game.h"

// The file, version 1: "GVREPLAY", the format's version (a byte), the game's version
// (its length and text), the settings record's fields, the men, the blocks and the
// directions as the game began, the values drawn (a short list of the moduli they were
// taken by, then each value as the index of its modulus and the value, in as few bits
// as those need), the keys (for each part whose keys changed: how many parts after the
// previous one, and a byte with both directions), the moves and parts played, where
// play was stopped and where a level change was cut short (plus one, 0 for none), a hash every
// Checkpoint_Moves moves, the scores and the last hash. Numbers are LEB128 varints (signed ones zigzagged);
// hashes four bytes, low first.

const char* const GV_Replay_Game_Version = "0.7.0";

namespace {

const char Magic[] = "GVREPLAY";
const size_t Magic_Size = sizeof Magic - 1;
const int Format_Version = 1;
const size_t Longest_Version = 32;
// A draw is kept by one of at most this many moduli.
const size_t Most_Moduli = 16;
// The bits of a value kept whole (rand() gives at most 31).
const int Whole_Bits = 31;

// Direction codes and the three bits each takes in a byte of keys.
const int Direction_Codes[] = {Dir_Up, Dir_Right, Dir_Left, Dir_Down, Dir_Counted, Dir_Shrunk};
const int Direction_Code_Count = 6;
const int Code_Bits = 3;
const int Code_Mask = (1 << Code_Bits) - 1;
// A byte holds two codes, the first in the low bits: the direction of each of the
// format's seats in a keys entry, a seat's direction and last direction at the start.
const int Codes_Per_Byte = 2;
// The snakes a file of this version holds, player 1's first.
const int Format_Seats = Codes_Per_Byte;
static_assert(Format_Seats == GV_Model::Max_Players, "a replay holds every snake the game has room for");

int Code_Of(int direction) {
  for (int c = 0; c < Direction_Code_Count; c++)
    if (Direction_Codes[c] == direction) return c;
  return -1;
}

// The byte of direction codes for `directions`, Codes_Per_Byte of them.
int Codes_Byte(const int* directions) {
  int byte = 0;
  for (int c = 0; c < Codes_Per_Byte; c++) byte |= Code_Of(directions[c]) << (Code_Bits * c);
  return byte;
}

// The code at place `c` of a byte; the last place takes the byte's top bits, so that a
// bit set above the codes makes it no code at all.
int Code_At(int byte, int c) {
  const int code = byte >> (Code_Bits * c);
  return c == Codes_Per_Byte - 1 ? code : code & Code_Mask;
}

// Bits that hold every number below `count`.
int Bits_For(unsigned long count) {
  int bits = 0;
  while (bits < 32 && (1UL << bits) < count) bits++;
  return bits;
}

int Value_Bits(int modulus) {
  return modulus == 0 ? Whole_Bits : Bits_For(static_cast<unsigned long>(modulus));
}

class Writer {
 public:
  void Byte(int value) { out += static_cast<char>(value & 0xFF); }
  void Unsigned(unsigned long value) {
    while (value >= 0x80) {
      Byte(static_cast<int>(value & 0x7F) | 0x80);
      value >>= 7;
    }
    Byte(static_cast<int>(value));
  }
  void Signed(long value) {
    Unsigned(value < 0 ? ((~static_cast<unsigned long>(value)) << 1) | 1
                       : static_cast<unsigned long>(value) << 1);
  }
  void Word(uint32_t value) {
    for (int i = 0; i < 4; i++) Byte(static_cast<int>(value >> (8 * i)));
  }
  void Text(const std::string& text) {
    Unsigned(text.size());
    out += text;
  }
  // Bits, low first, gathered into bytes; Flush ends them.
  void Bits(unsigned long value, int count) {
    for (int i = 0; i < count; i++) {
      if (bit_count % 8 == 0) bits.push_back(0);
      if ((value >> i) & 1) bits.back() = static_cast<char>(bits.back() | (1 << (bit_count % 8)));
      bit_count++;
    }
  }
  void Flush_Bits() {
    Text(bits);
    bits.clear();
    bit_count = 0;
  }

  std::string out;

 private:
  std::string bits;
  long bit_count = 0;
};

class Reader {
 public:
  explicit Reader(const std::string& bytes) : in(bytes) {}
  bool Byte(int& value) {
    if (at >= in.size()) return Short();
    value = static_cast<unsigned char>(in[at++]);
    return true;
  }
  bool Unsigned(unsigned long& value) {
    value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      int byte = 0;
      if (!Byte(byte)) return false;
      value |= static_cast<unsigned long>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return value <= 0xFFFFFFFFUL || Bad("a number too large");
    }
    return Bad("a number too long");
  }
  // A count or place from 0 to `most`.
  bool Count(long& value, long most, const char* what) {
    unsigned long read = 0;
    if (!Unsigned(read)) return false;
    if (read > static_cast<unsigned long>(most)) return Bad(what);
    value = static_cast<long>(read);
    return true;
  }
  bool Signed(int& value) {
    unsigned long read = 0;
    if (!Unsigned(read)) return false;
    const long decoded = (read & 1) ? -static_cast<long>(read >> 1) - 1 : static_cast<long>(read >> 1);
    if (decoded < -2147483647L || decoded > 2147483647L) return Bad("a number too large");
    value = static_cast<int>(decoded);
    return true;
  }
  bool Word(uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; i++) {
      int byte = 0;
      if (!Byte(byte)) return false;
      value |= static_cast<uint32_t>(byte) << (8 * i);
    }
    return true;
  }
  bool Text(std::string& text, size_t most) {
    long size = 0;
    if (!Count(size, static_cast<long>(most), "a text too long")) return false;
    if (in.size() - at < static_cast<size_t>(size)) return Short();
    text = in.substr(at, static_cast<size_t>(size));
    at += static_cast<size_t>(size);
    return true;
  }
  bool Start_Bits() {
    if (!Text(bits, in.size())) return false;
    bit_at = 0;
    return true;
  }
  bool Bits(unsigned long& value, int count) {
    value = 0;
    if (bits.size() * 8 - bit_at < static_cast<size_t>(count)) return Short();
    for (int i = 0; i < count; i++, bit_at++)
      if ((static_cast<unsigned char>(bits[bit_at / 8]) >> (bit_at % 8)) & 1) value |= 1UL << i;
    return true;
  }
  bool At_End() const { return at == in.size(); }
  bool Bad(const char* what) {
    if (why.empty()) why = what;
    return false;
  }

  std::string why;

 private:
  bool Short() { return Bad("it ends too soon (truncated)"); }

  const std::string in;
  size_t at = 0;
  std::string bits;
  size_t bit_at = 0;
};

// The settings record's fields that play reads or shows, in the file's order; the
// program's music rides among them.
const int Settings_Count = 15;
const int Music_Field = 9;
void Settings_Of(const GV_Game& game, int music, int* fields) {
  const int values[Settings_Count] = {
      game.Get_Mode(),       game.Get_Opponent(), game.Get_Difficulty(),
      game.Get_Players(),    game.Get_Men(),      game.Get_Obstacles(),
      game.Get_Man_Length(), game.Get_Speed(),    game.Get_Respawn(),
      music,                 game.Get_Level(),    game.Get_Level_Points(),
      game.Get_Active(),     game.Get_Win(),      game.Get_Obstacle_Formation()};
  memcpy(fields, values, sizeof values);
}

// The lowest and highest value each field may have as a game begins.
struct Field_Range {
  int low;
  int high;
};
const Field_Range Settings_Range[Settings_Count] = {{Mode_Adventure, Mode_Instant_Head_To_Head},
                                                    {Opponent_Human, Opponent_Computer},
                                                    {1, 9},
                                                    {1, Format_Seats},
                                                    {0, GV_Model::Men_Count},
                                                    {0, GV_Model::Blocks_Count},
                                                    {0, 100},
                                                    {1, 10000},
                                                    {0, 1},
                                                    {0, Music_Off},
                                                    {1, 3},
                                                    {0, Level_Points_Needed - 1},
                                                    {0, 1 << 30},
                                                    {0, 0},
                                                    {0, 1}};

// Sets the record from the fields: the mode and difficulty first (they imply others),
// then each field as it was; the music is the program's, not the record's.
void Set_Settings(GV_Game& game, const int* fields) {
  game.Set_Mode(fields[0]);
  game.Set_Opponent(fields[1]);
  game.Set_Difficulty(fields[2]);
  game.Set_Players(fields[3]);
  game.Set_Men(fields[4]);
  game.Set_Obstacles(fields[5]);
  game.Set_Man_Length(fields[6]);
  game.Set_Speed(fields[7]);
  game.Set_Respawn(fields[8]);
  game.Set_Level(fields[10]);
  game.Set_Level_Points(fields[11]);
  game.Set_Active(fields[12]);
  game.Set_Win(fields[13]);
  game.Set_Obstacle_Formation(fields[14]);
}

bool On_Grid(int x, int y) {
  return x >= 0 && y >= 0 && x < Grid_Columns * Cell_Size && y < Grid_Rows * Cell_Size &&
         x % Cell_Size == 0 && y % Cell_Size == 0;
}

void Write_Start(Writer& out, const GV_Model& start, int music) {
  int fields[Settings_Count];
  Settings_Of(start.GrimsyVypra, music, fields);
  for (int field : fields) out.Signed(field);
  for (const GV_Man& man : start.HottMen) {
    for (int value : {man.Get_X(), man.Get_Y(), man.Get_Size(), man.Get_Type(), man.Get_Ouch(),
                      man.Get_OuchX(), man.Get_OuchY()})
      out.Signed(value);
  }
  for (const GV_Obstacles& block : start.Ob) {
    out.Signed(block.Get_X());
    out.Signed(block.Get_Y());
  }
  for (int p = 0; p < Format_Seats; p++) {
    const int now_and_last[Codes_Per_Byte] = {start.directions[p], start.last_directions[p]};
    out.Byte(Codes_Byte(now_and_last));
  }
}

// A byte of direction codes into `directions`, Codes_Per_Byte of them, left alone when
// one is unknown.
bool Read_Codes_Byte(Reader& in, int* directions) {
  int byte = 0;
  if (!in.Byte(byte)) return false;
  for (int c = 0; c < Codes_Per_Byte; c++) {
    if (Code_At(byte, c) >= Direction_Code_Count) return in.Bad("an unknown direction");
  }
  for (int c = 0; c < Codes_Per_Byte; c++) directions[c] = Direction_Codes[Code_At(byte, c)];
  return true;
}

bool Read_Start(Reader& in, GV_Model& start, int& music) {
  int fields[Settings_Count];
  for (int k = 0; k < Settings_Count; k++) {
    if (!in.Signed(fields[k])) return false;
    if (fields[k] < Settings_Range[k].low || fields[k] > Settings_Range[k].high)
      return in.Bad("impossible settings");
  }
  const bool two = fields[0] == Mode_Head_To_Head || fields[0] == Mode_Instant_Head_To_Head;
  if (fields[3] != (two ? 2 : 1)) return in.Bad("impossible settings (players for the mode)");
  Set_Settings(start.GrimsyVypra, fields);
  music = fields[Music_Field];
  for (GV_Man& man : start.HottMen) {
    int v[7];
    for (int& value : v)
      if (!in.Signed(value)) return false;
    if (!On_Grid(v[0], v[1]) || v[2] != Cell_Size || v[3] < 0 || v[3] > 3 || v[4] < 0 || v[4] > 1 ||
        v[5] < -Cell_Size || v[6] < -Cell_Size || v[5] > Grid_Columns * Cell_Size ||
        v[6] > Grid_Rows * Cell_Size)
      return in.Bad("impossible men");
    man.Set_X(v[0]);
    man.Set_Y(v[1]);
    man.Set_Size(v[2]);
    man.Set_Type(v[3]);
    man.Set_Ouch(v[4], v[5], v[6]);
  }
  for (GV_Obstacles& block : start.Ob) {
    int x = 0, y = 0;
    if (!in.Signed(x) || !in.Signed(y)) return false;
    if (!On_Grid(x, y)) return in.Bad("impossible blocks");
    block.Set_Coords(x, y);
  }
  for (int p = 0; p < Format_Seats; p++) {
    int now_and_last[Codes_Per_Byte];
    if (!Read_Codes_Byte(in, now_and_last)) return false;
    start.directions[p] = now_and_last[0];
    start.last_directions[p] = now_and_last[1];
    start.snakes[p] = GV_Snake();
  }
  return true;
}

void Write_Draws(Writer& out, const std::vector<GV_Kept_Draw>& draws) {
  std::vector<int> moduli;
  for (const GV_Kept_Draw& draw : draws) {
    bool known = false;
    for (int modulus : moduli) known = known || modulus == draw.modulus;
    if (!known) moduli.push_back(draw.modulus);
  }
  out.Unsigned(moduli.size());
  for (int modulus : moduli) out.Unsigned(static_cast<unsigned long>(modulus));
  out.Unsigned(draws.size());
  const int index_bits = Bits_For(moduli.size());
  for (const GV_Kept_Draw& draw : draws) {
    size_t index = 0;
    while (moduli[index] != draw.modulus) index++;
    out.Bits(index, index_bits);
    const int kept = draw.modulus == 0 ? draw.value : draw.value % draw.modulus;
    out.Bits(static_cast<unsigned long>(kept), Value_Bits(draw.modulus));
  }
  out.Flush_Bits();
}

bool Read_Draws(Reader& in, std::vector<GV_Kept_Draw>& draws) {
  long count = 0;
  if (!in.Count(count, static_cast<long>(Most_Moduli), "too many moduli")) return false;
  std::vector<int> moduli(static_cast<size_t>(count));
  for (int& modulus : moduli) {
    long read = 0;
    if (!in.Count(read, 1L << 16, "an impossible modulus")) return false;
    // A value of modulus 1 would take no bits at all: no game draws one.
    if (read == 1) return in.Bad("an impossible modulus");
    modulus = static_cast<int>(read);
  }
  long draw_count = 0;
  if (!in.Count(draw_count, Replay_Most_Bytes * 8, "too many draws")) return false;
  if (draw_count > 0 && moduli.empty()) return in.Bad("draws without moduli");
  if (!in.Start_Bits()) return false;
  const int index_bits = Bits_For(moduli.size());
  draws.clear();
  for (long d = 0; d < draw_count; d++) {
    unsigned long index = 0, value = 0;
    if (!in.Bits(index, index_bits)) return false;
    if (index >= moduli.size()) return in.Bad("an impossible modulus");
    const int modulus = moduli[index];
    if (!in.Bits(value, Value_Bits(modulus))) return false;
    if (modulus != 0 && value >= static_cast<unsigned long>(modulus)) return in.Bad("an impossible draw");
    draws.push_back({static_cast<int>(value), modulus});
  }
  return true;
}

void Write_Keys(Writer& out, const std::vector<GV_Replay::Keys>& keys) {
  out.Unsigned(keys.size());
  long part = -1;
  for (const GV_Replay::Keys& k : keys) {
    out.Unsigned(static_cast<unsigned long>(k.part - part - 1));
    part = k.part;
    out.Byte(Codes_Byte(k.directions));
  }
}

bool Read_Keys(Reader& in, std::vector<GV_Replay::Keys>& keys, long parts) {
  long count = 0;
  if (!in.Count(count, parts, "more keys than parts")) return false;
  long part = -1;
  keys.clear();
  for (long k = 0; k < count; k++) {
    long gap = 0;
    if (!in.Count(gap, parts, "keys past the last part")) return false;
    part += gap + 1;
    if (part >= parts) return in.Bad("keys past the last part");
    GV_Replay::Keys entry{part, {}};
    if (!Read_Codes_Byte(in, entry.directions)) return false;
    keys.push_back(entry);
  }
  return true;
}

}  // namespace

std::string GV_Encode_Replay(const GV_Replay& replay) {
  Writer out;
  out.out.append(Magic, Magic_Size);
  out.Byte(Format_Version);
  out.Text(replay.version.empty() ? GV_Replay_Game_Version : replay.version);
  Write_Start(out, *replay.start, replay.music);
  Write_Draws(out, replay.draws);
  out.Unsigned(static_cast<unsigned long>(replay.moves));
  out.Unsigned(static_cast<unsigned long>(replay.parts));
  out.Unsigned(static_cast<unsigned long>(replay.stop_part));
  out.Unsigned(static_cast<unsigned long>(replay.level_cut + 1));
  Write_Keys(out, replay.keys);
  for (uint32_t checkpoint : replay.checkpoints) out.Word(checkpoint);
  for (int score : replay.scores) out.Signed(score);
  out.Word(replay.hash);
  return out.out;
}

std::string GV_Decode_Replay(const std::string& bytes, GV_Replay& replay) {
  if (static_cast<long>(bytes.size()) > Replay_Most_Bytes) return "larger than 1 MiB";
  if (bytes.size() < Magic_Size || bytes.compare(0, Magic_Size, Magic) != 0)
    return bytes.size() < Magic_Size && bytes == std::string(Magic, bytes.size())
               ? "it ends too soon (truncated)"
               : "not a replay of this game";
  Reader in(bytes.substr(Magic_Size));
  int format = 0;
  if (!in.Byte(format)) return in.why;
  if (format != Format_Version) return "a replay of an unknown version (" + std::to_string(format) + ")";
  if (!in.Text(replay.version, Longest_Version) || !Read_Start(in, replay.start.emplace(), replay.music) ||
      !Read_Draws(in, replay.draws))
    return in.why;
  // Each move is two to four parts, after the set-up's one.
  if (!in.Count(replay.moves, Replay_Most_Bytes * 64, "too many moves") ||
      !in.Count(replay.parts, replay.moves * 4 + 1, "impossible parts") ||
      !in.Count(replay.stop_part, replay.parts, "impossible parts") ||
      !in.Count(replay.level_cut, replay.parts, "impossible parts"))
    return in.why;
  replay.level_cut--;
  if (replay.parts < replay.moves * 2 + 1) return "impossible parts";
  if (!Read_Keys(in, replay.keys, replay.parts)) return in.why;
  replay.checkpoints.clear();
  for (long c = 0; c < replay.moves / Checkpoint_Moves; c++) {
    uint32_t checkpoint = 0;
    if (!in.Word(checkpoint)) return in.why;
    replay.checkpoints.push_back(checkpoint);
  }
  for (int& score : replay.scores)
    if (!in.Signed(score)) return in.why;
  if (!in.Word(replay.hash)) return in.why;
  if (!in.At_End()) return "bytes after its end";
  return "";
}

std::string GV_Read_Replay_File(const char* path, GV_Replay& replay) {
  std::string why;
  FILE* file = GV_Open_Kept_File(path, why);
  if (!file) return why;
  std::string bytes;
  char chunk[4096];
  size_t got = 0;
  // One byte past the limit is enough to know the file is too large.
  while (static_cast<long>(bytes.size()) <= Replay_Most_Bytes &&
         (got = fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.append(chunk, got);
  const bool failed = ferror(file) != 0;
  const int error = errno;
  fclose(file);
  if (failed) return strerror(error);
  return GV_Decode_Replay(bytes, replay);
}
