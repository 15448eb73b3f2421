// The rollback engine of network play: two engines, each playing its own player's keys at
// once and predicting the other's, fed each other's keys through a simulated network
// that delays, reorders, duplicates and loses them, end in the game that one model plays
// with the true keys; they never run more than eight moves ahead, and what must never be
// undone on screen comes out once, from confirmed moves only.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "model/events.h"
#include "model/model.h"
#include "model/step.h"
#include "net/rollback.h"
#include "session/input.h"
#include "session/steer.h"

namespace {

// Keys held as bits, up, down, left, right.
const unsigned Up = 1, Down = 2, Left = 4, Right = 8;

// The gate for held keys: the first held key that is neither the snake's next direction
// nor its reverse turns it, once per move.
TEST(Held_Model_Turn, TheFirstHeldKeyThatIsATurnTakesTheGate) {
  const struct {
    int direction;
    bool gate_shut;
    unsigned held;
    int expected;  // the direction after, -1 when no turn is taken
  } cases[] = {
      {Dir_Right, false, 0, -1},
      {Dir_Right, false, Right, -1},              // the direction it takes already
      {Dir_Right, false, Left, -1},               // its reverse
      {Dir_Right, false, Left | Right, -1},       // both, still no turn
      {Dir_Right, false, Down, Dir_Down},         //
      {Dir_Right, false, Up | Down, Dir_Up},      // two turns held: the earlier bit
      {Dir_Right, false, Left | Down, Dir_Down},  // the reverse held first is passed over
      {Dir_Up, false, Up | Down | Right, Dir_Right},
      {Dir_Up, false, Left | Right, Dir_Left},
      {Dir_Right, true, Down, -1},       // the gate shut: this move's turn is taken
      {Dir_Counted, false, Up, Dir_Up},  // not a direction: every key is a turn
  };
  auto model = std::make_unique<GV_Model>();
  for (const auto& c : cases) {
    model->directions[1] = c.direction;
    model->gates_shut[1] = c.gate_shut;
    model->directions[0] = Dir_Left;
    model->gates_shut[0] = false;
    const bool taken = GV_Take_Held_Model_Turn(*model, 1, c.held);
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " shut " << c.gate_shut << " held "
                                    << c.held);
    EXPECT_EQ(taken, c.expected >= 0);
    EXPECT_EQ(model->directions[1], c.expected >= 0 ? c.expected : c.direction);
    EXPECT_EQ(model->gates_shut[1], c.gate_shut || taken);
    EXPECT_EQ(model->directions[0], Dir_Left);  // the other player's gate is its own
    EXPECT_FALSE(model->gates_shut[0]);
  }
}

// The quick second turn a network game keeps for the next move (turn_queue): only once
// this move's keys already make a turn, and never that turn's reverse.
TEST(Held_Model_Turn, ASecondTurnIsKeptForTheNextMoveAfterTheFirst) {
  const struct {
    int direction;
    unsigned this_move;
    unsigned pressed;
    unsigned kept;
  } cases[] = {
      {Dir_Right, 0, Down, 0},              // no turn yet: this one is the move's own
      {Dir_Right, Right, Down, 0},          // the keys of the move make no turn yet
      {Dir_Right, Down, Down | Left, Left},  // down taken, then left: kept
      {Dir_Right, Down, Down, 0},           // down still held: nothing new
      {Dir_Right, Down, Up, 0},             // the reverse of the turn taken
      {Dir_Up, Left, Up | Left, Up},        // back the way it went before the turn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " this move " << c.this_move << " pressed "
                                    << c.pressed);
    EXPECT_EQ(GV_Second_Turn_Keys(c.direction, c.this_move, c.pressed), c.kept);
  }
}

// ---- The true game: one model played with both players' keys ----

const int Most_Moves = 2000;

struct Game_Case {
  int mode;
  int difficulty;
  unsigned seed;
};

// An event as the test follows it: the move it belongs to and what it says.
using Tagged = std::tuple<uint32_t, int, int, int>;

