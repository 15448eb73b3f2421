// Plays networked games headless: a host and a joiner, each a process of its own on the
// game's rules and a sped-up fake clock, meet through a UDP relay on the loopback address
// that delays, jitters, drops and reorders their datagrams. Both sides steer at random
// (keeping off the border); the runner reports ticks, stalls and hash mismatches.
// Run from the repository root (the game's pictures are read):
//   build/bench/net_match --games 100 --ticks 2000 --rtt 100 --jitter 20 --loss 5 --pairs 4
//   build/bench/net_match --games 3 --ticks 2000 --rtt 100 --jitter 0 --loss 0 --difficulty 9
//   build/bench/net_match --malformed 10000 --ticks 2000
#include "app/main.h"
#include "gfx/bitmap.h"
#include "gfx/snake_look.h"
#include "model/board.h"
#include "model/snake.h"
#include "net/net_game.h"
#include "net_relay.h"
#include "platform/screen.h"
#include "session/assets.h"
#include "session/clock.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Setup {
  int games = 10;
  uint32_t ticks = 2000;
  int difficulty = 9;
  int pairs = 1;
  double speed = 10;
  int port = 27100;
  int malformed = 0;  // packets the joiner sends at the host, spread over its game
  GV_Relay_Setup relay;
};

// The fake clock of both players: the game's milliseconds run `speed` times faster
// than the wall clock. Set once per process before play.
double Clock_Speed = 1;
std::chrono::steady_clock::time_point Clock_Start;

Uint32 Fast_Ticks() {
  const auto real = std::chrono::steady_clock::now() - Clock_Start;
  return static_cast<Uint32>(std::chrono::duration<double, std::milli>(real).count() * Clock_Speed) + 1000;
}

void Fast_Delay(Uint32 ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms / Clock_Speed)); }

// One side's player: turns at random now and then, and away from the border it would
// run into. Its own generator: the game's rand() must draw the same on both sides.
std::mt19937 Steering(1);
uint32_t Ticks_Left = 0;
int Local = 0;  // this process's player: 0 the host, 1 the joiner
int Malformed_Per_Tick = 0;
uint64_t Malformed_Sent = 0;

int Next_Direction(GV_Snake& snake, int current) {
  const int x = snake.parts[0].x, y = snake.parts[0].y;
  auto inside = [&](int direction) {
    const int nx = x + (direction == Dir_Right ? 20 : direction == Dir_Left ? -20 : 0);
    const int ny = y + (direction == Dir_Down ? 20 : direction == Dir_Up ? -20 : 0);
    return nx >= Area_Left && nx <= Area_Right && ny >= Area_Top && ny <= Area_Bottom;
  };
  const int turns[2][2] = {{Dir_Left, Dir_Right}, {Dir_Up, Dir_Down}};
  const int* sideways = (current == Dir_Up || current == Dir_Down) ? turns[0] : turns[1];
  const int pick = sideways[Steering() % 2];
  if (!inside(current)) return inside(pick) ? pick : sideways[pick == sideways[0] ? 1 : 0];
  return Steering() % 8 == 0 ? pick : current;
}

unsigned Key_Bit(int direction) {
  switch (direction) {
    case Dir_Up: return 1u;
    case Dir_Down: return 2u;
    case Dir_Left: return 4u;
    default: return 8u;
  }
}

// Bytes no honest peer sends: each kind of fault in turn.
void Send_Malformed(uint32_t tick) {
  uint8_t bytes[64];
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(Steering());
  GV_Packet packet;
  packet.kind = Packet_Turns;
  size_t size = Packet_Size;
  switch (Malformed_Sent % 7) {
    case 0: size = Steering() % 2 ? Steering() % Packet_Size : Packet_Size + 1 + Steering() % 40; break;
    case 1: break;  // random bytes of the right size
    case 2: packet.tick = tick > 40 ? tick - 40 : 0; GV_Encode_Packet(packet, bytes); break;
    case 3: packet.tick = tick + 100000; GV_Encode_Packet(packet, bytes); break;
    case 4: packet.kind = Packet_Hold; packet.value = Hold_Quit + 1 + Steering() % 1000; GV_Encode_Packet(packet, bytes); break;
    case 5: GV_Encode_Packet(packet, bytes); bytes[3] = static_cast<uint8_t>(Packet_Kind_Last + 1 + Steering() % (255 - Packet_Kind_Last)); break;
    default: packet.kind = Packet_Hello; GV_Encode_Packet(packet, bytes); break;
  }
  GV_Network.link.Send_Raw(bytes, size);
  Malformed_Sent++;
}

