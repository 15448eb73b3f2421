#ifndef GV_MODEL_SNAKE_H
#define GV_MODEL_SNAKE_H

// One segment of a snake's body.
class Snake_Part {
 public:
  int sprite = -1;  // piece of the set drawn for this segment (GV_Snake_Sprite), or Sprite_Blank
  int full = 0;                  // 1 while the segment carries the swallowed lump
  int in_use = 0;                // 1 while the segment belongs to the body
  int x = 0;
  int y = 0;
  int size = 20;
  int direction = 1;  // heading given to Reset; kept but never read

  void Set_Size(int value) { size = value; }
  int Get_Size() { return size; }
  void Set_X(int value) { x = value; }
  int Get_X() { return x; }
  void Set_Y(int value) { y = value; }
  int Get_Y() { return y; }
  void Set_Direction(int value) { direction = value; }
};

// Sprites of one player's snake, in load order.
enum GV_Snake_Sprite {
  Body_LR, Body_LR_F, Head_U, Head_D, Head_L, Head_R,
  Body_RD_UL, Body_RD_UL_F, Body_UR_LD, Body_UR_LD_F, Body_LU_DR, Body_LU_DR_F,
  Body_DL_RU, Body_DL_RU_F, Body_UD, Body_UD_F,
  Tail_U, Tail_D, Tail_L, Tail_R, Dead,
  Snake_Sprite_Count
};
// The see-through piece of segments whose growth has not come out yet, or that have left
// the body: nothing can run into them.
const int Sprite_Blank = -1;

// One player's snake: a fixed body of 1200 segments (0 is the head, `length` the
// tail), the player's score, lives and state, and which player's pieces it wears.
class GV_Snake {
 public:
  static const int Capacity = 1200;

  GV_Snake();

  // The body; public because the game loop reads segment positions directly.
  Snake_Part parts[Capacity];

  void Reset(int x, int y, int direction, int player);
  void Move(int direction);
  void Add_Piece(int count);
  void Rem_Piece(int count);
  void Set_Full(int value);
  // 1 for a segment outside the body or still to come out: nothing can run into it.
  int Get_Blank(int index) const {
    return index < 0 || index >= Capacity || parts[index].sprite == Sprite_Blank ? 1 : 0;
  }
  // Picks each segment's piece for a frame (head, neck, tail, the lump) and moves the lump
  // on: every frame of play does this once, before the snake is shown.
  void Choose_Pieces(int current, int previous);
  // The piece segment k shows in the frame last chosen (a tail picked late shows from the
  // next frame on).
  int Shown_Piece(int k) const;
  void Switch_Alpha();

  void Set_Score(int value);
  int Get_Score() const { return score; }
  void Set_Lives(int value);
  int Get_Lives() const { return lives; }
  void Set_Alive(int value);
  int Get_Alive() const { return alive; }
  void Set_Blink(int value);
  int Get_Blink() const { return blink; }
  void Set_Current_Direction(int value);
  int Get_Current_Direction() const { return current_direction; }
  void Set_Length(int value);
  int Get_Length() const { return length; }
  void Set_Alpha(int value);
  int Get_Alpha() const;
  // Whose pieces it wears: 1 or 2, 0 before any Reset.
  int Get_Sprite_Set() const { return sprite_set; }
  // How its pieces blend when shown: not at all after a respawn, half or full in a blink.
  bool Get_Blending() const { return blending; }
  int Get_Shown_Alpha() const { return shown_alpha; }

 private:
  int score = 0;
  int lives = 0;
  int length = 0;
  int alive = 0;
  int current_direction = 1;
  int blink = 0;
  int alpha = 255;
  int sprite_set = 0;  // whose pieces it wears: player 1's or 2's set, 0 before any Reset
  // How the set's pieces blend when shown: a respawn shows them opaque (no blending at
  // all), a blink switches them between half and full.
  bool blending = false;
  int shown_alpha = 255;
  // The segment whose tail piece was picked after that segment had been shown, and the
  // piece it was shown with: its tail appears from the next frame on.
  int late_tail = -1;
  int late_tail_shown = Sprite_Blank;
};

#endif