// An event that must never be undone on screen: everything but a bubble and the sounds
// of a death and of a man eaten.
bool Lasting(const GV_Event& event) {
  if (event.kind == Event_Sound) return event.a == 2 || event.a == 3;
  return event.kind != Event_Bubble;
}

uint32_t Next_Random(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

unsigned Bit_Of(int direction) {
  for (int k = 0; k < 4; k++) {
    if (Held_Key_Directions[k] == direction) return 1u << k;
  }
  return 0;
}

// One game as it truly went: where it started, each move's keys, the hash after each
// move, and its events.
struct True_Game {
  std::unique_ptr<GV_Model> start;
  std::vector<std::array<unsigned, 2>> keys;
  std::vector<uint32_t> hashes;  // [m]: after move m
  std::vector<Tagged> lasting;
  std::map<std::pair<uint32_t, int>, int> sounds;  // (move, effect): how many
  int period_ms = 0;
};

std::unique_ptr<GV_Model> Start_Game(const Game_Case& c) {
  srand(c.seed);
  auto model = std::make_unique<GV_Model>();
  model->Draw_First_Places();  // the men and blocks where the program's first game has them
  GV_Game& settings = model->GrimsyVypra;
  settings.Set_Level(1);
  settings.Set_Mode(c.mode);
  settings.Set_Difficulty(c.difficulty);
  GV_Setup_Game(*model);
  GV_Open_Gates(*model);
  return model;
}

// The computer steers both snakes; on top of its turns the players hold keys that turn
// nothing (the way they go) and now and then press one at random.
std::array<unsigned, 2> Pilot_Keys(const GV_Model& game, uint32_t& key_random) {
  auto steered = std::make_unique<GV_Model>(game);
  GV_Computer_Turns(*steered);
  std::array<unsigned, 2> keys = {0, 0};
  for (int p = 0; p < 2; p++) {
    if (steered->directions[p] != game.directions[p]) keys[p] = Bit_Of(steered->directions[p]);
    const uint32_t draw = Next_Random(key_random);
    if (draw % 3 == 0) keys[p] |= Bit_Of(game.directions[p]);
    if (draw % 29 == 1) keys[p] |= 1u << ((draw >> 8) % 4);
  }
  return keys;
}

True_Game Play_True_Game(const Game_Case& c) {
  GV_Computer_Steers[0] = true;
  GV_Computer_Steers[1] = true;
  GV_Computer_Seat(c.difficulty, c.seed);
  True_Game game;
  game.start = Start_Game(c);
  game.period_ms = game.start->GrimsyVypra.Get_Speed();
  auto model = std::make_unique<GV_Model>(*game.start);
  uint32_t key_random = c.seed * 2654435761u + 1;
  GV_Events events;
  for (uint32_t move = 0; move < Most_Moves; move++) {
    const std::array<unsigned, 2> keys = Pilot_Keys(*model, key_random);
    game.keys.push_back(keys);
    for (int p = 0; p < 2; p++) GV_Take_Held_Model_Turn(*model, p, keys[p]);
    events.Clear();
    GV_Step(*model, events);
    game.hashes.push_back(GV_Hash_Model(*model));
    for (const GV_Event& event : events.list) {
      if (Lasting(event)) game.lasting.emplace_back(move, event.kind, event.a, event.b);
      if (event.kind == Event_Sound && !Lasting(event)) game.sounds[{move, event.a}]++;
    }
    if (events.Has(Event_Win) || events.Has(Event_Game_Over)) break;
  }
  GV_Computer_Steers[0] = false;
  GV_Computer_Steers[1] = false;
  return game;
}

// ---- A network in memory ----

// How the network between the two computers behaves.
struct Network {
  const char* name;
  uint32_t one_way_ms;  // half the round trip
  uint32_t jitter_ms;   // each datagram takes up to this much more or less
  int reorder_percent;  // held back by one or two moves more
  int duplicate_percent;
  int loss_percent;
};

// A datagram of keys: the sender's keys of moves first .. first + keys.size() - 1, and
// how many moves of the receiver's keys it has (its confirmed moves): every datagram
// carries all the keys the other side has not said it has, so a lost one is stood in for
// by the next.
struct Datagram {
  int to;
  uint32_t first;
  std::vector<unsigned> keys;
  uint32_t has;
};

// One computer: its engine, what it handed out, and its figures.
struct Side {
  GV_Rollback engine;
  int player = 0;
  uint32_t due_ms = 0;          // when its next move is due
  uint32_t last_resend_ms = 0;  // while it holds, it sends its keys again
  uint32_t peer_has = 0;        // moves of its keys the other side said it has
  uint32_t hold_ms = 0;
  uint32_t checked_confirmed = 0;
  std::vector<Tagged> lasting;
  std::map<std::pair<uint32_t, int>, int> sounds;
  int corrections = 0;
  int worst_depth = 0;
};

// Cells where a game shows a snake, a man, a bubble or a block.
std::set<std::pair<int, int>> Occupied(const GV_Model& model) {
  std::set<std::pair<int, int>> cells;
  for (int b = 0; b < model.Blocks_In_Play(); b++) cells.insert({model.Ob[b].Get_X(), model.Ob[b].Get_Y()});
  for (int m = 0; m < model.Men_In_Play(); m++) {
    const GV_Man& man = model.HottMen[m];
    cells.insert({man.Get_X(), man.Get_Y()});
    if (man.Get_Ouch() == 1) {
      cells.insert({man.Get_OuchX(), man.Get_OuchY()});
      cells.insert({man.Get_OuchX() + Cell_Size, man.Get_OuchY()});
    }
  }
  for (int p = 0; p < model.Players(); p++) {
    const GV_Snake& snake = model.snakes[p];
    for (int k = 0; k <= snake.Get_Length(); k++) {
      if (snake.Shown_Piece(k) != Sprite_Blank) cells.insert({snake.parts[k].x, snake.parts[k].y});
    }
  }
  return cells;
}

class Simulated_Match {
 public:
  Simulated_Match(const True_Game& game, const Network& network, uint32_t seed)
      : game(game), network(network), net_random(seed * 747796405u + 7) {
    for (int s = 0; s < 2; s++) {
      sides[s].player = s;
      sides[s].engine.Reset(*game.start, s);
    }
    sides[1].due_ms = network.one_way_ms;  // the joiner starts when the host's start reaches it
  }

  // Plays the game on both sides to its last confirmed move; false if it hung.
  bool Run() {
    const uint32_t moves = static_cast<uint32_t>(game.keys.size());
    const uint32_t deadline = moves * static_cast<uint32_t>(game.period_ms) * 4 + 10000;
    for (now = 0; now < deadline; now++) {
      Deliver();
      for (Side& side : sides) Play_If_Due(side, moves);
      if (sides[0].engine.Confirmed_Moves() == moves && sides[1].engine.Confirmed_Moves() == moves)
        return true;
      if (::testing::Test::HasFatalFailure()) return false;
    }
    return false;
  }

  Side sides[2];
  uint32_t now = 0;

 private:
  void Play_If_Due(Side& side, uint32_t moves) {
    if (now < side.due_ms) return;
    // A side that holds, or has played its last move, sends its keys again once a move
    // (as the game's link does): the other side may have lost them.
    const bool finished = side.engine.Next_Move() == moves;
    if (finished || !side.engine.Can_Play_Ahead()) {
      if (!finished) side.hold_ms++;
      if (now - side.last_resend_ms >= static_cast<uint32_t>(game.period_ms)) Send_Keys(side);
      return;
    }
    const uint32_t move = side.engine.Next_Move();
    const GV_Events& events = side.engine.Play_Local(move, game.keys[move][side.player]);
    // A level complete, a counted death or the end is never played past before it is
    // confirmed: the picture waits at its move.
    bool lasting = false;
    for (const GV_Event& event : events.list) lasting = lasting || Lasting(event);
    if (lasting && side.engine.Confirmed_Moves() <= move) {
      EXPECT_FALSE(side.engine.Can_Play_Ahead()) << "side " << side.player << " plays on past move " << move;
    }
    side.due_ms = now + static_cast<uint32_t>(game.period_ms);
    Send_Keys(side);
    Check(side);
  }

  // The side's keys of its latest move and the ones before it, on their way.
  void Send_Keys(Side& side) {
    side.last_resend_ms = now;
    const uint32_t last = side.engine.Next_Move();
    if (last == 0) return;
    uint32_t first = side.peer_has < last ? side.peer_has : last - 1;
    if (last - first > GV_Rollback::Window) first = last - GV_Rollback::Window;
    Datagram datagram{1 - side.player, first, {}, side.engine.Confirmed_Moves()};
    for (uint32_t m = first; m < last; m++) datagram.keys.push_back(game.keys[m][side.player]);
    if (Chance(network.loss_percent)) return;
    Post(datagram);
    if (Chance(network.duplicate_percent)) Post(datagram);
  }

  void Post(const Datagram& datagram) {
    uint32_t delay = network.one_way_ms;
    if (network.jitter_ms)
      delay = delay - network.jitter_ms + Next_Random(net_random) % (2 * network.jitter_ms + 1);
    if (Chance(network.reorder_percent)) delay += game.period_ms * (1 + Next_Random(net_random) % 2);
    in_flight.emplace(now + delay, datagram);
  }

  void Deliver() {
    while (!in_flight.empty() && in_flight.begin()->first <= now) {
      const Datagram datagram = in_flight.begin()->second;
      in_flight.erase(in_flight.begin());
      Side& side = sides[datagram.to];
      if (datagram.has > side.peer_has) side.peer_has = datagram.has;
      for (size_t k = 0; k < datagram.keys.size(); k++) {
        const auto before = std::make_unique<GV_Model>(side.engine.Predicted());
        side.engine.Receive_Remote(datagram.first + static_cast<uint32_t>(k), datagram.keys[k]);
        Check(side, before.get());
      }
    }
  }

  // After each call: the bound holds, every confirmed move is the true game's (and the game
  // shown, once every key played is known), and what
  // the side hands out is collected; a correction names every cell whose occupant
  // changed, and only cells that something occupies before or after.
  void Check(Side& side, const GV_Model* before = nullptr) {
    GV_Rollback& engine = side.engine;
    ASSERT_LE(engine.Next_Move() - engine.Confirmed_Moves(), GV_Rollback::Most_Ahead);
    if (engine.Confirmed_Moves() != side.checked_confirmed) {
      side.checked_confirmed = engine.Confirmed_Moves();
      ASSERT_EQ(engine.Confirmed_Hash(), game.hashes[engine.Confirmed_Moves() - 1])
          << "side " << side.player << " confirmed move " << engine.Confirmed_Moves() - 1;
    }
    // Every key played known, the game shown is the true one.
    if (engine.Next_Move() == engine.Confirmed_Moves() && engine.Next_Move() > 0) {
      ASSERT_EQ(GV_Hash_Model(engine.Predicted()), game.hashes[engine.Next_Move() - 1])
          << "side " << side.player << " shows move " << engine.Next_Move() - 1;
    }
    GV_Events events;
    std::vector<uint32_t> moves;
    engine.Take_Events(events, &moves);
    ASSERT_EQ(moves.size(), events.list.size());
    for (size_t k = 0; k < moves.size(); k++) {
      const GV_Event& event = events.list[k];
      if (Lasting(event)) {
        side.lasting.emplace_back(moves[k], event.kind, event.a, event.b);
        EXPECT_LT(moves[k], engine.Confirmed_Moves()) << "a lasting event of a move not confirmed";
      } else {
        side.sounds[{moves[k], event.a}]++;
      }
    }
    GV_Correction correction;
    if (!engine.Take_Correction(correction)) return;
    ASSERT_NE(before, nullptr) << "only the other side's keys correct the game";
    side.corrections += correction.corrections;
    if (correction.depth > side.worst_depth) side.worst_depth = correction.depth;
    ASSERT_LE(correction.depth, static_cast<int>(GV_Rollback::Most_Ahead));
    const auto old_cells = Occupied(*before);
    const auto new_cells = Occupied(engine.Predicted());
    std::set<std::pair<int, int>> reported;
    for (const GV_Cell& cell : correction.cells) reported.insert({cell.x, cell.y});
    for (const auto& cell : old_cells) {
      EXPECT_TRUE(new_cells.count(cell) || reported.count(cell))
          << "a cell left: " << cell.first << "," << cell.second;
    }
    for (const auto& cell : new_cells) {
      EXPECT_TRUE(old_cells.count(cell) || reported.count(cell))
          << "a cell taken: " << cell.first << "," << cell.second;
    }
    for (const auto& cell : reported) EXPECT_TRUE(old_cells.count(cell) || new_cells.count(cell));
  }

  bool Chance(int percent) {
    return percent > 0 && static_cast<int>(Next_Random(net_random) % 100) < percent;
  }

  const True_Game& game;
  const Network network;
  uint32_t net_random;
  std::multimap<uint32_t, Datagram> in_flight;
};

const Network Networks[] = {
    {"100 ms round trip, 20 ms jitter, 5 % loss, reordering, duplicates", 50, 20, 5, 5, 5},
    {"200 ms round trip, no loss", 100, 10, 0, 0, 0},
    {"300 ms round trip, 40 ms jitter, 10 % loss", 150, 40, 10, 5, 10},
    {"local network", 2, 1, 1, 1, 0},
};

std::vector<Game_Case> Game_Cases() {
  std::vector<Game_Case> cases;
  unsigned seed = 101;
  for (int mode : {Mode_Head_To_Head, Mode_Instant_Head_To_Head}) {
    for (int difficulty : {9, 5, 1}) cases.push_back({mode, difficulty, seed++});
  }
  for (int mode : {Mode_Adventure, Mode_Longest}) cases.push_back({mode, 9, seed++});
  return cases;
}

// Both sides end in the true game, confirm only its moves, hand out its lasting events
// exactly (once each, none of a corrected-away move) and every true sound at least once,
// a sound of a move at most one more a snake than the true game has for it (a wrong
// prediction's death or meal), however late, out of order, twice or never the keys arrive.
TEST(Rollback, TwoEnginesOverASimulatedNetworkPlayTheTrueGame) {
  struct Tally {
    uint64_t corrections = 0;
    uint64_t simulated_ms = 0;
    int worst_depth = 0;
    uint64_t hold_ms = 0;
    uint64_t moves_replayed = 0;
  } tally[sizeof Networks / sizeof Networks[0]];
  for (const Game_Case& c : Game_Cases()) {
    const True_Game game = Play_True_Game(c);
    for (size_t n = 0; n < sizeof Networks / sizeof Networks[0]; n++) {
      SCOPED_TRACE(testing::Message()
                   << "mode " << c.mode << " difficulty " << c.difficulty << " seed " << c.seed << ", "
                   << Networks[n].name << ", " << game.keys.size() << " moves");
      Simulated_Match match(game, Networks[n], c.seed);
      ASSERT_TRUE(match.Run()) << "the game hung";
      for (const Side& side : match.sides) {
        EXPECT_EQ(side.engine.Confirmed_Hash(), game.hashes.back());
        EXPECT_EQ(GV_Hash_Model(side.engine.Predicted()), game.hashes.back());
        EXPECT_EQ(side.lasting, game.lasting) << "side " << side.player;
        for (const auto& sound : game.sounds) {
          const auto heard = side.sounds.find(sound.first);
          EXPECT_TRUE(heard != side.sounds.end() && heard->second >= sound.second)
              << "side " << side.player << " move " << sound.first.first << " sound " << sound.first.second;
        }
        for (const auto& heard : side.sounds) {
          const auto truth = game.sounds.find(heard.first);
          EXPECT_LE(heard.second, (truth == game.sounds.end() ? 0 : truth->second) + GV_Model::Max_Players)
              << "side " << side.player << " move " << heard.first.first << " sound " << heard.first.second;
        }
        tally[n].corrections += static_cast<uint64_t>(side.corrections);
        tally[n].simulated_ms += match.now;
        tally[n].hold_ms += side.hold_ms;
        tally[n].moves_replayed += side.engine.Stats().moves_replayed;
        if (side.worst_depth > tally[n].worst_depth) tally[n].worst_depth = side.worst_depth;
      }
    }
  }
  for (size_t n = 0; n < sizeof Networks / sizeof Networks[0]; n++) {
    const double minutes = static_cast<double>(tally[n].simulated_ms) / 60000.0;
    const double corrections = static_cast<double>(tally[n].corrections ? tally[n].corrections : 1);
    printf("%s: %.1f corrections a minute a side, mean depth %.2f, worst %d, held %.2f %% of the time\n",
           Networks[n].name, static_cast<double>(tally[n].corrections) / minutes,
           static_cast<double>(tally[n].moves_replayed) / corrections, tally[n].worst_depth,
           100.0 * static_cast<double>(tally[n].hold_ms) / static_cast<double>(tally[n].simulated_ms));
  }
  EXPECT_GT(tally[0].corrections, 0u) << "the games never needed a correction: the test shows nothing";
  EXPECT_GT(tally[0].worst_depth, 1);
}

// With the other side silent, a side plays its own keys for eight moves and then holds;
// each move of the other side's keys lets it play one more.
TEST(Rollback, PlaysAtMostEightMovesAheadOfTheOtherSide) {
  const True_Game game = Play_True_Game({Mode_Head_To_Head, 9, 7});
  GV_Rollback engine;
  engine.Reset(*game.start, 0);
  for (uint32_t move = 0; move < GV_Rollback::Most_Ahead; move++) {
    ASSERT_TRUE(engine.Can_Play_Ahead());
    engine.Play_Local(move, game.keys[move][0]);
  }
  EXPECT_FALSE(engine.Can_Play_Ahead());
  EXPECT_TRUE(engine.Play_Local(8, game.keys[8][0]).list.empty());
  EXPECT_EQ(engine.Next_Move(), 8u);
  EXPECT_FALSE(engine.Receive_Remote(GV_Rollback::Window, 0)) << "keys from too far ahead";
  EXPECT_TRUE(engine.Receive_Remote(1, game.keys[1][1]));
  EXPECT_FALSE(engine.Can_Play_Ahead()) << "move 0 is still unknown";
  EXPECT_TRUE(engine.Receive_Remote(0, game.keys[0][1]));
  EXPECT_EQ(engine.Confirmed_Moves(), 2u);
  EXPECT_EQ(engine.Confirmed_Hash(), game.hashes[1]);
  EXPECT_TRUE(engine.Can_Play_Ahead());
}

}  // namespace