// When each move of the round under way was played, on the wall clock shared by both
// processes (CLOCK_MONOTONIC), in nanoseconds; the round's first move starts it afresh.
std::vector<int64_t> Move_Times;

int64_t Wall_Ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Bench_Tick(const GV_Model&) {
  Move_Times.push_back(Wall_Ns());
  GV_Snake& mine = GV_Program_Model.snakes[Local];
  if (mine.Get_Alive()) GV_Network.Local_Keys(Key_Bit(Next_Direction(mine, GV_Program_Model.directions[Local])));
  for (int i = 0; i < Malformed_Per_Tick; i++) Send_Malformed(GV_Network.Stats().ticks);
  if (--Ticks_Left == 0) Game = false;
}

// Network play as it drives the game, with the bench's keys pressed after each move and
// no best score kept.
class Bench_Driver : public GV_Play_Driver {
 public:
  int Wait_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over) override {
    return GV_Network.Wait_For_Move(shown, tick_start, carry_over);
  }
  int Look_For_Move(const GV_Model& shown, Uint32 tick_start, Uint32 carry_over, Uint32& look_in) override {
    return GV_Network.Look_For_Move(shown, tick_start, carry_over, look_in);
  }
  int Play_Tick(GV_Model& shown, Map* map, bool play, SDL_Thread*& input_thread) override {
    return GV_Network.Play_Tick(shown, map, play, input_thread);
  }
  GV_Phase* Begin_Phased_Tick(GV_Model& shown, Map* map, bool play, SDL_Thread*& input_thread) override {
    return GV_Network.Begin_Phased_Tick(shown, map, play, input_thread);
  }
  int End_Phased_Tick(GV_Model& shown) override { return GV_Network.End_Phased_Tick(shown); }
  void After_Tick(const GV_Model& model) override { Bench_Tick(model); }
  bool Holds_Go_On() override { return GV_Network.Holds_Go_On(); }
  bool Stores_Best_Score() const override { return false; }
};

// What one game of one side came to.
struct Result {
  uint32_t ticks = 0, rounds = 0, stalls = 0, worst_ms = 0, confirm_stalls = 0, corrections = 0, worst_depth = 0;
  uint64_t stall_ms = 0, replayed = 0;
  // Intervals between moves (game ms, a countdown's left out): all, within 10 ms of the
  // period, shorter than half of it, longer than one and a half.
  uint32_t intervals = 0, on_beat = 0, bunched = 0, late = 0;
  bool out_of_step = false, broken = false;
};

bool Open_Game() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
  screen = SDL_SetVideoMode(800, 600, 16, 0);
  if (!screen) return false;
  GV_Load_Images();
  for (int player = 1; player <= GV_Model::Max_Players; player++) GV_Load_Snake_Looks(player);
  GV_Set_Clock(Fast_Ticks, Fast_Delay);
  // A won game would wait for Escape: here it ends at once.
  GV_Quit_Requested = true;
  return true;
}

// A start that came during the warm-up.
GV_Packet Early_Start;
bool Has_Early_Start = false;

bool Meet(bool host, const Setup& setup, int pair) {
  const uint16_t host_port = static_cast<uint16_t>(setup.port + 2 * pair);
  std::string error;
  bool met = false;
  if (host) {
    met = GV_Network.link.Listen(host_port, error);
    GV_Packet packet;
    for (int i = 0; met && i < 10000 && !GV_Network.link.Has_Peer(); i++) GV_Network.link.Poll(packet, 1);
    met = met && GV_Network.link.Has_Peer();
  } else {
    // The host may still be loading its pictures: a few tries.
    for (int attempt = 0; attempt < 5 && !met; attempt++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      met = GV_Network.link.Connect("127.0.0.1", static_cast<uint16_t>(host_port + 1), 2000, error);
    }
  }
  if (!met) fprintf(stderr, "net_match: %s %s\n", host ? "host" : "joiner", error.c_str());
  // A few hundred packets each way first, so ENet knows the round trip before play.
  GV_Packet alive, packet;
  alive.kind = Packet_Alive;
  for (int i = 0; met && i < 300; i++) {
    GV_Network.link.Send(alive);
    GV_Net_Link::Event event;
    while ((event = GV_Network.link.Poll(packet, 1)) != GV_Net_Link::None) {
      // The host may be done first: its start is kept for the first round.
      if (event == GV_Net_Link::Got_Packet && packet.kind == Packet_Start) {
        Early_Start = packet;
        Has_Early_Start = true;
      }
    }
  }
  return met;
}

