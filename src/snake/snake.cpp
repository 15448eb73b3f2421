#include "snake/snake.h"

#include <cstdio>
#include <string>

#include "core/board.h"
#include "gfx/bitmap.h"

namespace {

// File stems of the sprite set, in the order of GV_Snake_Sprite.
const char* const Sprite_Stems[Snake_Sprite_Count] = {
    "body-LR",      "body-LR_F",  "head-U",       "head-D",     "head-L",       "head-R",     "body-RD-UL",
    "body-RD-UL_F", "body-UR-LD", "body-UR-LD_F", "body-LU-DR", "body-LU-DR_F", "body-DL-RU", "body-DL-RU_F",
    "body-UD",      "body-UD_F",  "tail-U",       "tail-D",     "tail-L",       "tail-R",     "dead"};

// Each player's set is read from disk once and then shared by every snake of that
// player, game after game, so starting a new game costs no memory.
SDL_Surface* Player_Sprites[2][Snake_Sprite_Count];
bool Player_Loaded[2];

// The see-through sprite of segments that have not come out yet; one for all snakes.
SDL_Surface* Shared_Blank;
bool Blank_Loaded;

// A 20x20 pure blue sprite, in place of a blank that could not be loaded.
SDL_Surface* Make_Blank() {
  SDL_Surface* made = SDL_CreateRGBSurface(SDL_SWSURFACE, 20, 20, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
  if (made) SDL_FillRect(made, nullptr, SDL_MapRGB(made->format, 0, 0, 255));
  return made;
}

// Growth stops here: a move writes one segment past the tail and the lump travel two.
const int Longest = GV_Snake::Capacity - 3;

std::string Sprite_File(int sprite, int player) {
  // Both players die with the same face; every other sprite of player 2 has its own file.
  const char* suffix = (player == 2 && sprite != Dead) ? "2" : "";
  return std::string("pixmaps/vypra_") + Sprite_Stems[sprite] + suffix + ".png";
}

// Sprites are blitted every frame, so they are kept in the screen's format; the dead
// face is shown rarely and stays as it was read.
SDL_Surface* Load_Sprite(int sprite, int player) {
  SDL_Surface* loaded = GV_Load(Sprite_File(sprite, player).c_str());
  if (!loaded || sprite == Dead) return loaded;
  SDL_Surface* converted = SDL_DisplayFormat(loaded);
  if (!converted) return loaded;
  SDL_FreeSurface(loaded);
  return converted;
}

void Load_Sprite_Set(int player) {
  if (Player_Loaded[player - 1]) return;
  SDL_Surface** set = Player_Sprites[player - 1];
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite) set[sprite] = Load_Sprite(sprite, player);
  Player_Loaded[player - 1] = true;
}

// The blending a snake's pieces are shown with, as last given to each player's set.
struct Set_Blend {
  bool blending = false;
  int alpha = SDL_ALPHA_OPAQUE;
};
Set_Blend Shown_Blend[2];

// Gives the set's pieces (all but the dead face, which never blinks) the snake's blending.
void Blend_Set(int player, bool blending, int alpha) {
  Set_Blend& shown = Shown_Blend[player - 1];
  if (shown.blending == blending && shown.alpha == alpha) return;
  for (int sprite = 0; sprite < Snake_Sprite_Count; ++sprite) {
    SDL_Surface* surface = Player_Sprites[player - 1][sprite];
    if (sprite != Dead && surface) SDL_SetAlpha(surface, blending ? SDL_SRCALPHA : 0, static_cast<Uint8>(alpha));
  }
  shown = {blending, alpha};
}

// The body pieces without the lump; each one's lump-carrying twin follows it in the set.
const int Plain_Pieces[] = {Body_LR, Body_RD_UL, Body_UR_LD, Body_LU_DR, Body_DL_RU, Body_UD};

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
int Lump_Sprite(int sprite, bool full) {
  for (int piece : Plain_Pieces) {
    if (full && sprite == piece) return piece + 1;
    if (!full && sprite == piece + 1) return piece;
  }
  return sprite;
}

}  // namespace

GV_Snake::GV_Snake() {
  if (!Blank_Loaded) {
    Shared_Blank = GV_Load("pixmaps/blank.png");
    // Without its file the blank still has to be a sprite of its own: the collision
    // rules tell grown segments from pending ones by it. Pure blue shows nothing.
    if (!Shared_Blank) Shared_Blank = Make_Blank();
    Blank_Loaded = true;
  }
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
    Load_Sprite_Set(player);
    sprite_set = player;
    // A snake coming back in mid-blink shows freshly loaded pieces: fully opaque.
    blending = false;
    shown_alpha = SDL_ALPHA_OPAQUE;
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
  Draw(Dir_Right, Dir_Right);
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

int GV_Snake::Get_Blank(int index) {
  // Nothing lies outside the body, and nothing there can be run into.
  if (index < 0 || index >= Capacity) return 1;
  return parts[index].sprite == Sprite_Blank ? 1 : 0;
}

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

void GV_Snake::Blit() {
  if (sprite_set == 1 || sprite_set == 2) Blend_Set(sprite_set, blending, shown_alpha);
  for (int k = 0; k <= length && k < Capacity; ++k) {
    const Snake_Part& part = parts[k];
    if (!part.in_use) continue;
    SDL_Surface* image = Get_Sprite(k == late_tail ? late_tail_shown : part.sprite);
    GV_Set_Key(image);
    GV_Draw(image, static_cast<Sint16>(part.x), static_cast<Sint16>(part.y));
  }
}

void GV_Snake::Draw(int current, int previous) {
  Choose_Pieces(current, previous);
  Blit();
}

void GV_Snake::Switch_Alpha() {
  // The dead face and the blank never blink (the set's blending leaves them out).
  alpha = alpha == 128 ? 255 : 128;
  blending = true;
  shown_alpha = alpha;
}

void GV_Snake::Set_Score(int value) { score = value; }
int GV_Snake::Get_Score() { return score; }
void GV_Snake::Set_Lives(int value) { lives = value; }
int GV_Snake::Get_Lives() { return lives; }
void GV_Snake::Set_Alive(int value) { alive = value; }
int GV_Snake::Get_Alive() { return alive; }
void GV_Snake::Set_Blink(int value) { blink = value; }
int GV_Snake::Get_Blink() { return blink; }
void GV_Snake::Set_Current_Direction(int value) { current_direction = value; }
int GV_Snake::Get_Current_Direction() { return current_direction; }
void GV_Snake::Set_Length(int value) { length = value; }
int GV_Snake::Get_Length() { return length; }
void GV_Snake::Set_Alpha(int value) { alpha = value; }
int GV_Snake::Get_Alpha() { return alpha; }

SDL_Surface* GV_Snake::Get_Sprite(int sprite) {
  if (sprite == Sprite_Blank) return Shared_Blank;
  if (sprite_set < 1 || sprite_set > 2 || sprite < 0 || sprite >= Snake_Sprite_Count) return nullptr;
  return Player_Sprites[sprite_set - 1][sprite];
}

SDL_Surface* GV_Snake::Get_Blank_Sprite() { return Shared_Blank; }

void GV_Unload_Snake_Sprites() {
  for (int player = 0; player < 2; ++player) {
    for (SDL_Surface*& sprite : Player_Sprites[player]) GV_Free(sprite);
    Player_Loaded[player] = false;
    Shown_Blend[player] = Set_Blend();
  }
  GV_Free(Shared_Blank);
  Blank_Loaded = false;
}
