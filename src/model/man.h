#ifndef GV_MODEL_MAN_H
#define GV_MODEL_MAN_H

struct GV_Board;
class GV_Obstacles;
class GV_Tape;

// One man, the snakes' food: its cell, its behaviour type (0 stands, 1 follows,
// 2 wanders, 3 flees) and the ouch bubble shown where it was eaten.
class GV_Man {
 public:
  // A man made draws nothing: he stands on the top-left cell corner, type 0, until he is
  // placed or copied into. Only the program's first men draw their places (see
  // Draw_First_Place), so building a game for a copy or a file leaves rand() alone.
  GV_Man() = default;
  // x first, then y (on the board's playing area), then the type, straight from rand():
  // the order of the draws fixes where the men of the program's first game stand.
  void Draw_First_Place(const GV_Board& board);

  void Set_X(int value);
  int Get_X() const;
  void Set_Y(int value);
  int Get_Y() const;
  void Set_Size(int value);
  int Get_Size() const;
  void Set_Type(int value);
  int Get_Type() const;
  // One step by type (0 stands, 1 follows `direction`, 2 wanders, 3 flees it); the
  // board's border and the `count` blocks in play stop him. A wanderer draws his way
  // from `tape`.
  void Move(int direction, GV_Tape& tape, const GV_Obstacles* blocks, int count, const GV_Board& board);
  // Leaves a block in play he was put on for the next free cell (see GV_Step_Off_Blocks).
  void Step_Off_Blocks(const GV_Obstacles* blocks, int count, const GV_Board& board);
  void Set_Ouch(int ouch, int x, int y);
  int Get_Ouch() const;
  int Get_OuchX() const;
  int Get_OuchY() const;

 private:
  int x = 0;
  int y = 0;
  int size = 20;
  int type = 0;
  int ouch_shown = 0;
  int ouch_x = 0;
  int ouch_y = 0;
};

#endif
