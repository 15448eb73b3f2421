/*
 * Answers whether two games are in the same state, in two ways: equality compares the settings,
 * board, men, blocks, snakes and place on the draws field by field, while the hash folds a chosen
 * part of them into 32 bits. Equal games therefore hash alike, but a matching hash does not prove
 * equality, since display state such as blinking opacity and ouch bubbles is left out of it. The
 * in-play counts bound the settings' numbers to the arrays they index.
 */
#include "model/model.h"

namespace {

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

bool Same_Man(const GV_Man& a, const GV_Man& b) {
  return a.Get_X() == b.Get_X() && a.Get_Y() == b.Get_Y() && a.Get_Size() == b.Get_Size() &&
         a.Get_Type() == b.Get_Type() && a.Get_Ouch() == b.Get_Ouch() && a.Get_OuchX() == b.Get_OuchX() &&
         a.Get_OuchY() == b.Get_OuchY();
}

bool Same_Part(const Snake_Part& a, const Snake_Part& b) {
  return a.sprite == b.sprite && a.full == b.full && a.in_use == b.in_use && a.x == b.x && a.y == b.y &&
         a.size == b.size && a.direction == b.direction;
}

bool Same_Snake(const GV_Snake& a, const GV_Snake& b) {
  if (a.Get_Score() != b.Get_Score() || a.Get_Lives() != b.Get_Lives() || a.Get_Length() != b.Get_Length() ||
      a.Get_Alive() != b.Get_Alive() || a.Get_Current_Direction() != b.Get_Current_Direction() ||
      a.Get_Blink() != b.Get_Blink() || a.Get_Alpha() != b.Get_Alpha() ||
      a.Get_Sprite_Set() != b.Get_Sprite_Set() || a.Get_Blending() != b.Get_Blending() ||
      a.Get_Shown_Alpha() != b.Get_Shown_Alpha()) {
    return false;
  }
  // Slots past the tail count too: growth brings them into play with whatever cell they hold.
  // Shown_Piece also exposes a tail piece that is held back for one frame, which the parts alone
  // would not tell.
  for (int k = 0; k < GV_Snake::Capacity; k++) {
    if (!Same_Part(a.parts[k], b.parts[k]) || a.Shown_Piece(k) != b.Shown_Piece(k)) return false;
  }
  return true;
}

void Add_Snake(GV_State_Hash& hash, const GV_Snake& snake) {
  hash.Add(snake.Get_Score());
  hash.Add(snake.Get_Lives());
  hash.Add(snake.Get_Alive());
  hash.Add(snake.Get_Blink());
  hash.Add(snake.Get_Current_Direction());
  const int length = snake.Get_Length();
  hash.Add(length);
  // The tail sits at index `length`, so a snake of length 5 adds six segments, head included.
  for (int k = 0; k <= length && k < GV_Snake::Capacity; k++) {
    hash.Add(snake.parts[k].x);
    hash.Add(snake.parts[k].y);
    hash.Add(snake.parts[k].full);
  }
}

}  // namespace

// A setting of 30 gives 22 and a negative one gives 0, so loops up to this count stay inside Ob.
int GV_Model::Blocks_In_Play() const { return Clamp(GrimsyVypra.Get_Obstacles(), 0, Blocks_Count); }
int GV_Model::Men_In_Play() const { return Clamp(GrimsyVypra.Get_Men(), 0, Men_Count); }
int GV_Model::Players() const { return Clamp(GrimsyVypra.Get_Players(), 0, Max_Players); }

bool GV_Model::operator==(const GV_Model& other) const {
  if (GrimsyVypra != other.GrimsyVypra || board != other.board || level_change_due != other.level_change_due ||
      tape.Place() != other.tape.Place()) {
    return false;
  }
  for (int m = 0; m < Men_Count; m++) {
    if (!Same_Man(HottMen[m], other.HottMen[m])) return false;
  }
  for (int k = 0; k < Blocks_Count; k++) {
    if (Ob[k].Get_X() != other.Ob[k].Get_X() || Ob[k].Get_Y() != other.Ob[k].Get_Y()) return false;
  }
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    if (!Same_Snake(snakes[p], other.snakes[p]) || last_directions[p] != other.last_directions[p] ||
        directions[p] != other.directions[p] || gates_shut[p] != other.gates_shut[p]) {
      return false;
    }
  }
  return true;
}

void GV_State_Hash::Add(int32_t value) {
  // Unsigned bits make the shifts well defined for negative values: -1 adds four bytes of 255.
  // Taking the low byte first by shifting gives the same hash on any byte order.
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; i++) {
    hash ^= (bits >> (8 * i)) & 0xFFu;
    hash *= 16777619u;
  }
}

// The order of the Add calls is part of the result: moving, adding or dropping one changes every
// hash.
uint32_t GV_Hash_Model(const GV_Model& model) {
  GV_State_Hash hash;
  for (int p = 0; p < GV_Model::Max_Players; p++) {
    Add_Snake(hash, model.snakes[p]);
    hash.Add(model.directions[p]);
    hash.Add(model.last_directions[p]);
  }
  for (const GV_Man& man : model.HottMen) {
    hash.Add(man.Get_X());
    hash.Add(man.Get_Y());
    hash.Add(man.Get_Type());
  }
  for (int k = 0; k < model.Blocks_In_Play(); k++) {
    hash.Add(model.Ob[k].Get_X());
    hash.Add(model.Ob[k].Get_Y());
  }
  const GV_Game& settings = model.GrimsyVypra;
  hash.Add(settings.Get_Level());
  hash.Add(settings.Get_Level_Points());
  hash.Add(settings.Get_Active());
  hash.Add(settings.Get_Win());
  hash.Add(settings.Get_Difficulty());
  return hash.Value();
}

void GV_Model::Draw_First_Places() {
  // Each call draws through a tape of its own, so the model's `tape` keeps its place.
  for (GV_Man& man : HottMen) man.Draw_First_Place(board);
  for (GV_Obstacles& block : Ob) block.Draw_First_Place(board);
}
