#ifndef GV_PLAYFIELD_MAN_H
#define GV_PLAYFIELD_MAN_H

#include <SDL.h>

// One man, the snakes' food: its cell, its behaviour type (0 stands, 1 follows,
// 2 wanders, 3 flees) and the ouch bubble shown where it was eaten.
class GV_Man {
 public:
  GV_Man();

  void Set_X(int value);
  int Get_X();
  void Set_Y(int value);
  int Get_Y();
  void Set_Size(int value);
  int Get_Size();
  void Set_Type(int value);
  int Get_Type();
  void Draw();
  // One step by type (0 stands, 1 follows `direction`, 2 wanders, 3 flees it); the
  // border and the blocks in play stop him.
  void Move(int direction, int counter);
  // Leaves a block in play he was put on for the next free cell (see GV_Step_Off_Blocks).
  void Step_Off_Blocks();
  void Set_Ouch(int ouch, int x, int y);
  int Get_Ouch();
  int Get_OuchX();
  int Get_OuchY();
  SDL_Surface* Get_Image();  // sprite chosen by the last Draw

  // Loads the four sprites from pixmaps/ of the working directory and keys them. The
  // first man's construction does this once for all men; a later call reloads them.
  static void Load_Sprites();
  // Frees the four sprites (program end); the next man made loads them again.
  static void Unload_Sprites();

 private:
  SDL_Surface* image = nullptr;
  int x = 0;
  int y = 0;
  int size = 20;
  int type = 0;
  int ouch_shown = 0;
  int ouch_x = 0;
  int ouch_y = 0;
  // One set of sprites for all five men: the pictures are identical, so loading them
  // twenty times would only cost start-up time.
  static bool sprites_loaded;
  static SDL_Surface* image_sen;
  static SDL_Surface* image_rnd;
  static SDL_Surface* image_flw;
  static SDL_Surface* image_opp;
};

// The five men; the settings' `men` says how many leading entries are in play.
// Constructed during static initialisation, after the settings record.
extern GV_Man HottMen[5];

#endif
