/*
 * Sets up and drives a round without the input thread. Each test gets a fresh clock, reset
 * settings and a new round; Start must run before Tick, as it prepares the model and map for play.
 */
#include "support/play_fixture.h"

#include "app/main.h"
#include "gfx/snake_look.h"
#include "model/man.h"
#include "session/assets.h"
#include "session/game.h"
#include "session/input.h"
#include "session/loop.h"
#include "support/sdl_env.h"

#include <cstdlib>
#include <vector>

void GV_Play_Fixture::SetUp() {
  GV_Test_Open_Screen();
  clock = std::make_unique<GV_Fake_Clock>();
  GV_Game_Reset();
  // True means the player's gate for turns is shut, as it is just after a turn is taken.
  Control_Input[0] = true;
  Control_Input[1] = true;
  srand(1);
  // Static, so the pictures are loaded by the first test of the process and kept for the later
  // ones.
  static bool images_loaded = false;
  if (!images_loaded) GV_Load_Images();
  // The snakes' looks, as the game reads them before its menu (unless a test's own art
  // was read already).
  if (!images_loaded) {
    for (int player = 1; player <= GV_Model::Max_Players; player++) GV_Load_Snake_Looks(player);
  }
  images_loaded = true;
  GV_New_Round(round);
}

void GV_Play_Fixture::TearDown() {
  // Both names are references into the round, so this destroys the round's own map and clears its
  // snake pointer.
  map.reset();
  snakes = nullptr;
  clock.reset();
  keys = nullptr;
}

void GV_Play_Fixture::Start(int mode, int difficulty) {
  GrimsyVypra.Set_Mode(mode);
  GrimsyVypra.Set_Difficulty(difficulty);
  GV_Setup_Play(GV_Program_Model, map.get());
}

void GV_Play_Fixture::Start_With_One_Man(int mode, int x, int y) {
  Start(mode, 1);
  GrimsyVypra.Set_Men(1);
  GrimsyVypra.Set_Obstacles(0);
  Place_Man(0, x, y, 0);
}

void GV_Play_Fixture::Tick(int count) {
  SDL_Thread* no_thread = nullptr;
  for (int i = 0; i < count; i++) GV_Tick(GV_Program_Model, map.get(), no_thread);
}

void GV_Play_Fixture::Place_Man(int m, int x, int y, int type) {
  HottMen[m].Set_X(x);
  HottMen[m].Set_Y(y);
  HottMen[m].Set_Type(type);
  HottMen[m].Set_Ouch(0, 0, 0);
}

bool GV_Play_Fixture::Shows_Map(int x, int y) {
  auto cell = [x, y] {
    std::vector<Uint32> pixels;
    for (int dy = 0; dy < 20; dy++)
      for (int dx = 0; dx < 20; dx++) pixels.push_back(GV_Test_Pixel(x + dx, y + dy));
    return pixels;
  };
  // The pixels are copied before the repaint overwrites them; each copy holds 20 x 20 = 400
  // values.
  const std::vector<Uint32> shown = cell();
  map->DrawTile(x, y);
  return cell() == shown;
}