namespace {

// The other side's word of the keys it pressed for a move to come stands in for "no turn"
// in the prediction: keys that then come as told need no correction, keys that come
// otherwise still correct the game, and a word for a move played already changes nothing.
TEST(Rollback, AnEarlyWordOfTheOtherSidesKeysPredictsTheMove) {
  const struct {
    const char* what;
    bool told;       // the word comes before this side plays the move
    unsigned word;   // the keys it tells
    bool told_late;  // the word comes after this side played the move
    unsigned keys;   // the other side's keys as they come
    int corrections;
  } cases[] = {
      {"no word", false, 0, false, Up, 1},
      {"the word as the keys came", true, Up, false, Up, 0},
      {"a word the keys then went against", true, Up, false, Down, 1},
      {"a word of no turn, then a turn", true, 0, false, Up, 1},
      {"a word after the move was played", false, 0, true, Up, 1},
  };
  const True_Game game = Play_True_Game({Mode_Head_To_Head, 9, 7});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GV_Rollback engine;
    engine.Reset(*game.start, 0);
    if (c.told) engine.Hint_Remote(0, c.word);
    engine.Play_Local(0, 0);
    if (c.told_late) engine.Hint_Remote(0, c.keys);
    GV_Correction correction;
    engine.Take_Correction(correction);  // none yet: nothing of the other side is known
    EXPECT_TRUE(engine.Receive_Remote(0, c.keys));
    const bool corrected = engine.Take_Correction(correction);
    EXPECT_EQ(corrected ? correction.corrections : 0, c.corrections);
    EXPECT_EQ(GV_Hash_Model(engine.Predicted()), GV_Hash_Model(engine.Confirmed()));
  }
}

}  // namespace
