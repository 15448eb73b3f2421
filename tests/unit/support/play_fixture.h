#ifndef GV_TESTS_PLAY_FIXTURE_H
#define GV_TESTS_PLAY_FIXTURE_H

#include "app/main.h"
#include "gfx/map.h"
#include "model/snake.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <memory>

// A game in progress on the dummy screen with a fake clock: the two snakes and the
// map of one Play_Game, the settings reset, the images of the load phase loaded, no
// input thread. Ticks run one by one.
class GV_Play_Fixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Chooses mode and difficulty as the menu would, then runs the set-up of play.
  void Start(int mode, int difficulty);
  // Starts the mode at difficulty 1 on a quiet field: no blocks and one man, standing
  // at (x, y).
  void Start_With_One_Man(int mode, int x, int y);
  void Tick(int count = 1);
  // Puts man m at (x, y) with the given type.
  void Place_Man(int m, int x, int y, int type);
  // True when the 20x20 cell at (x, y) of the screen shows the map alone: repainting
  // the cell from the map changes none of its pixels. The cell is left repainted.
  bool Shows_Map(int x, int y);

  GV_Round round;  // a game's snakes and map, made as the game makes them
  GV_Snake*& snakes = round.snakes;
  std::unique_ptr<Map>& map = round.map;
  std::unique_ptr<GV_Fake_Clock> clock;
};

#endif
