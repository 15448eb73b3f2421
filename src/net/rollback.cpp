#include "net/rollback.h"

#include <cstring>

#include "model/model.h"
#include "model/step.h"
#include "session/keys_tap.h"

namespace {

// The sounds of a death and of a man eaten follow the predicted game (a wrong one is
// heard, but never twice); the level's and the game's end come with their pictures.
const int Sound_Level_Done = 2;
const int Sound_Game_Over = 3;

// An event that must never be undone on screen: it is shown only from a confirmed move.
bool Lasting(const GV_Event& event) {
  switch (event.kind) {
    case Event_Sound:
      return event.a == Sound_Level_Done || event.a == Sound_Game_Over;
    case Event_Bubble:
      return false;
    default:
      return true;  // the lives, a snake erased or back, the countdown, the level, the end
  }
}

bool Has_Lasting(const GV_Events& events) {
  for (const GV_Event& event : events.list) {
    if (Lasting(event)) return true;
  }
  return false;
}

// Appends one event of `from` to `to`, with the cells of an erasure.
void Copy_Event(const GV_Events& from, const GV_Event& event, GV_Events& to) {
  if (event.kind != Event_Snake_Erased) {
    to.list.push_back(event);
    return;
  }
  const int first = static_cast<int>(to.cells.size());
  for (int c = event.b; c < event.b + event.c; c++) to.cells.push_back(from.cells[c]);
  to.Add(Event_Snake_Erased, event.a, first, event.c);
}

// The turn held keys take through a gate that stands at `direction`, shut or open: the
// direction after them, or -1 for no turn.
int Turn_Taken(int direction, bool gate_shut, unsigned held) {
  return gate_shut ? -1 : GV_Held_Turn(direction, held);
}

uint32_t Mix(uint32_t cell, uint32_t value) { return (cell ^ value) * 16777619u + 1u; }

void Put(uint32_t (&picture)[Grid_Rows][Grid_Columns], int x, int y, uint32_t value) {
  const int column = x / Cell_Size;
  const int row = y / Cell_Size;
  if (x < 0 || y < 0 || column >= Grid_Columns || row >= Grid_Rows) return;
  picture[row][column] = Mix(picture[row][column], value);
}

// What each cell of the board shows of the game: the blocks, the men and their bubbles,
// and each snake's pieces with how they blend. Two games whose values agree on a cell
// show the same there.
void Draw_Picture(const GV_Model& model, uint32_t (&picture)[Grid_Rows][Grid_Columns]) {
  std::memset(picture, 0, sizeof picture);
  for (int b = 0; b < model.Blocks_In_Play(); b++)
    Put(picture, model.Ob[b].Get_X(), model.Ob[b].Get_Y(), 0xB10Cu);
  for (int m = 0; m < model.Men_In_Play(); m++) {
    const GV_Man& man = model.HottMen[m];
    Put(picture, man.Get_X(), man.Get_Y(), 0x1000u + static_cast<uint32_t>(man.Get_Type()));
    if (man.Get_Ouch() != 1) continue;
    Put(picture, man.Get_OuchX(), man.Get_OuchY(), 0x2000u);
    Put(picture, man.Get_OuchX() + Cell_Size, man.Get_OuchY(), 0x2001u);
  }
  for (int p = 0; p < model.Players(); p++) {
    const GV_Snake& snake = model.snakes[p];
    const uint32_t look =
        static_cast<uint32_t>(snake.Get_Sprite_Set() << 24 | (snake.Get_Blending() ? 1 : 0) << 16 |
                              (snake.Get_Shown_Alpha() & 0xFFFF));
    for (int k = 0; k <= snake.Get_Length() && k < GV_Snake::Capacity; k++) {
      const int piece = snake.Shown_Piece(k);
      if (piece == Sprite_Blank) continue;
      Put(picture, snake.parts[k].x, snake.parts[k].y, look ^ static_cast<uint32_t>(piece + 1) << 8);
    }
  }
}

// What the panel shows of a game: each snake's score and lives.
struct Panel {
  int score[GV_Model::Max_Players];
  int lives[GV_Model::Max_Players];

