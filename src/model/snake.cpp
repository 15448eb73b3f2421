#include "model/snake.h"

#include <cstdio>

#include "model/board.h"

namespace {

// Growth stops here: a move writes one segment past the tail and the lump travel two.
const int Longest = GV_Snake::Capacity - 3;

// The body pieces without the lump; each one's lump-carrying twin follows it in the set.
constexpr int Plain_Pieces[] = {Body_LR, Body_RD_UL, Body_UR_LD, Body_LU_DR, Body_DL_RU, Body_UD};

// The piece that joins the neck to the head, by [current][previous] direction; -1 for a
// reversal, which never reaches a snake, so the neck keeps its piece.
const int Neck_Pieces[4][4] = {
    {Body_UD, Body_UR_LD, Body_RD_UL, -1},
    {Body_DL_RU, Body_LR, -1, Body_RD_UL},
    {Body_LU_DR, -1, Body_LR, Body_UR_LD},
    {-1, Body_LU_DR, Body_DL_RU, Body_UD},
};

int Head_Sprite(int direction) {
  switch (direction) {
    case Dir_Up:
      return Head_U;
    case Dir_Right:
      return Head_R;
    case Dir_Left:
      return Head_L;
    case Dir_Down:
      return Head_D;
    case Dir_Shrunk:
    case Dir_Counted:
      return Dead;
    default:
      return -1;
  }
}

// The tail points at the segment ahead of it; if both share a cell it keeps its piece.
int Tail_Sprite(const Snake_Part& ahead, const Snake_Part& tail) {
  int chosen = tail.sprite;
  if (ahead.y < tail.y) chosen = Tail_U;
  if (ahead.y > tail.y) chosen = Tail_D;
  if (ahead.x < tail.x) chosen = Tail_L;
  if (ahead.x > tail.x) chosen = Tail_R;
  return chosen;
}

// The same piece with or without the swallowed lump; heads and tails have no lump form.
// Every piece's form without and with the lump, worked out before the program starts
// (snakes are made during static initialisation): a frame looks it up for every segment.
struct Lump_Table {
  int plain[Snake_Sprite_Count];
  int lumped[Snake_Sprite_Count];
};
constexpr Lump_Table Make_Lump_Table() {
  Lump_Table table{};
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite)
    table.plain[sprite] = table.lumped[sprite] = sprite;
  for (int piece : Plain_Pieces) {
    table.lumped[piece] = piece + 1;
    table.plain[piece + 1] = piece;
  }
  return table;
}
constexpr Lump_Table Lump_Forms = Make_Lump_Table();

int Lump_Sprite(int sprite, bool full) {
  if (sprite < 0 || sprite >= Snake_Sprite_Count) return sprite;
  return full ? Lump_Forms.lumped[sprite] : Lump_Forms.plain[sprite];
}

}  // namespace

GV_Snake::GV_Snake() {
  current_direction = Dir_Right;
  Reset(100, 100, Dir_Right, 1);
  lives = 0;
  alive = 0;
  blink = 0;
  alpha = 255;
}

void GV_Snake::Reset(int x, int y, int direction, int player) {
  length = 5;
  if (player == 1 || player == 2) {
    sprite_set = player;
    // A snake coming back in mid-blink shows its pieces fully opaque.
    blending = false;
    shown_alpha = 255;
  }
  late_tail = -1;
  for (Snake_Part& part : parts) {
    part.sprite = Sprite_Blank;
    part.size = 20;
    part.x = x;
    part.y = y;
    part.direction = direction;
    part.in_use = 0;
    part.full = 0;
  }
  // A fresh snake lies in a row to the left of its head.
  for (int i = 0; i <= length; ++i) {
    parts[i].x = x - 20 * i;
    parts[i].sprite = Body_LR;
    parts[i].in_use = 1;
  }
  Choose_Pieces(Dir_Right, Dir_Right);
}