bool Start_Round(bool host, const Setup& setup) {
  GV_Game_Reset();
  if (host) {
    GrimsyVypra.Set_Mode(Mode_Instant_Head_To_Head);
    GrimsyVypra.Set_Difficulty(setup.difficulty);
    GV_Network.Start_As_Host();
    return true;
  }
  if (Has_Early_Start) {
    Has_Early_Start = false;
    return GV_Network.Start_As_Joiner(Early_Start);
  }
  for (int i = 0; i < 60000; i++) {
    GV_Packet packet;
    if (GV_Network.Take_Early_Start(packet)) return GV_Network.Start_As_Joiner(packet);
    const GV_Net_Link::Event event = GV_Network.link.Poll(packet, 1);
    if (event == GV_Net_Link::Peer_Left) return false;
    if (event == GV_Net_Link::Got_Packet && packet.kind == Packet_Start) return GV_Network.Start_As_Joiner(packet);
  }
  return false;
}

// Where each side writes the times of its moves, round by round, for the runner to set
// side by side: set by Player.
FILE* Times_Out = nullptr;
int Game_Index = 0;  // the game under way, for the times file; set by Player

// The intervals between the round's moves, into `result`; the times to the times file.
void Count_Intervals(Result& result, uint32_t round) {
  const double period = GrimsyVypra.Get_Speed();
  for (size_t k = 1; k < Move_Times.size(); k++) {
    const double interval = (Move_Times[k] - Move_Times[k - 1]) / 1e6 * Clock_Speed;
    if (interval > 1000) continue;  // a countdown
    result.intervals++;
    if (interval >= period - 10 && interval <= period + 10) result.on_beat++;
    if (interval < period / 2) result.bunched++;
    if (interval > period * 1.5) result.late++;
  }
  for (size_t k = 0; Times_Out && k < Move_Times.size(); k++)
    fprintf(Times_Out, "%d %u %zu %lld\n", Game_Index, round, k, static_cast<long long>(Move_Times[k]));
}

Result Play_One_Game(bool host, const Setup& setup) {
  Result result;
  Ticks_Left = setup.ticks;
  while (Ticks_Left > 0) {
    if (!Start_Round(host, setup)) {
      result.broken = true;
      break;
    }
    Bench_Driver benched;
    GV_Driving driving(&benched);
    GV_Round round;
    GV_New_Round(round);
    SDL_Thread* no_input_thread = nullptr;
    Move_Times.clear();
    const int played = GV_Play(GV_Program_Model, round.map.get(), no_input_thread);
    Count_Intervals(result, result.rounds);
    const GV_Net_Game::Figures& figures = GV_Network.Stats();
    result.rounds++;
    result.ticks += figures.ticks;
    result.stalls += figures.stalls;
    result.stall_ms += figures.stall_ms;
    if (figures.worst_stall_ms > result.worst_ms) result.worst_ms = figures.worst_stall_ms;
    result.confirm_stalls += figures.confirm_stalls;
    const GV_Rollback::Figures& rolled = GV_Network.Rollback_Stats();
    result.corrections += rolled.corrections;
    result.replayed += rolled.moves_replayed;
    if (rolled.worst_depth > result.worst_depth) result.worst_depth = rolled.worst_depth;
    if (played == Play_Broken) {
      result.broken = true;
      result.out_of_step = figures.out_of_step;
      break;
    }
  }
  return result;
}