  explicit Panel(const GV_Model& model) {
    for (int p = 0; p < GV_Model::Max_Players; p++) {
      score[p] = model.snakes[p].Get_Score();
      lives[p] = model.snakes[p].Get_Lives();
    }
  }
  bool operator!=(const Panel& other) const {
    return std::memcmp(score, other.score, sizeof score) != 0 ||
           std::memcmp(lives, other.lives, sizeof lives) != 0;
  }
};

}  // namespace

GV_Rollback::GV_Rollback()
    : confirmed(std::make_unique<GV_Model>()),
      predicted(std::make_unique<GV_Model>()),
      shown(std::make_unique<Picture>()),
      now(std::make_unique<Picture>()),
      level_end(std::make_unique<GV_Model>()) {}

GV_Rollback::~GV_Rollback() = default;

void GV_Rollback::Reset(const GV_Model& start, int local_player) {
  *confirmed = start;
  *predicted = start;
  for (Slot& slot : slots) slot = Slot();
  local = local_player;
  next = 0;
  confirmed_moves = 0;
  move_events.Clear();
  pending.Clear();
  pending_moves.clear();
  std::memset(changed, 0, sizeof changed);
  correction = GV_Correction();
  figures = Figures();
  level_end_known = false;
}

void GV_Rollback::Follow_Confirmed(GV_Keys_Tap* keys_tap, void (*moved_hook)(const GV_Model&)) {
  tap = keys_tap;
  moved = moved_hook;
}

void GV_Rollback::Step_Confirmed(GV_Events& events) {
  GV_Model& game = *confirmed;
  auto play = [&](void (*part)(GV_Model&, GV_Events&)) {
    if (tap) tap->Before_Part(game);
    part(game, events);
    if (tap) tap->After_Part(game);
  };
  play(GV_Begin_Move);
  if (game.level_change_due) {
    *level_end = game;
    level_end_known = true;
    play(GV_Change_Level);
    if (tap) tap->Level_Goes_On(true);
    play(GV_Begin_Level);
  }
  play(GV_End_Move);
  if (moved) moved(game);
}

bool GV_Rollback::Waits_For_Confirmation() const {
  for (uint32_t move = confirmed_moves; move < next; move++) {
    if (slots[move % Window].lasting) return true;
  }
  return false;
}

bool GV_Rollback::Can_Play_Ahead() const {
  return next - confirmed_moves < Most_Ahead && !Waits_For_Confirmation();
}

uint32_t GV_Rollback::Confirmed_Hash() const { return GV_Hash_Model(*confirmed); }

GV_Rollback::Slot& GV_Rollback::Slot_For(uint32_t move) {
  Slot& slot = slots[move % Window];
  if (slot.move != move) {
    slot = Slot();
    slot.move = move;
  }
  return slot;
}

const GV_Events& GV_Rollback::Play_Local(uint32_t move, unsigned local_keys) {
  move_events.Clear();
  if (move != next || !Can_Play_Ahead()) return move_events;
  Slot& slot = Slot_For(move);
  slot.local = local_keys;
  Play_Predicted(slot);
  Hand_Out_Sounds(slot, move, move_events);
  next++;
  Confirm_Known();
  return move_events;
}

// Plays the slot's move on the predicted game: this side's keys, the other side's as
// known or "no turn", through the model's gate; remembers the other snake's gate before
// its keys, so that keys arriving later can be told apart from the prediction.
void GV_Rollback::Play_Predicted(Slot& slot) {
  GV_Model& game = *predicted;
  GV_Take_Held_Model_Turn(game, local, slot.local);
  slot.remote_direction = game.directions[Remote()];
  slot.remote_gate_shut = game.gates_shut[Remote()];
  slot.remote_played = slot.remote_known ? slot.remote : slot.remote_hint;
  GV_Take_Held_Model_Turn(game, Remote(), slot.remote_played);
  move_events.Clear();
  GV_Step(game, move_events);
  slot.lasting = Has_Lasting(move_events);
}

// The move's sounds that were not handed out for it yet: a move played again after a
// correction, or confirmed, gives only those its earlier versions did not have.
void GV_Rollback::Hand_Out_Sounds(Slot& slot, uint32_t move, const GV_Events& events) {
  int heard[4] = {0, 0, 0, 0};
  for (const GV_Event& event : events.list) {
    if (event.kind != Event_Sound || Lasting(event) || event.a < 0 || event.a >= 4) continue;
    if (++heard[event.a] <= slot.sounds_out[event.a]) continue;
    slot.sounds_out[event.a] = heard[event.a];
    pending.list.push_back(event);
    pending_moves.push_back(move);
  }
}

