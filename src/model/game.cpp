/*
 * Holds the settings of a game and fills in those that follow from a chosen difficulty or mode. A
 * difficulty sets men, growth, obstacles and speed from a table; a mode sets players and respawn.
 * The two meet in the longest mode, which overrides part of the preset, but only when the
 * difficulty is set after the mode. The plain setters store what they are given, so a later preset
 * replaces their values.
 */
#include "model/game.h"

namespace {

// One difficulty's preset: how many men, how much extra growth per man, how many
// obstacles and how many milliseconds per tick.
struct Difficulty_Preset {
  int men;
  int man_length;
  int obstacles;
  int speed;
};

// Presets of difficulties 1 to 9; harder means fewer men, longer meals, more blocks
// and a faster tick.
const Difficulty_Preset Difficulty_Presets[9] = {
    {5, 0, 5, 130},  {5, 1, 7, 120},  {4, 2, 9, 120},  {4, 3, 11, 110}, {4, 3, 13, 110},
    {3, 4, 15, 110}, {3, 4, 17, 100}, {2, 5, 19, 100}, {2, 6, 22, 90},
};

}  // namespace

// Leaves the copying to the assignment, so the list of fields is kept in one place.
GV_Game::GV_Game(const GV_Game& other) { *this = other; }

GV_Game& GV_Game::operator=(const GV_Game& other) {
  men = other.men;
  obstacles = other.obstacles;
  players = other.players;
  // The level is read with load(), as an atomic cannot be copied as a whole; that is why the copy
  // is written by hand. A new field has to be added here and in the comparison, or copies lose it
  // and differing games compare equal.
  level = other.level.load();
  difficulty = other.difficulty;
  speed = other.speed;
  respawn = other.respawn;
  win = other.win;
  active = other.active;
  obstacle_formation = other.obstacle_formation;
  level_points = other.level_points;
  man_length = other.man_length;
  mode = other.mode;
  opponent = other.opponent;
  return *this;
}

bool GV_Game::operator==(const GV_Game& other) const {
  return men == other.men && obstacles == other.obstacles && players == other.players && level == other.level &&
         difficulty == other.difficulty && speed == other.speed && respawn == other.respawn && win == other.win &&
         active == other.active && obstacle_formation == other.obstacle_formation &&
         level_points == other.level_points && man_length == other.man_length && mode == other.mode &&
         opponent == other.opponent;
}

GV_Game::GV_Game() {
  Set_Players(1);
  Set_Level(1);
  // The mode is still 0 here, so the preset applies without the longest-mode override.
  Set_Difficulty(1);
  Set_Respawn(0);
  Set_Win(0);
  Set_Obstacle_Formation(0);
  Set_Level_Points(0);
  Set_Mode(Mode_Adventure);
}

void GV_Game::Set_Difficulty(int value) {
  difficulty = value;
  // A value outside 1 to 9 is stored, but the preset fields keep what they held. Difficulty 3
  // reads entry 2: 4 men, 2 extra growth, 9 obstacles, 120 ms.
  if (value >= 1 && value <= 9) {
    const Difficulty_Preset& preset = Difficulty_Presets[value - 1];
    Set_Men(preset.men);
    Set_Man_Length(preset.man_length);
    Set_Obstacles(preset.obstacles);
    Set_Speed(preset.speed);
  }
  // Longest mode is one man, no extra growth and an empty field at any difficulty.
  if (mode == Mode_Longest) {
    Set_Men(1);
    Set_Man_Length(0);
    Set_Obstacles(0);
  }
}

// Men, growth and obstacles stay as they are, so entering or leaving the longest mode takes effect
// on them at the next Set_Difficulty. A value that is none of the four modes is stored and leaves
// players and respawn alone.
void GV_Game::Set_Mode(int value) {
  mode = value;
  if (mode == Mode_Adventure) {
    Set_Players(1);
    Set_Respawn(0);
  }
  if (mode == Mode_Head_To_Head) {
    Set_Players(2);
    Set_Respawn(0);
  }
  if (mode == Mode_Instant_Head_To_Head) {
    Set_Players(2);
    Set_Respawn(1);
  }
  if (mode == Mode_Longest) {
    Set_Players(1);
    Set_Respawn(0);
  }
}

int GV_Game::Get_Difficulty() const { return difficulty; }
int GV_Game::Get_Mode() const { return mode; }

void GV_Game::Set_Men(int value) { men = value; }
int GV_Game::Get_Men() const { return men; }
void GV_Game::Set_Obstacles(int value) { obstacles = value; }
int GV_Game::Get_Obstacles() const { return obstacles; }
void GV_Game::Set_Players(int value) { players = value; }
int GV_Game::Get_Players() const { return players; }
void GV_Game::Set_Level(int value) { level = value; }
int GV_Game::Get_Level() const { return level; }
void GV_Game::Set_Speed(int value) { speed = value; }
int GV_Game::Get_Speed() const { return speed; }
void GV_Game::Set_Respawn(int value) { respawn = value; }
int GV_Game::Get_Respawn() const { return respawn; }
void GV_Game::Set_Win(int value) { win = value; }
int GV_Game::Get_Win() const { return win; }
void GV_Game::Set_Active(int value) { active = value; }
int GV_Game::Get_Active() const { return active; }
void GV_Game::Set_Obstacle_Formation(int value) { obstacle_formation = value; }
int GV_Game::Get_Obstacle_Formation() const { return obstacle_formation; }
void GV_Game::Set_Level_Points(int value) { level_points = value; }
int GV_Game::Get_Level_Points() const { return level_points; }
void GV_Game::Set_Man_Length(int value) { man_length = value; }
int GV_Game::Get_Man_Length() const { return man_length; }

// No mode or difficulty changes the opponent; it stays until it is set again or another game is
// assigned.
void GV_Game::Set_Opponent(int value) { opponent = value; }
int GV_Game::Get_Opponent() const { return opponent; }
