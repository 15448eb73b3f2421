#ifndef GV_MODEL_GAME_H
#define GV_MODEL_GAME_H

#include <atomic>

// The four modes, as the settings' `mode` holds them.
const int Mode_Adventure = 0;          // one player, levels change
const int Mode_Longest = 1;            // one player, one life, one man, no blocks
const int Mode_Head_To_Head = 2;       // a dead snake waits for the other
const int Mode_Instant_Head_To_Head = 3;  // a dead snake comes back at once
// The settings' `music`: 0 menu tune, 1 to 3 the level tracks, 4 music off.
const int Music_Menu = 0;
const int Music_Off = 4;
// Who plays player 2 in the head-to-head modes: a person at the keys, or the computer.
const int Opponent_Human = 0;
const int Opponent_Computer = 1;
// Points that complete a level (each man eaten is worth his type + 1).
const int Level_Points_Needed = 50;

// The settings record: what the player chose in the menu plus the state of the game
// that its outcome depends on (level, points, the won flag). The program's own fields
// (music, a repaint asked, the screenshot count, the pause, the menu's row) are not
// part of a game: they live beside it (session/game.h GV_Program). The level is atomic,
// as the input thread reads it; the rest belongs to the main thread.
class GV_Game {
 public:
  GV_Game();
  // A copy holds every field as it stands, so a game's state can be kept and put back;
  // two records are equal when every field is.
  GV_Game(const GV_Game& other);
  GV_Game& operator=(const GV_Game& other);
  bool operator==(const GV_Game& other) const;
  bool operator!=(const GV_Game& other) const { return !(*this == other); }

  void Set_Men(int value);
  int Get_Men() const;
  void Set_Obstacles(int value);
  int Get_Obstacles() const;
  void Set_Players(int value);
  int Get_Players() const;
  void Set_Level(int value);
  int Get_Level() const;
  // Stores the difficulty and applies its preset of men, man length, obstacles and speed.
  void Set_Difficulty(int value);
  int Get_Difficulty() const;
  void Set_Speed(int value);
  int Get_Speed() const;
  void Set_Respawn(int value);
  int Get_Respawn() const;
  void Set_Win(int value);
  int Get_Win() const;
  void Set_Active(int value);
  int Get_Active() const;
  void Set_Obstacle_Formation(int value);
  int Get_Obstacle_Formation() const;
  void Set_Level_Points(int value);
  int Get_Level_Points() const;
  void Set_Man_Length(int value);
  int Get_Man_Length() const;
  // Stores the mode and sets the number of players and the respawn rule it implies.
  void Set_Mode(int value);
  int Get_Mode() const;
  // Player 2 in the head-to-head modes: Opponent_Human or Opponent_Computer (menu).
  void Set_Opponent(int value);
  int Get_Opponent() const;

 private:
  int men = 0;
  int obstacles = 0;
  int players = 0;
  std::atomic<int> level{0};
  int difficulty = 0;
  int speed = 0;
  int respawn = 0;
  int win = 0;
  int active = 0;
  int obstacle_formation = 0;
  int level_points = 0;
  int man_length = 0;
  int mode = 0;
  int opponent = 0;
};

#endif