void GV_Rollback::Hint_Remote(uint32_t move, unsigned keys_so_far) {
  if (move < next || move - confirmed_moves >= Window) return;
  Slot& slot = Slot_For(move);
  if (!slot.remote_known) slot.remote_hint = keys_so_far;
}

bool GV_Rollback::Receive_Remote(uint32_t move, unsigned remote_keys) {
  if (move < confirmed_moves) return true;
  if (move - confirmed_moves >= Window) return false;
  Slot& slot = Slot_For(move);
  if (slot.remote_known) return true;
  slot.remote = remote_keys;
  slot.remote_known = true;
  const bool mispredicted =
      move < next && Turn_Taken(slot.remote_direction, slot.remote_gate_shut, remote_keys) !=
                         Turn_Taken(slot.remote_direction, slot.remote_gate_shut, slot.remote_played);
  Confirm_Known();
  if (mispredicted) Correct();
  return true;
}

// Moves whose keys both sides know, in order, are played on the confirmed game; their
// lasting events are handed out, each once, as they can no longer change.
void GV_Rollback::Confirm_Known() {
  GV_Events events;
  while (confirmed_moves < next) {
    Slot& slot = slots[confirmed_moves % Window];
    if (slot.move != confirmed_moves || !slot.remote_known) return;
    GV_Take_Held_Model_Turn(*confirmed, local, slot.local);
    GV_Take_Held_Model_Turn(*confirmed, Remote(), slot.remote);
    events.Clear();
    Step_Confirmed(events);
    // A sound the predicted game never had (a correction played this move again after
    // it was confirmed) is heard now.
    Hand_Out_Sounds(slot, confirmed_moves, events);
    for (const GV_Event& event : events.list) {
      if (!Lasting(event)) continue;
      Copy_Event(events, event, pending);
      pending_moves.push_back(confirmed_moves);
    }
    slot = Slot();
    confirmed_moves++;
  }
}

// The predicted game goes back to the confirmed one and plays the moves since again with
// every key known now.
void GV_Rollback::Correct() {
  Draw_Picture(*predicted, shown->cells);
  const int old_level = predicted->GrimsyVypra.Get_Level();
  const Panel old_panel(*predicted);
  *predicted = *confirmed;
  for (uint32_t move = confirmed_moves; move < next; move++) {
    Slot& slot = slots[move % Window];
    Play_Predicted(slot);
    Hand_Out_Sounds(slot, move, move_events);
  }
  move_events.Clear();
  const uint32_t depth = next - confirmed_moves;
  figures.corrections++;
  figures.moves_replayed += depth;
  if (depth > figures.worst_depth) figures.worst_depth = depth;
  correction.corrections++;
  if (static_cast<int>(depth) > correction.depth) correction.depth = static_cast<int>(depth);
  if (old_level != predicted->GrimsyVypra.Get_Level()) correction.whole_board = true;
  if (old_panel != Panel(*predicted)) correction.panel = true;
  Draw_Picture(*predicted, now->cells);
  for (int row = 0; row < Grid_Rows; row++) {
    for (int column = 0; column < Grid_Columns; column++) {
      if (shown->cells[row][column] != now->cells[row][column]) changed[row][column] = true;
    }
  }
}

void GV_Rollback::Take_Events(GV_Events& out, std::vector<uint32_t>* moves) {
  for (const GV_Event& event : pending.list) Copy_Event(pending, event, out);
  if (moves) moves->insert(moves->end(), pending_moves.begin(), pending_moves.end());
  pending.Clear();
  pending_moves.clear();
}

bool GV_Rollback::Take_Correction(GV_Correction& out) {
  if (correction.corrections == 0) return false;
  out = correction;
  out.cells.clear();
  for (int row = 0; row < Grid_Rows; row++) {
    for (int column = 0; column < Grid_Columns; column++) {
      if (changed[row][column]) out.cells.push_back({column * Cell_Size, row * Cell_Size});
    }
  }
  std::memset(changed, 0, sizeof changed);
  correction = GV_Correction();
  return true;
}