// One side of one pair: meets its peer, plays the games, writes a line per game.
int Player(bool host, const Setup& setup, int pair, const char* out_path) {
  Local = host ? 0 : 1;
  Steering.seed(static_cast<unsigned>(pair * 2 + Local + 1));
  Clock_Speed = setup.speed;
  Clock_Start = std::chrono::steady_clock::now();
  if (!host && setup.malformed > 0) Malformed_Per_Tick = (setup.malformed + setup.ticks - 1) / setup.ticks;
  if (!Open_Game() || !Meet(host, setup, pair)) return 1;
  FILE* out = fopen(out_path, "w");
  if (!out) return 1;
  Times_Out = fopen((std::string(out_path) + ".times").c_str(), "w");
  for (int g = 0; g < setup.games; g++) {
    Game_Index = g;
    const Result r = Play_One_Game(host, setup);
    fprintf(out, "%d %u %u %u %llu %u %d %d %u %u %llu %u %u %u %u %u\n", g, r.ticks, r.rounds, r.stalls,
            static_cast<unsigned long long>(r.stall_ms), r.worst_ms, r.out_of_step, r.broken, r.confirm_stalls,
            r.corrections, static_cast<unsigned long long>(r.replayed), r.worst_depth, r.intervals, r.on_beat,
            r.bunched, r.late);
    fflush(out);
    if (r.broken) break;
  }
  if (host) {
    fprintf(out, "dropped");
    for (int v = 1; v < Packet_Verdicts; v++) fprintf(out, " %u", GV_Network.link.Dropped(static_cast<Packet_Verdict>(v)));
    fprintf(out, "\n");
  } else {
    fprintf(out, "malformed_sent %llu\n", static_cast<unsigned long long>(Malformed_Sent));
  }
  fclose(out);
  if (Times_Out) fclose(Times_Out);
  // The joiner leaves first, once its last keys have surely gone out; the host stays
  // until it has gone, so neither side's last game is cut short.
  GV_Packet packet;
  if (!host) std::this_thread::sleep_for(std::chrono::seconds(2));
  const Uint32 linger_until = SDL_GetTicks() + 30000;
  while (host && GV_Network.link.Has_Peer() && SDL_GetTicks() < linger_until) GV_Network.link.Poll(packet, 10);
  GV_Network.link.Close();
  return 0;
}

bool Parse(int argc, char** argv, Setup& setup) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const double value = atof(argv[i + 1]);
    if (name == "--games") setup.games = static_cast<int>(value);
    else if (name == "--ticks") setup.ticks = static_cast<uint32_t>(value);
    else if (name == "--difficulty") setup.difficulty = static_cast<int>(value);
    else if (name == "--pairs") setup.pairs = static_cast<int>(value);
    else if (name == "--speed") setup.speed = value;
    else if (name == "--port") setup.port = static_cast<int>(value);
    else if (name == "--rtt") setup.relay.rtt_ms = value;
    else if (name == "--jitter") setup.relay.jitter_ms = value;
    else if (name == "--loss") setup.relay.loss = value / 100;
    else if (name == "--reorder") setup.relay.reorder = value != 0;
    else if (name == "--malformed") setup.malformed = static_cast<int>(value);
    else return false;
  }
  return (argc % 2) == 1;
}

// The wall-clock times of each side's moves, by game and round and move.
std::map<std::tuple<unsigned, unsigned, unsigned>, long long> Read_Times(const std::string& path) {
  std::map<std::tuple<unsigned, unsigned, unsigned>, long long> times;
  FILE* in = fopen(path.c_str(), "r");
  if (!in) return times;
  unsigned game, round, move;
  long long ns;
  while (fscanf(in, "%u %u %u %lld", &game, &round, &move, &ns) == 4) times[std::make_tuple(game, round, move)] = ns;
  fclose(in);
  remove(path.c_str());
  return times;
}

struct Totals {
  uint64_t games = 0, ticks = 0, rounds = 0, stalls = 0, stall_ms = 0, worst_ms = 0, out_of_step = 0, broken = 0;
  uint64_t confirm_stalls = 0, corrections = 0, replayed = 0, worst_depth = 0;
  uint64_t intervals[2] = {}, on_beat[2] = {}, bunched[2] = {}, late[2] = {};  // per side
  std::vector<double> apart;  // |host - joiner| wall ms of each move both played
  std::string extra;
};