void GV_Snake::Move(int direction) {
  if (direction < Dir_Up || direction > Dir_Down) {
    fputs("ERR: Couldn't Move!", stdout);
    return;
  }
  // Each segment takes its forerunner's cell and piece, so a bend stays where it was made;
  // the slot past the tail keeps the cell the tail leaves, ready for growth.
  const int last = length + 1 < Capacity ? length + 1 : Capacity - 1;
  for (int i = last; i >= 1; --i) {
    parts[i].sprite = parts[i - 1].sprite;
    parts[i].x = parts[i - 1].x;
    parts[i].y = parts[i - 1].y;
  }
  Snake_Part& head = parts[0];
  switch (direction) {
    case Dir_Up:
      head.y -= head.size;
      break;
    case Dir_Right:
      head.x += head.size;
      break;
    case Dir_Left:
      head.x -= head.size;
      break;
    case Dir_Down:
      head.y += head.size;
      break;
  }
}

void GV_Snake::Add_Piece(int count) {
  for (int i = 0; i < count && length < Longest; ++i) {
    ++length;
    parts[length].in_use = 1;
  }
}

void GV_Snake::Rem_Piece(int count) {
  // The head is the last thing a shrinking snake keeps.
  for (int i = 0; i < count && length > 0; ++i) {
    parts[length].sprite = Sprite_Blank;
    parts[length].in_use = 0;
    --length;
  }
}

void GV_Snake::Set_Full(int) { parts[1].full = 1; }

void GV_Snake::Choose_Pieces(int current, int previous) {
  bool blank_met = false;
  late_tail = -1;
  for (int k = 0; k <= length && k < Capacity; ++k) {
    Snake_Part& part = parts[k];
    if (!part.in_use) continue;
    if (k == 0) {
      const int head = Head_Sprite(current);
      if (head >= 0) part.sprite = head;
    } else if (k == length && part.sprite != Sprite_Blank) {
      part.sprite = Tail_Sprite(parts[k - 1], part);
    } else if (part.sprite == Sprite_Blank && !blank_met) {
      // Growth is still to come out: the last segment before it ends the visible body.
      // It is shown as it was in this frame, so its tail shows from the next one on.
      blank_met = true;
      if (k >= 2) {
        late_tail = k - 1;
        late_tail_shown = parts[k - 1].sprite;
        parts[k - 1].sprite = Tail_Sprite(parts[k - 2], parts[k - 1]);
      }
    } else if (k == 1 && current >= Dir_Up && current <= Dir_Down && previous >= Dir_Up &&
               previous <= Dir_Down) {
      const int neck = Neck_Pieces[current][previous];
      if (neck >= 0) part.sprite = neck;
    }
    part.sprite = Lump_Sprite(part.sprite, part.full == 1);
  }
  // The lump moves two segments per frame while the body shifts one per move, so it
  // shows one cell further toward the tail each tick; one landing on another merges.
  for (int k = 0; k <= length && k < Capacity;) {
    if (parts[k].in_use && parts[k].full == 1) {
      parts[k].full = 0;
      if (k + 2 < Capacity) parts[k + 2].full = 1;
      k += 3;
    } else {
      ++k;
    }
  }
}

int GV_Snake::Shown_Piece(int k) const { return k == late_tail ? late_tail_shown : parts[k].sprite; }

void GV_Snake::Switch_Alpha() {
  // The dead face and the blank never blink (the set's blending leaves them out).
  alpha = alpha == 128 ? 255 : 128;
  blending = true;
  shown_alpha = alpha;
}

void GV_Snake::Set_Score(int value) { score = value; }
void GV_Snake::Set_Lives(int value) { lives = value; }
void GV_Snake::Set_Alive(int value) { alive = value; }
void GV_Snake::Set_Blink(int value) { blink = value; }
void GV_Snake::Set_Current_Direction(int value) { current_direction = value; }
void GV_Snake::Set_Length(int value) { length = value; }
void GV_Snake::Set_Alpha(int value) { alpha = value; }
int GV_Snake::Get_Alpha() const { return alpha; }