void Read_Results(const char* path, Totals& totals, bool count_games) {
  FILE* in = fopen(path, "r");
  if (!in) return;
  char line[256];
  const int side = count_games ? 0 : 1;
  while (fgets(line, sizeof line, in)) {
    unsigned g, ticks, rounds, stalls, worst, confirm_stalls, corrections, depth, intervals, on_beat, bunched, late;
    unsigned long long stall_ms, replayed;
    int out_of_step, broken;
    if (sscanf(line, "%u %u %u %u %llu %u %d %d %u %u %llu %u %u %u %u %u", &g, &ticks, &rounds, &stalls, &stall_ms,
               &worst, &out_of_step, &broken, &confirm_stalls, &corrections, &replayed, &depth, &intervals, &on_beat,
               &bunched, &late) == 16) {
      totals.intervals[side] += intervals;
      totals.on_beat[side] += on_beat;
      totals.bunched[side] += bunched;
      totals.late[side] += late;
      totals.confirm_stalls += confirm_stalls;
      totals.corrections += corrections;
      totals.replayed += replayed;
      if (depth > totals.worst_depth) totals.worst_depth = depth;
      if (count_games) totals.games++;
      totals.ticks += count_games ? ticks : 0;
      totals.rounds += count_games ? rounds : 0;
      totals.stalls += stalls;
      totals.stall_ms += stall_ms;
      if (worst > totals.worst_ms) totals.worst_ms = worst;
      totals.out_of_step += out_of_step;
      totals.broken += broken;
    } else {
      totals.extra += line;
    }
  }
  fclose(in);
}

}  // namespace

int main(int argc, char** argv) {
  Setup setup;
  if (!Parse(argc, argv, setup)) {
    fprintf(stderr, "usage: net_match [--games N] [--ticks N] [--difficulty 1-9] [--rtt MS] [--jitter MS] [--loss PCT]\n"
                    "                 [--reorder 0|1] [--pairs N] [--speed X] [--port P] [--malformed N]\n");
    return 2;
  }
  if (setup.malformed > 0) setup.pairs = 1;
  const int pairs = setup.pairs;
  const int games_each = (setup.games + pairs - 1) / pairs;
  std::vector<pid_t> children;
  std::vector<std::thread> relays;
  std::vector<GV_Relay_Setup> relay_setups;
  std::vector<GV_Relay_Counts> counts(static_cast<size_t>(pairs));
  volatile bool stop = false;
  const auto started = std::chrono::steady_clock::now();
  for (int pair = 0; pair < pairs; pair++) {
    Setup mine = setup;
    mine.games = std::min(games_each, setup.games - pair * games_each);
    if (mine.games <= 0) break;
    GV_Relay_Setup relay = setup.relay;
    relay.host_port = static_cast<uint16_t>(setup.port + 2 * pair);
    relay.listen_port = static_cast<uint16_t>(relay.host_port + 1);
    relay.speed = setup.speed;
    relay_setups.push_back(relay);
    for (int side = 0; side < 2; side++) {
      const pid_t child = fork();
      if (child == 0) {
        const std::string path = "/tmp/net_match." + std::to_string(getppid()) + "." + std::to_string(pair) + "." +
                                 std::to_string(side);
        _exit(Player(side == 0, mine, pair, path.c_str()));
      }
      children.push_back(child);
    }
  }
  // The relays start once every player is forked: a child forked while a relay thread
  // holds a lock of the C library (or of a sanitizer) would wait on it for ever.
  for (size_t pair = 0; pair < relay_setups.size(); pair++) {
    const GV_Relay_Setup relay = relay_setups[pair];
    relays.emplace_back([relay, &stop, &counts, pair] { GV_Run_Relay(relay, &stop, counts[pair]); });
  }
  // A game that never ends is a hang: the wall clock gives each side a generous limit.
  const double game_s = setup.ticks * 0.09 * 2 / setup.speed + 20;
  const auto limit = started + std::chrono::duration<double>(game_s * games_each + 60);
  uint64_t hangs = 0;
  for (pid_t child : children) {
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > limit) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        hangs++;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  stop = true;
  for (std::thread& relay : relays) relay.join();
  Totals totals;
  for (int pair = 0; pair < static_cast<int>(relays.size()); pair++) {
    for (int side = 0; side < 2; side++) {
      const std::string path =
          "/tmp/net_match." + std::to_string(getpid()) + "." + std::to_string(pair) + "." + std::to_string(side);
      Read_Results(path.c_str(), totals, side == 0);
      remove(path.c_str());
    }
    const std::string prefix = "/tmp/net_match." + std::to_string(getpid()) + "." + std::to_string(pair) + ".";
    const auto host_times = Read_Times(prefix + "0.times");
    const auto joiner_times = Read_Times(prefix + "1.times");
    for (const auto& move : host_times) {
      const auto other = joiner_times.find(move.first);
      if (other != joiner_times.end()) totals.apart.push_back(std::abs(move.second - other->second) / 1e6);
    }
  }
  GV_Relay_Counts relayed;
  for (const GV_Relay_Counts& c : counts) {
    relayed.passed += c.passed;
    relayed.dropped += c.dropped;
    relayed.held_back += c.held_back;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  printf("network: rtt %.0f ms, jitter %.0f ms, loss %.1f %%, reorder %s; difficulty %d; fake clock %.0fx\n",
         setup.relay.rtt_ms, setup.relay.jitter_ms, setup.relay.loss * 100, setup.relay.reorder ? "on" : "off",
         setup.difficulty, setup.speed);
  printf("games %llu of %d, ticks %llu (rounds %llu), wall %.0f s\n", static_cast<unsigned long long>(totals.games),
         setup.games, static_cast<unsigned long long>(totals.ticks), static_cast<unsigned long long>(totals.rounds), wall);
  printf("stalls %llu (both sides), mean stall %.1f ms, worst stall %llu ms (game time)\n",
         static_cast<unsigned long long>(totals.stalls), totals.stalls ? double(totals.stall_ms) / totals.stalls : 0.0,
         static_cast<unsigned long long>(totals.worst_ms));
  printf("of them waits for a lasting event's confirmation %llu; the rest held at the bound of moves ahead\n",
         static_cast<unsigned long long>(totals.confirm_stalls));
  GV_Game settings;
  settings.Set_Difficulty(setup.difficulty);
  const double minutes = double(totals.ticks) * settings.Get_Speed() / 60000.0;
  printf("corrections %llu (both sides), %.1f a minute on each side, mean depth %.2f moves, worst %llu moves\n",
         static_cast<unsigned long long>(totals.corrections), minutes > 0 ? totals.corrections / 2.0 / minutes : 0.0,
         totals.corrections ? double(totals.replayed) / totals.corrections : 0.0,
         static_cast<unsigned long long>(totals.worst_depth));
  printf("hash mismatches %llu, broken games %llu, hangs %llu\n", static_cast<unsigned long long>(totals.out_of_step),
         static_cast<unsigned long long>(totals.broken), static_cast<unsigned long long>(hangs));
  printf("relay: %llu datagrams passed, %llu dropped, %llu held back\n", static_cast<unsigned long long>(relayed.passed),
         static_cast<unsigned long long>(relayed.dropped), static_cast<unsigned long long>(relayed.held_back));
  for (int side = 0; side < 2; side++) {
    const double n = totals.intervals[side] ? double(totals.intervals[side]) : 1.0;
    printf("%s: intervals between moves %llu, within 10 ms of the period %.1f %%, under half of it %.1f %%, over 1.5 "
           "times %.1f %%\n",
           side == 0 ? "host" : "joiner", static_cast<unsigned long long>(totals.intervals[side]),
           100 * totals.on_beat[side] / n, 100 * totals.bunched[side] / n, 100 * totals.late[side] / n);
  }
  if (!totals.apart.empty()) {
    std::sort(totals.apart.begin(), totals.apart.end());
    const size_t n = totals.apart.size();
    printf("the same move on the two sides, wall ms apart: median %.1f, 90th %.1f, worst %.1f (%zu moves; in game ms "
           "x%.0f)\n",
           totals.apart[n / 2], totals.apart[n * 9 / 10], totals.apart[n - 1], n, setup.speed);
  }
  if (!totals.extra.empty()) printf("%s", totals.extra.c_str());
  const bool ok = totals.games == static_cast<uint64_t>(setup.games) && totals.out_of_step == 0 && totals.broken == 0 &&
                  hangs == 0;
  return ok ? 0 : 1;
}
